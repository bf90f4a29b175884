// The readability window: reached from the menu, it changes the device's settings, keeps them
// in their own store entries (never in the game record) and closes by its button or the back
// key.

#include "data/global_text.hpp"
#include "data/script_tool.hpp"
#include "economy/readability_store.hpp"
#include "engine/console_registry.hpp"
#include "engine/scene_manager.hpp"
#include "engine/widgets.hpp"
#include "faces/popup_controller_face.hpp"
#include "faces/scene_names.hpp"
#include "scene/scenes.hpp"
#include "support/game_settings.hpp"
#include "support/scratch_dir.hpp"
#include "support/shipped_layouts.hpp"
#include "ui/options_controller.hpp"

#include <array>
#include <gtest/gtest.h>
#include <memory>

namespace hs {
namespace {

class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless.settings = test::gameSettings();
        test::addShippedLayouts(headless.assets);
        installTexts();
        start(GAME_SCENE);
    }
    void TearDown() override {
        manager.reset();
        GlobalText::Instance().Reset();
        ScriptTool::ResetForTesting();
    }
    // The window's texts in English (the tables of the game are not read in a test).
    static void installTexts() {
        GlobalText& g = GlobalText::Instance();
        g.m_TextLocale = std::make_unique<std::array<GlobalText::ScriptLocale, MAX_LANGUAGES>>();
        (*g.m_TextLocale)[ENGLISH].m_Texts = {{420, "Readability"}, {426, "On"}, {427, "Off"}};
    }
    // A fresh run over the same store: the host's settings start at their defaults.
    void start(int sceneId) {
        manager.reset();
        headless.readability = engine::Readability{};
        manager = std::make_unique<engine::SceneManager>(headless.services());
        registerScenes(*manager, {});
        manager->loadNow(sceneId);
        manager->Frame(0.1f);
        installTexts();
    }
    engine::Scene& scene() { return *manager->currentScene(); }
    engine::ConsoleValue call(const char* path, std::vector<std::string> args = {}) {
        return scene().console().call(path, args);
    }
    std::string get(const char* path) { return engine::formatConsoleValue(scene().console().get(path)); }
    OptionsController& options() { return *scene().Find<OptionsController>(names::kOptions); }
    std::string sprite(const char* object) {
        return scene().findObject(object)->getComponent<engine::Sprite>()->spriteName;
    }

    engine::HeadlessServices headless;
    std::unique_ptr<engine::SceneManager> manager;
};

TEST_F(OptionsTest, TheMenuEntryOpensTheWindowWhichShowsAndChangesEachSetting) {
    ASSERT_NE(scene().Find<OptionsController>(names::kOptions), nullptr);
    call("ListMenu.OnClickMenu");
    call("ListMenu.OnClickMenuOptions");
    EXPECT_TRUE(options().IsOptionsOpen());
    EXPECT_FALSE(scene().findObject(names::kMenuPanel)->activeSelf());
    EXPECT_EQ(sprite("btnOptionsText100"), OptionsController::CHOICE_ON);
    EXPECT_EQ(sprite("btnOptionsPalette"), OptionsController::SWITCH_OFF);

    call("OptionsController.OnClickTextSize150");
    call("OptionsController.OnClickPalette");
    call("OptionsController.OnClickMotion");
    const engine::Readability& r = headless.readability;
    EXPECT_EQ(r.textPercent(), 150);
    EXPECT_TRUE(r.colourBlindPalette());
    EXPECT_TRUE(r.reducedMotion());
    // Only the chosen size is marked; the switches and their labels say on.
    EXPECT_EQ(sprite("btnOptionsText100"), OptionsController::CHOICE_OFF);
    EXPECT_EQ(sprite("btnOptionsText125"), OptionsController::CHOICE_OFF);
    EXPECT_EQ(sprite("btnOptionsText150"), OptionsController::CHOICE_ON);
    EXPECT_EQ(sprite("btnOptionsPalette"), OptionsController::SWITCH_ON);
    EXPECT_EQ(sprite("btnOptionsMotion"), OptionsController::SWITCH_ON);
    EXPECT_EQ(scene().Find<engine::Label>("lblOptionsPaletteState")->text, "On");
    EXPECT_EQ(scene().Find<engine::Label>("lblOptionsTitle")->text, "Readability");

    // The console sees and sets the same settings; a size no button offers is refused by name.
    EXPECT_EQ(get("OptionsController.TextSize"), "150");
    scene().console().set("OptionsController.ReducedMotion", "false");
    EXPECT_FALSE(r.reducedMotion());
    EXPECT_THROW(scene().console().set("OptionsController.TextSize", "130"), engine::ConsoleError);
    EXPECT_EQ(r.textPercent(), 150);
}

TEST_F(OptionsTest, TheBackKeyClosesTheWindowAndNothingElse) {
    // The first start's opening story and tutorial would take the key first.
    for (int i = 0; i < 5 && engine::formatConsoleValue(call("CutSceneController.CheckWindow")) == "true";
         ++i)
        call("CutSceneController.CloseAllWindow");
    call("OptionsController.ShowOptions");
    manager->input().backKeyDown = true;
    manager->Frame(0.1f);
    EXPECT_FALSE(options().IsOptionsOpen());
    EXPECT_EQ(scene().require<PopupControllerFace>(names::kPopup).GetCurrentPopup(), NONE);

    call("OptionsController.ShowOptions");
    call("OptionsController.OnClickClose");
    EXPECT_FALSE(options().IsOptionsOpen());
}

// The settings are the device's: a game reset and a loaded record rewrite the game and leave
// them alone, and the next start (through the title, or straight into the game) has them.
TEST_F(OptionsTest, SettingsSurviveARestartAResetAndARecordLoad) {
    test::ScratchDir dir("hs_options");
    const std::string record = (dir.path() / "game.ktr").string();
    EXPECT_EQ(engine::formatConsoleValue(call("GooglePlayController.ExportGame", {record})), "true");

    call("OptionsController.OnClickTextSize125");
    call("OptionsController.OnClickPalette");
    call("OptionsController.OnClickMotion");

    call("BalanceController.ResetPlayData");
    EXPECT_EQ(engine::formatConsoleValue(call("GooglePlayController.ImportGame", {record})), "true");
    call("GooglePlayController.ConfirmLoad");
    manager->Frame(0.1f);
    const auto expectChosen = [this](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(headless.readability.textPercent(), 125);
        EXPECT_TRUE(headless.readability.colourBlindPalette());
        EXPECT_TRUE(headless.readability.reducedMotion());
        EXPECT_EQ(headless.prefs.GetInt(kTextSizeKey, 0), 125);
        EXPECT_EQ(headless.prefs.GetInt(kColourBlindPaletteKey, 0), 1);
        EXPECT_EQ(headless.prefs.GetInt(kReducedMotionKey, 0), 1);
    };
    expectChosen("after a reset and a record load");

    start(TITLE_SCENE);
    expectChosen("at the title of the next start");
    start(GAME_SCENE);
    expectChosen("in a game started without the title");
}

TEST(ReadabilityStore, EntriesNoButtonWritesFallBackToTheDefaults) {
    engine::HeadlessServices headless;
    headless.prefs.SetInt(kTextSizeKey, 130);
    headless.prefs.SetInt(kColourBlindPaletteKey, 7);
    headless.prefs.SetInt(kReducedMotionKey, 1);
    engine::Readability r;
    r.setTextPercent(150);
    r.setColourBlindPalette(true);
    LoadReadability(headless.prefs, r);
    EXPECT_EQ(r.textPercent(), 100);
    EXPECT_FALSE(r.colourBlindPalette());
    EXPECT_TRUE(r.reducedMotion());
}

} // namespace
} // namespace hs
