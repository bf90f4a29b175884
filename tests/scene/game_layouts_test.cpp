// The shipped layout files: they load clean with the game's types, list as the trees they
// build, agree with the numbers the code keeps for the same objects, and every button handler
// they name is an operation of the game scene.

#include "battle/battle.hpp"
#include "battle/battle_ui_controller.hpp"
#include "battle/hud_setup.hpp"
#include "engine/camera.hpp"
#include "engine/layout.hpp"
#include "engine/scene_manager.hpp"
#include "engine/widgets.hpp"
#include "faces/scene_names.hpp"
#include "scene/game_frame.hpp"
#include "scene/layout_types.hpp"
#include "scene/scenes.hpp"
#include "support/game_settings.hpp"
#include "support/shipped_layouts.hpp"

#include <gtest/gtest.h>

namespace hs {
namespace {

// Gives each test its own headless services with the settings and layouts already in place,
// because scenes read both while they load. A test may overwrite an asset without affecting the
// others.
class GameLayoutsTest : public ::testing::Test {
protected:
    GameLayoutsTest() {
        headless.settings = test::gameSettings();
        test::addShippedLayouts(headless.assets);
    }
    // Parses a layout without building any objects, which gives the listing tests something
    // independent to compare the built scene with.
    engine::LayoutDocument document(const char* name) {
        return engine::parseLayout(headless.assets.load(name).value(), name, gameLayoutTypes());
    }
    engine::HeadlessServices headless;
};

// Each layout is listed twice, once from the live objects and once from the parsed file. A value
// that is lost or changed while building shows up as a difference between the two texts.
TEST_F(GameLayoutsTest, EachListsAsTheTreeItBuilds) {
    {
        engine::Scene scene(headless.services(), 1, "frame");
        const auto built = engine::loadLayout(scene, kGameFrameLayout, gameLayoutTypes());
        EXPECT_EQ(engine::listLayout(built, gameLayoutTypes()),
                  engine::listLayout(document(kGameFrameLayout)));
    }
    {
        // Without the money strip, so that the HUD's own counters are built too.
        engine::Scene scene(headless.services(), 1, "hud");
        // The frame is not loaded in this scene, so the main UI object is made by hand, and the
        // view templates are added before the HUD is built.
        scene.createObject(names::kMainUI, &scene.uiRoot());
        AddBattleViewTemplates(scene);
        const auto built = engine::loadLayout(scene, kBattleHudLayout, gameLayoutTypes());
        EXPECT_EQ(engine::listLayout(built, gameLayoutTypes()),
                  engine::listLayout(document(kBattleHudLayout)));
        EXPECT_EQ(built.builtReusable.size(), 4u);
    }
}

TEST_F(GameLayoutsTest, AgreeWithTheNumbersTheCodeKeeps) {
    engine::SceneManager manager(headless.services());
    // The scenes have to be registered before loadNow can find one by its number. Loading the real
    // game scene tests the frame and HUD as they work together, not one file at a time.
    registerScenes(manager, {});
    manager.loadNow(GAME_SCENE);
    const engine::Scene& s = *manager.currentScene();

    for (int i = 0; i < 6; ++i) {
        // Only the tab that is open at the start shows its "on" picture; the other five must show
        // "off".
        const auto sprites = i == kStartTab ? kTabSpriteOn : kTabSpriteOff;
        EXPECT_EQ(s.Find<engine::Sprite>(names::tabButtonName(i))->spriteName,
                  sprites[static_cast<std::size_t>(i)]);
    }
    // Compares exactly, without a tolerance, so a layout number that was rounded or edited alone
    // makes the test fail.
    const auto sameProjection = [](const engine::Projection& a, const engine::Projection& b) {
        return a.origin == b.origin && a.axisX == b.axisX && a.axisY == b.axisY && a.axisZ == b.axisZ &&
               a.depthScale == b.depthScale;
    };
    EXPECT_TRUE(sameProjection(s.Find<engine::Camera>(names::kMainCamera)->projection,
                               engine::Projection::battleView()));
    EXPECT_TRUE(sameProjection(s.Find<engine::Camera>(names::kTowerCamera)->projection,
                               engine::Projection::towerView()));

    EXPECT_EQ(s.findObject(names::kHero)->position(), Battle::PLAYER_START);
    // The gauge is compared by its local position because the constants are relative to its
    // parent, unlike the hero's start, which is compared in world space.
    EXPECT_EQ(s.findObject(names::kHPGauge)->localPosition(),
              (Vec3{BattleUIController::HP_GAUGE_X, BattleUIController::HP_GAUGE_BASE_Y, 0}));
    const auto& hud = s.require<BattleUIController>(names::kBattleUI);
    EXPECT_EQ(hud.m_HPGaugeBar->size.x, BattleUIController::HP_GAUGE_WIDTH);
    // A null entry here means that the loaded scene lacks an object the controller expects to use.
    for (const auto* cart : hud.m_SellAnimation)
        EXPECT_NE(cart, nullptr);
    for (const auto* icon : hud.m_SkillIcons)
        EXPECT_NE(icon, nullptr);
    // The counters are the money strip's when the frame has them.
    EXPECT_EQ(hud.m_ChestLabel->object().parent()->name(), names::kMoneyInfo);
}

TEST_F(GameLayoutsTest, ButtonsNameOperationsTheGameSceneHas) {
    engine::SceneManager manager(headless.services());
    registerScenes(manager, {});
    manager.loadNow(GAME_SCENE);
    engine::Scene& s = *manager.currentScene();

    engine::LayoutInstance everything;
    // Wraps all roots of the running scene as if they were one layout, so a single call checks the
    // buttons of the frame and the HUD together. Comparing with an empty list, instead of testing
    // for emptiness, makes a failure print the missing names.
    everything.groups.push_back({nullptr, s.roots()});
    EXPECT_EQ(everything.missingHandlers(gameLayoutTypes()), std::vector<std::string>{});

    // The offline reward's button reaches the battle through its console operation.
    engine::SceneObject& offline = *s.findObject(names::kOfflineReward);
    // The click is recognised by the object switching itself off, so it must be on first;
    // otherwise the last check could pass without the click doing anything.
    offline.setActive(true);
    offline.getComponent<engine::Button>()->click();
    EXPECT_FALSE(offline.activeSelf());
}

TEST_F(GameLayoutsTest, AButtonCallingAnOperationNobodyOffersStopsTheStartNamingIt) {
    std::string hud = headless.assets.load(kBattleHudLayout).value();
    const std::string handler = "Battle.OnClickOfflineReward";
    // If the layout no longer names this handler, find returns npos and replace throws, so the
    // test fails instead of going on with an unchanged file.
    hud.replace(hud.find(handler), handler.size(), "Battle.OnClickNowhere");
    // Has to come before loadNow, which reads the layout from these assets.
    headless.assets.put(kBattleHudLayout, hud);

    engine::SceneManager manager(headless.services());
    registerScenes(manager, {});
    try {
        // The check is part of loading: a wrong handler name stops the scene from starting,
        // instead of waiting until a player presses the button.
        manager.loadNow(GAME_SCENE);
        FAIL() << "the game started with a button that calls nothing";
    } catch (const engine::SceneError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("Battle.OnClickNowhere"), std::string::npos) << what;
        // The colon after the file name shows that the message goes on to a place in the file, so
        // both the handler and its layout can be found.
        EXPECT_NE(what.find("battle_hud.xml:"), std::string::npos) << what;
    }
}

} // namespace
} // namespace hs
