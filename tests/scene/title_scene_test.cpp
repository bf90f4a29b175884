/*
 * Tests of the title scene and of the game scene that follows it, run without a device on
 * engine::HeadlessServices. The language test calls chooseTitleLanguage directly, while the scene
 * tests load a real scene into a SceneManager and then look objects up by name. The fixture
 * supplies settings and a version, so a test must store its preferences before loadNow, where the
 * title reads them. Time passes only through Frame, which is how the half-second wait is measured.
 */
#include "engine/camera.hpp"
#include "engine/scene_manager.hpp"
#include "faces/scene_names.hpp"
#include "scene/scenes.hpp"
#include "scene/start_up.hpp"
#include "scene/title_controller.hpp"
#include "support/game_settings.hpp"
#include "support/shipped_layouts.hpp"

#include <gtest/gtest.h>

namespace hs {
namespace {

using engine::SystemLanguage;

// A stored value from the table's valid choices wins outright. Both -1 and out-of-range numbers
// such as 7 or -5 fall through to the device language, and an unlisted device language gives 1.
TEST(TitleLanguageTest, StoredChoiceWinsOtherwiseTheDevice) {
    struct Case {
        int stored;
        SystemLanguage system;
        int expected;
    } cases[] = {
        {2, SystemLanguage::Korean, 2},
        {-1, SystemLanguage::Chinese, 3},
        {-1, SystemLanguage::ChineseTraditional, 3},
        {-1, SystemLanguage::ChineseSimplified, 1},
        {-1, SystemLanguage::Japanese, 2},
        {-1, SystemLanguage::Korean, 0},
        {-1, SystemLanguage::Other, 1},
        {7, SystemLanguage::Japanese, 2}, // not a language: treated as never chosen
        {-5, SystemLanguage::Korean, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseTitleLanguage(c.stored, c.system), c.expected) << c.stored;
}

class TitleSceneTest : public ::testing::Test {
protected:
    TitleSceneTest() {
        headless.settings = test::gameSettings("title.notice = (c) Hoardspire makers\n");
        headless.appVersion = "1.2.3";
    }
    engine::HeadlessServices headless;
};

TEST_F(TitleSceneTest, ShowsTheLanguagesPictureThenLoadsTheGameAfterHalfASecond) {
    // Choice 2 must be stored before the load; it is what yields title_jpn and Japanese below.
    headless.prefs.SetInt("GameLanguage", 2);
    engine::SceneManager manager(headless.services());
    // The game scene is replaced by an empty stand-in: this test is about the title.
    manager.registerScene(TITLE_SCENE, "title", [](engine::Scene& s) { buildTitleScene(s); });
    manager.registerScene(GAME_SCENE, "game", [](engine::Scene&) {});
    manager.loadNow(TITLE_SCENE);

    engine::Scene& title = *manager.currentScene();
    EXPECT_EQ(title.findObject("TitleTexture")->getComponent<engine::Sprite>()->spriteName, "title_jpn");
    EXPECT_EQ(title.findObject("lblNotice")->getComponent<engine::Label>()->text,
              "(c) Hoardspire makers v1.2.3t");
    EXPECT_EQ(headless.localization.language, "Japanese");
    // The test stored no keys itself, so these five come from loading the title.
    EXPECT_EQ(headless.prefs.keys().size(), 5u);

    // Touches do not shorten it off iOS.
    manager.input().touches.push_back({0, engine::TouchPhase::Began, {10, 10}});
    // 29 frames add up to about 0.483 s, so the title must still be current; the two further
    // frames bring it to about 0.517 s.
    for (int i = 0; i < 29; ++i) // just under 0.5 s at 60 fps
        manager.Frame(1.0f / 60.0f);
    EXPECT_EQ(manager.currentSceneIndex(), TITLE_SCENE);
    manager.Frame(1.0f / 60.0f); // around 0.5 s (float sums land either side of it)
    manager.Frame(1.0f / 60.0f);
    EXPECT_EQ(manager.currentSceneIndex(), GAME_SCENE);
}

TEST_F(TitleSceneTest, KeysAlreadyInstalledAreKept) {
    // A single key is enough to count as installed: the list must come back unchanged, neither
    // replaced nor extended.
    headless.prefs.SetKeys({"k"});
    installGameKeys(headless.services());
    EXPECT_EQ(headless.prefs.keys(), std::vector<std::string>{"k"});
}

} // namespace
} // namespace hs

namespace hs {
namespace {

TEST(GameSceneTest, HasTheMainFrameAndTheModelGraphs) {
    engine::HeadlessServices headless;
    headless.settings = test::gameSettings();
    test::addShippedLayouts(headless.assets);
    engine::SceneManager manager(headless.services());
    registerScenes(manager, {});
    manager.loadNow(GAME_SCENE);
    engine::Scene& s = *manager.currentScene();

    // Entry i is the sprite expected on tab i, so the order here is part of the check.
    const char* on[] = {"GUI_button_sell",      "GUI_button_weapon_on", "GUI_button_gold",
                        "GUI_button_goldtower", "GUI_button_potion",    "GUI_button_stone"};
    for (int i = 0; i < 6; ++i) {
        auto* b = s.Find<engine::Button>(names::tabButtonName(i));
        ASSERT_NE(b, nullptr) << i;
        EXPECT_EQ(b->normalSprite, on[i]);
    }
    EXPECT_NE(s.Find<engine::TapArea>(names::kBattleView), nullptr);
    // At the start the tower UI is hidden and its camera is off, leaving the main camera on.
    EXPECT_FALSE(s.findObject(names::kTowerUI)->activeSelf());
    EXPECT_TRUE(s.Find<engine::Camera>(names::kMainCamera)->enabled());
    EXPECT_FALSE(s.Find<engine::Camera>(names::kTowerCamera)->enabled());
    for (const char* kind : {"hero", "monster", "pet", "diver"})
        EXPECT_NO_THROW(s.animatorGraph(kind)) << kind;
    EXPECT_TRUE(s.console().hasField("data.m_lMoney"));
}

} // namespace
} // namespace hs
