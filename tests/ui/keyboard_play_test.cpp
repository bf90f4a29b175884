// Keyboard play in the game scene: each key reaches the handler its button or touch layer
// runs for a finger, a window over the frame keeps the frame's keys from it, the arrow keys
// and Enter work the menu, and a text field being typed into takes the typing keys.

#include "economy/balance_controller.hpp"
#include "engine/key_navigation.hpp"
#include "engine/scene_manager.hpp"
#include "engine/widgets.hpp"
#include "faces/faces.hpp"
#include "platform/log.hpp"
#include "scene/scenes.hpp"
#include "support/game_settings.hpp"
#include "support/shipped_layouts.hpp"
#include "tower/hoardspire_controller.hpp"
#include "ui/keyboard_play.hpp"
#include "ui/tab_main_ui.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace hs {
namespace {

class QuietLog : public platform::LogSink {
public:
    void write(platform::LogLevel, std::string_view) override {}
};

class KeyboardPlayTest : public ::testing::Test {
protected:
    KeyboardPlayTest() : previous(platform::log::setSink(&quiet)) {
        headless.settings = test::gameSettings();
        test::addShippedLayouts(headless.assets);
        registerScenes(manager, {});
        manager.loadNow(GAME_SCENE);
        s = manager.currentScene();
        tabs = &s->require<TabMainUI>(names::kMainTab);
        // A new game opens on its story; the keys play the frame under it once it is closed.
        closeWindows();
    }
    ~KeyboardPlayTest() override { platform::log::setSink(previous); }

    void frame() { manager.Frame(1.0f / 60.0f); }
    void key(const char* name) {
        manager.input().keys.push_back(engine::gameKeyNamed(name).value());
        frame();
    }
    void closeWindows() {
        // Closing the opening brings up the first tutorial page a frame later.
        auto& story = s->require<CutSceneControllerFace>(names::kCutScene);
        for (int i = 0; i < 5; ++i) {
            story.CloseAllWindow();
            frame();
        }
        engine::OpenScreen open;
        engine::findOpenScreen(*s, open);
        ASSERT_EQ(open.cover, nullptr) << "a window still covers the frame: " << open.cover->object().path();
    }
    // How often a finger's click or tap on the object would have run its handlers.
    int& countClicks(const std::string& object) {
        int& count = counts[object];
        if (auto* b = s->Find<engine::Button>(object))
            b->onClick.push_back([&count] { ++count; });
        else
            s->require<engine::TapArea>(object).onTap.push_back([&count](engine::Vec2) { ++count; });
        return count;
    }
    bool menuOpen() const { return s->findObject(names::kMenuPanel)->activeSelf(); }

    QuietLog quiet;
    platform::LogSink* previous;
    engine::HeadlessServices headless;
    engine::SceneManager manager{headless.services()};
    engine::Scene* s = nullptr;
    TabMainUI* tabs = nullptr;
    std::map<std::string, int> counts;
};

TEST_F(KeyboardPlayTest, EachKeyRunsWhatItsButtonOrTouchLayerRuns) {
    auto& tower = s->require<HoardspireController>(names::kHoardspire);
    const struct {
        const char* key;
        const char* object; // the button or touch layer whose handlers run
        std::function<bool()> done;
        bool tutorialAfter = false; // the first visit shows a page to close
    } cases[] = {
        {"1", "btnTab0", [&] { return tabs->m_iSelectedTab == 0; }},
        {"3", "btnTab2", [&] { return tabs->m_iSelectedTab == 2; }},
        {"5", "btnTab4", [&] { return tabs->m_iSelectedTab == 4; }},
        {"6", "btnTab5", [&] { return tabs->m_iSelectedTab == 5; }},
        {"2", "btnTab1", [&] { return tabs->m_iSelectedTab == 1; }},
        {"space", names::kBattleView, [] { return true; }},
        {"4", "btnTab3", [&] { return tabs->m_iSelectedTab == 3; }, true},
        {"space", names::kTowerView, [&] { return tower.m_bDiveReady; }},
        {"m", names::kMenuButton, [&] { return menuOpen(); }},
    };
    for (const auto& c : cases) {
        counts.clear();
        int& clicks = countClicks(c.object);
        key(c.key);
        EXPECT_EQ(clicks, 1) << "key " << c.key << " did not reach " << c.object;
        EXPECT_TRUE(c.done()) << "key " << c.key;
        if (c.tutorialAfter)
            closeWindows();
    }
}

TEST_F(KeyboardPlayTest, AWindowOverTheFrameKeepsTheFramesKeysFromIt) {
    key("m");
    ASSERT_TRUE(menuOpen());
    int& tab = countClicks("btnTab0");
    int& battle = countClicks(names::kBattleView);
    key("1");
    key("space");
    EXPECT_EQ(tab, 0);
    EXPECT_EQ(battle, 0);
    EXPECT_EQ(tabs->m_iSelectedTab, 1);
}

TEST_F(KeyboardPlayTest, ArrowsAndEnterWorkTheMenuAndTheBackKeyClosesTheHelp) {
    auto& help = s->require<KeysHelpFace>(names::kKeysHelp);
    auto& play = s->require<KeyboardPlay>(names::kKeyboardPlay);
    key("m");
    ASSERT_TRUE(menuOpen());
    EXPECT_EQ(play.Focused(), nullptr) << "the focus shows only after an arrow key";
    int& entry = countClicks(names::kMenuKeys);
    // The first Left comes in from the right edge, onto the keys entry at the right.
    key("left");
    ASSERT_NE(play.Focused(), nullptr);
    EXPECT_EQ(play.Focused()->object().name(), names::kMenuKeys);
    key("enter");
    EXPECT_EQ(entry, 1);
    EXPECT_TRUE(help.IsKeysHelpOpen());
    EXPECT_FALSE(menuOpen());

    // The focus moves onto the new screen, whose one button is the close button.
    key("up");
    ASSERT_NE(play.Focused(), nullptr);
    EXPECT_EQ(play.Focused()->object().name(), "btnKeysHelpClose");

    manager.input().backKeyDown = true;
    frame();
    EXPECT_FALSE(help.IsKeysHelpOpen());
    EXPECT_EQ(s->require<PopupControllerFace>(names::kPopup).GetCurrentPopup(), NONE)
        << "the back key closed the help only";
}

TEST_F(KeyboardPlayTest, ATextFieldBeingTypedIntoTakesTheTypingKeys) {
    engine::SceneObject& o = s->createObject("inputTest", &s->uiRoot());
    o.setLocalPosition({0, 600, 0});
    auto& field = o.addComponent<engine::TextInput>();
    field.size = {400, 80};
    field.focus();
    int& tab = countClicks("btnTab0");
    int& battle = countClicks(names::kBattleView);
    for (const char* typed : {"1", "space", "m"})
        key(typed);
    EXPECT_EQ(tab, 0);
    EXPECT_EQ(battle, 0);
    EXPECT_FALSE(menuOpen());
    // The arrows still move between the buttons.
    key("up");
    EXPECT_NE(s->require<KeyboardPlay>(names::kKeyboardPlay).Focused(), nullptr);

    field.blur();
    key("1");
    EXPECT_EQ(tab, 1);
    EXPECT_EQ(tabs->m_iSelectedTab, 0);
}

} // namespace
} // namespace hs
