// The story and gallery windows in the game scene: their layouts list as the trees they
// build, and a new game's battle waits until the player has paged through the opening.

#include "economy/balance_controller.hpp"
#include "engine/layout.hpp"
#include "engine/scene_manager.hpp"
#include "engine/widgets.hpp"
#include "faces/scene_names.hpp"
#include "platform/log.hpp"
#include "scene/layout_types.hpp"
#include "scene/scenes.hpp"
#include "support/game_settings.hpp"
#include "support/shipped_layouts.hpp"
#include "ui/cut_scene_controller.hpp"
#include "ui/story_setup.hpp"

#include <gtest/gtest.h>

namespace hs {
namespace {

// The game scene without its script files logs every table it cannot read.
class QuietLog : public platform::LogSink {
public:
    void write(platform::LogLevel, std::string_view) override {}
};

class StorySceneTest : public ::testing::Test {
protected:
    StorySceneTest() : previous(platform::log::setSink(&quiet)) {
        headless.settings = test::gameSettings();
        test::addShippedLayouts(headless.assets);
    }
    ~StorySceneTest() override { platform::log::setSink(previous); }
    QuietLog quiet;
    platform::LogSink* previous;
    engine::HeadlessServices headless;
};

TEST_F(StorySceneTest, TheLayoutsListAsTheTreesTheyBuild) {
    for (const char* file : {kStoryLayout, kGalleryLayout}) {
        engine::Scene scene(headless.services(), 1, "story");
        scene.createObject(names::kGalleryLayer, &scene.uiRoot());
        scene.createObject(names::kCutSceneLayer, &scene.uiRoot());
        AddGalleryTemplates(scene);
        const auto built = engine::loadLayout(scene, file, gameLayoutTypes());
        const auto document =
            engine::parseLayout(headless.assets.load(file).value(), file, gameLayoutTypes());
        EXPECT_EQ(engine::listLayout(built, gameLayoutTypes()), engine::listLayout(document)) << file;
    }
}

TEST_F(StorySceneTest, ANewGamesBattleWaitsUntilTheOpeningEnds) {
    engine::SceneManager manager(headless.services());
    registerScenes(manager, {});
    manager.loadNow(GAME_SCENE);
    engine::Scene& s = *manager.currentScene();
    const auto& balance = s.require<BalanceController>(names::kBalance);
    const engine::SceneObject& hero = *s.findObject(names::kHero);
    auto click = [&s](const char* name) {
        auto& b = s.require<engine::Button>(name);
        b.press();
        b.release();
        ASSERT_TRUE(b.usable()) << name;
        b.click();
    };
    const float start = hero.position().x;
    for (int i = 0; i < 120; ++i)
        manager.Frame(1.0f / 60.0f);
    ASSERT_TRUE(balance.m_bShowOpening);
    EXPECT_EQ(hero.position().x, start) << "the hero walked in during the opening";

    for (int page = 0; page < CutSceneController::MAX_OPENING_PAGES; ++page)
        click("btnOpeningNext");
    EXPECT_FALSE(balance.m_bShowOpening);
    for (int i = 0; i < 30; ++i)
        manager.Frame(1.0f / 60.0f);
    EXPECT_GT(hero.position().x, start) << "the battle did not start after the opening";
    // The tutorial page the opening led to is up over the running battle.
    EXPECT_EQ(s.require<CutSceneController>(names::kCutScene).m_eCurrentTutorial, TUTORIAL::GAMEPLAY);
}

} // namespace
} // namespace hs
