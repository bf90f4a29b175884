/*
 * Drives the real tab bar, built from the shipped frame layout, and checks what it tells the rest
 * of the game. A click on a tab changes the bar's own sprites and content objects and the view
 * mode held by the economy, and may refresh a list or ask for a tutorial page. The controllers
 * around it are fakes that record calls or hold an open flag, so each test sets those flags, acts,
 * and reads back the recordings. Set-up leaves tab 1 selected, and its recorded sounds and
 * refreshes are cleared before a test starts. The back key and the tower alert work only through
 * frames, so those tests run the scene's loop.
 */
#include "data/script_tool.hpp"
#include "economy/balance_controller.hpp"
#include "engine/camera.hpp"
#include "engine/scene.hpp"
#include "engine/tween.hpp"
#include "engine/widgets.hpp"
#include "platform/log.hpp"
#include "scene/game_frame.hpp"
#include "scene/stand_ins.hpp"
#include "support/economy_rig.hpp"
#include "support/game_settings.hpp"
#include "support/recording_fakes.hpp"
#include "support/shipped_layouts.hpp"
#include "ui/tab_main_ui.hpp"

#include <gtest/gtest.h>

namespace hs {
namespace {

using test::FakeCutScenes;
using test::FakePopups;
using test::RecordingSound;

// A tab's list as another screen builds it: a component carrying the list's face.
class ListObject : public engine::Component, public test::FakeTabList {
public:
    // The list does nothing in a frame by itself, so its recorded refreshes and scrolls come only
    // from calls made to it.
    engine::UpdatePass updatePass() const override { return engine::UpdatePass::None; }
    int scrolls = 0;
    void ScrollToActiveCell() override { ++scrolls; }
};

// "RankingController": the rank table open or not.
class FakeRanking : public engine::Component, public RankingControllerFace {
public:
    engine::UpdatePass updatePass() const override { return engine::UpdatePass::None; }
    void ShowRanking() override { open = true; }
    void CloseRanking() override { open = false; }
    bool IsEnabled() const override { return open; }
    // Tests set this directly to stand for an open table; the back key clears it through
    // CloseRanking.
    bool open = false;
};

// "GalleryController": one flag for all of its windows.
class FakeGallery : public engine::Component, public GalleryControllerFace {
public:
    engine::UpdatePass updatePass() const override { return engine::UpdatePass::None; }
    // The calls for single windows are empty because the back key needs only CheckWindow and
    // CloseAllWindow.
    void ShowGallery() override {}
    void CloseGallery() override {}
    void ShowStatus() override {}
    void CloseStatus() override {}
    void ShowCouponInput() override {}
    void CloseCouponInput() override {}
    void ShowHoardspire() override {}
    void CloseHoardspire() override {}
    bool CheckWindow() const override { return open; }
    void CloseAllWindow() override { open = false; }
    bool open = false;
};

// A window the back key closes before the menu (the file chooser, the service screens).
class FakeWindow : public engine::Component, public ClosableWindowFace {
public:
    engine::UpdatePass updatePass() const override { return engine::UpdatePass::None; }
    bool IsWindowOpen() const override { return open; }
    void CloseWindow() override { open = false; }
    // The chooser and the service screens are separate instances, so a test can see which of the
    // two a key press closed.
    bool open = false;
};

// The frame's layout on the real economy, with recording fakes for the controllers the tab
// bar calls, the five lists and a menu panel.
class TabMainUITest : public ::testing::Test {
protected:
    // withSettings runs in the initializer list, so settings and layouts are in the services
    // before the scene is created from them.
    TabMainUITest() : scene(withSettings(headless), 1, "frame") {
        platform::log::setMinLevel(platform::LogLevel::Error);
        ScriptTool::ResetForTesting();
        balance = &test::addTestEconomy(scene, headless);
        scene.createObject(names::kPlayer).addComponent<test::FakeHero>();
        scene.createObject(names::kPet).addComponent<test::FakePets>();
        scene.createObject(names::kBattleUI).addComponent<test::FakeHud>();
        sound = &scene.createObject(names::kSound).addComponent<RecordingSound>();
        cutScenes = &scene.createObject(names::kCutScene).addComponent<FakeCutScenes>();
        popups = &scene.createObject(names::kPopup).addComponent<FakePopups>();
        ranking = &scene.createObject(names::kRanking).addComponent<FakeRanking>();
        gallery = &scene.createObject(names::kGallery).addComponent<FakeGallery>();
        chooser = &scene.createObject(names::kFileChooser).addComponent<FakeWindow>();
        serviceScreens = &scene.createObject(names::kServiceScreens).addComponent<FakeWindow>();
        // Indexed by tab number. Tab 3, the tower, has no list, so its place stays null and later
        // loops have to skip it.
        const char* lists[] = {names::kTransportList, names::kWeaponList, names::kTreasureList, nullptr,
                               names::kPotionList,    names::kStoneList};
        for (int tab = 0; tab < TabMainUIFace::TAB_COUNT; ++tab)
            if (lists[tab])
                this->lists[tab] = &scene.createObject(lists[tab]).addComponent<ListObject>();
        menu = &scene.createObject(names::kMenuPanel, &scene.uiRoot());
        // The menu starts hidden; otherwise the back key would find it open in every test.
        menu->setActive(false);
        // The frame is built after the fakes and the menu panel are in the scene, and set-up runs
        // last, when every object the bar looks up by name is there.
        buildGameFrame(scene, {});
        AddStandIns(scene);
        scene.runSetUp();
        // A new game starts with the opening flag set. No opening is paged through here, so the
        // flag is lowered by hand.
        balance->m_bShowOpening = false;
        tabs = scene.Find<TabMainUI>(names::kMainTab);
        // Set-up may already have played sounds or refreshed lists. Clearing both lets the tests
        // count from zero.
        sound->clear();
        for (ListObject* list : this->lists)
            if (list)
                list->refreshes.clear();
    }
    ~TabMainUITest() override {
        // ScriptTool and the log level are shared by the whole process, so both are put back for
        // the tests that follow.
        ScriptTool::ResetForTesting();
        platform::log::setMinLevel(platform::LogLevel::Info);
    }
    // Static because it runs while the fixture is still being constructed; it touches only the
    // services object passed in.
    static engine::Services withSettings(engine::HeadlessServices& h) {
        h.settings = test::gameSettings();
        test::addShippedLayouts(h.assets);
        return h.services();
    }

    // The button and its sprite sit on the same object, so one name finds both.
    std::string tabSprite(int tab) {
        return scene.Find<engine::Sprite>(names::tabButtonName(tab))->spriteName;
    }
    // Reads the object's own switch and ignores its parents, which is exactly what selecting a tab
    // changes.
    bool tabShown(int tab) { return scene.findObject(names::tabObjectName(tab))->activeSelf(); }
    // Calls the button's click directly, without a press or a usable check, so the tab already
    // selected can be clicked too.
    void click(int tab) { scene.Find<engine::Button>(names::tabButtonName(tab))->click(); }
    void backKey() {
        // The key is down for exactly one frame and then cleared, so one call stands for one
        // press. Without the clearing, the next plain frame would count as another press.
        scene.input().backKeyDown = true;
        scene.Frame(1.0f / 60.0f);
        scene.input().clearFrame();
    }
    // Frames until the economy's next whole-second step (the frame money changes in).
    void untilMoneyChanged() {
        // 120 frames of 1/60 second cover two seconds, enough for at least one whole-second step.
        // It returns in the frame where the flag is up, before another frame can lower it.
        for (int i = 0; i < 120; ++i) {
            scene.Frame(1.0f / 60.0f);
            if (balance->m_bMoneyChanged)
                return;
        }
        // FAIL leaves only this helper; the calling test is marked failed but runs on.
        FAIL() << "no economy step in two seconds";
    }

    // Has to stay above scene: members are constructed in this order, and the scene is built from
    // these services.
    engine::HeadlessServices headless;
    engine::Scene scene;
    BalanceController* balance = nullptr;
    RecordingSound* sound = nullptr;
    FakeCutScenes* cutScenes = nullptr;
    FakePopups* popups = nullptr;
    FakeRanking* ranking = nullptr;
    FakeGallery* gallery = nullptr;
    FakeWindow* chooser = nullptr;
    FakeWindow* serviceScreens = nullptr;
    ListObject* lists[TabMainUIFace::TAB_COUNT]{};
    engine::SceneObject* menu = nullptr;
    TabMainUI* tabs = nullptr;
};

TEST_F(TabMainUITest, TheSelectedTabAgainDoesNothing) {
    ASSERT_NE(tabs, nullptr);
    // Tab 1 is selected after set-up, so this click must cause no sound, refresh or scroll.
    click(1);
    EXPECT_TRUE(sound->played.empty());
    EXPECT_EQ(tabs->m_iSelectedTab, 1);
    EXPECT_EQ(tabSprite(1), "GUI_button_weapon_on");
    EXPECT_TRUE(tabShown(1));
    EXPECT_TRUE(lists[1]->refreshes.empty());
    EXPECT_EQ(lists[1]->scrolls, 0);
}

TEST_F(TabMainUITest, EachTabLightsItsButtonShowsItsContentAndRedrawsItsList) {
    // The order matters: each tab opens once, the run starts from tab 1 and returns to it last, so
    // the weapon list is also seen opening from another tab. Only tab 3 switches to the tower
    // view.
    struct Case {
        int tab;
        VIEW_MODES view;
    } cases[] = {{0, VIEW_MAIN}, {2, VIEW_MAIN}, {3, VIEW_TOWER},
                 {4, VIEW_MAIN}, {5, VIEW_MAIN}, {1, VIEW_MAIN}};
    int previous = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        sound->clear();
        // Remembers how often the list being left was refreshed, to compare after the click. The
        // tower has no list, so 0 stands in for it.
        const std::size_t closedBefore = lists[previous] ? lists[previous]->refreshes.size() : 0;
        click(c.tab);
        EXPECT_EQ(sound->played, std::vector<SOUND>{CLICK});
        EXPECT_EQ(tabs->m_iSelectedTab, c.tab);
        EXPECT_EQ(balance->m_eViewMode, c.view);
        // Goes over all tabs, not just the clicked one, so a tab left lit or still shown is
        // caught.
        for (int t = 0; t < TabMainUIFace::TAB_COUNT; ++t) {
            EXPECT_EQ(tabShown(t), t == c.tab) << t;
            EXPECT_EQ(tabSprite(t), t == c.tab ? TabMainUI::kTabSpriteOn[static_cast<std::size_t>(t)]
                                               : TabMainUI::kTabSpriteOff[static_cast<std::size_t>(t)])
                << t;
        }
        if (lists[c.tab]) {
            // Each list opens once in this run, so its last entry comes from this click.
            EXPECT_EQ(lists[c.tab]->refreshes.back(), false);
        }
        if (lists[previous]) {
            EXPECT_EQ(lists[previous]->refreshes.size(), closedBefore) << "a closed list is left alone";
        }
        previous = c.tab;
    }
    // Only the weapon list scrolls to its row, once for the one time it opened.
    EXPECT_EQ(lists[1]->scrolls, 1);
    EXPECT_EQ(lists[0]->scrolls, 0);
}

TEST_F(TabMainUITest, AListNotYetFilledIsNotRedrawn) {
    // The tab still opens; only the refresh is left out until the list reports itself initialized.
    lists[0]->initialized = false;
    click(0);
    EXPECT_TRUE(tabShown(0));
    EXPECT_TRUE(lists[0]->refreshes.empty());
}

TEST_F(TabMainUITest, TheTowerTabOpensItsTutorialTheFirstTimeOnly) {
    click(3);
    EXPECT_EQ(balance->m_eViewMode, VIEW_TOWER);
    EXPECT_EQ(cutScenes->tutorials, std::vector<TUTORIAL>{TUTORIAL::HOARDSPIRE});
    // The cut scenes mark the page seen when it is shown.
    cutScenes->seenTutorials |= 1 << static_cast<int>(TUTORIAL::HOARDSPIRE);
    // Tab 0 comes in between because clicking the selected tab again does nothing. Without it the
    // second click(3) would prove nothing about the tutorial.
    click(0);
    click(3);
    EXPECT_EQ(balance->m_eViewMode, VIEW_TOWER);
    // Still one entry: the page was marked seen, so the second visit did not ask for it.
    EXPECT_EQ(cutScenes->tutorials.size(), 1u);
}

TEST_F(TabMainUITest, EachViewHasItsCameraItsWidgetsAndItsPlaceForTheMoneyStrip) {
    auto* mainCamera = scene.Find<engine::Camera>(names::kMainCamera);
    auto* towerCamera = scene.Find<engine::Camera>(names::kTowerCamera);
    engine::SceneObject* mainUi = scene.findObject(names::kMainUI);
    engine::SceneObject* towerUi = scene.findObject(names::kTowerUI);
    engine::SceneObject* money = scene.findObject(names::kMoneyInfo);
    // Two trips to the tower and back, left once to tab 0 and once to tab 1. The repeat shows that
    // both views are fully restored and not only set the first time.
    struct Case {
        int tab;
        bool tower;
        float moneyY;
    } cases[] = {{3, true, -600.0f}, {0, false, 2.0f}, {3, true, -600.0f}, {1, false, 2.0f}};

    // After set-up: the battle view.
    EXPECT_EQ(balance->m_eViewMode, VIEW_MAIN);
    EXPECT_TRUE(mainCamera->enabled());
    EXPECT_FALSE(towerCamera->enabled());
    EXPECT_EQ(money->localPosition().y, 2.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        click(c.tab);
        EXPECT_EQ(mainCamera->enabled(), !c.tower);
        EXPECT_EQ(towerCamera->enabled(), c.tower);
        EXPECT_EQ(mainUi->activeSelf(), !c.tower);
        EXPECT_EQ(towerUi->activeSelf(), c.tower);
        // The money strip stays visible in both views; only its height changes, 2 in the battle
        // view and -600 in the tower.
        EXPECT_TRUE(money->activeSelf());
        EXPECT_EQ(money->localPosition().y, c.moneyY);
    }
    // Leaving the tower ends the gold's pouring sound.
    EXPECT_EQ(sound->stopped, (std::vector<SOUND>{MONEYFALL, MONEYFALL}));
}

TEST_F(TabMainUITest, PropertyIconsShowOwnedTreasuresAndCastlesAndQuestionMarksOtherwise) {
    // Icons 0 to 11 are treasures and 12 to 23 are castles.
    ASSERT_EQ(tabs->m_PropertyIconList.size(), 24u);
    EXPECT_EQ(tabs->m_PropertyIconList[23]->object().name(), "sprIcon23");
    EXPECT_EQ(tabs->m_PropertyIconList[23]->object().localPosition(), (engine::Vec3{107.0f, 45.0f, 0.0f}));
    EXPECT_EQ(tabs->m_PropertyIconList[9]->object().localPosition(), (engine::Vec3{-443.0f, -65.0f, 0.0f}));

    // Zero means not owned and any other count means owned. UINT64_MAX covers the top of the
    // range, which would read as -1 if the count were taken as signed. Castle sprites count from
    // their own zero, so index 12 shows castle 00 and index 23 shows castle 11.
    struct Case {
        int index;
        std::uint64_t value;
        const char* sprite;
    } cases[] = {
        {0, 0, "GUI_window_item_question"}, {11, 1, "GUI_icon_treasure_11"},
        {12, 5, "GUI_icon_castle_00"},      {23, UINT64_MAX, "GUI_icon_castle_11"},
        {3, 40, "GUI_icon_treasure_03"},
    };
    for (const Case& c : cases)
        balance->data.m_ulTreasures[static_cast<std::size_t>(c.index)] = c.value;
    tabs->RefreshPropertyIcon();
    for (const Case& c : cases)
        EXPECT_EQ(tabs->m_PropertyIconList[static_cast<std::size_t>(c.index)]->spriteName, c.sprite)
            << c.index;

    // One icon follows its treasure alone; a reset shows no treasure at all.
    balance->data.m_ulTreasures[11] = 0;
    balance->data.m_ulTreasures[12] = 0;
    // Both counts are now zero but only icon 11 is redrawn, so 12 keeps its old castle picture
    // until it is updated too.
    tabs->UpdatePropertyIcon(11);
    EXPECT_EQ(tabs->m_PropertyIconList[11]->spriteName, "GUI_window_item_question");
    EXPECT_EQ(tabs->m_PropertyIconList[12]->spriteName, "GUI_icon_castle_00");
    // The valid indexes are 0 to 23, and 24 has to be ignored without touching an icon.
    tabs->UpdatePropertyIcon(24); // no such icon
    // Treasures 3 and 23 still have counts in the data, so question marks on every icon show that
    // the reset does not read them.
    tabs->ResetPropertyIcons();
    for (engine::Sprite* icon : tabs->m_PropertyIconList)
        EXPECT_EQ(icon->spriteName, "GUI_window_item_question") << icon->object().name();
}

TEST_F(TabMainUITest, TheBackKeyClosesTheTopmostWindowFirstAndOtherwiseAsksToQuit) {
    // Everything is opened at once, so each press shows which window comes next: ranking, cut
    // scene, gallery, popup, file chooser, service screens, menu, and at last the question to
    // quit.
    ranking->open = true;
    cutScenes->windowOpen = true;
    gallery->open = true;
    popups->current = GAME_RESET;
    menu->setActive(true);

    backKey();
    EXPECT_FALSE(ranking->open);
    EXPECT_TRUE(cutScenes->windowOpen);
    backKey();
    EXPECT_FALSE(cutScenes->windowOpen);
    EXPECT_TRUE(gallery->open);
    backKey();
    EXPECT_FALSE(gallery->open);
    // The popup is not asked while the gallery above it was still open.
    EXPECT_TRUE(popups->closes.empty());
    // The popup is only asked; a waiting popup that stays open keeps every later press.
    popups->current = WAIT_FOR_SAVING_GAME;
    backKey();
    backKey();
    // Two presses give two requests. The fake's popup stays current, so neither press gets past it
    // to the menu.
    EXPECT_EQ(popups->closes, (std::vector<bool>{true, true}));
    EXPECT_TRUE(menu->activeSelf());
    // A notice over the file chooser goes first, then the chooser, the service screens and
    // at last the menu they were opened from.
    chooser->open = true;
    serviceScreens->open = true;
    // With no popup current, the key reaches the windows below it again.
    popups->current = NONE;
    backKey();
    EXPECT_FALSE(chooser->open);
    EXPECT_TRUE(serviceScreens->open);
    backKey();
    EXPECT_FALSE(serviceScreens->open);
    EXPECT_TRUE(menu->activeSelf());
    backKey();
    EXPECT_FALSE(menu->activeSelf());
    // No question to quit has come up so far, because each press still found a window to close.
    EXPECT_TRUE(popups->shown.empty());
    backKey();
    // Fatal on purpose, since the next line reads the first entry.
    ASSERT_EQ(popups->shown.size(), 1u);
    EXPECT_EQ(popups->shown[0].type, QUIT_GAME);
    // Frames without the key do nothing.
    scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(popups->shown.size(), 1u);
}

TEST_F(TabMainUITest, TheTowerAlertFollowsTheDiveCoolTimeOnMoneyChangedFrames) {
    engine::SceneObject* alert = tabs->m_TabTowerAlert;
    ASSERT_NE(alert, nullptr);
    auto* pulse = alert->getComponent<engine::TweenAlpha>();
    ASSERT_NE(pulse, nullptr);

    // Each economy step takes one second off. Starting at 2 leaves 1 after the first step, still
    // waiting, and 0 after the second, when the alert comes on.
    balance->data.m_fTowerCooltime = 2.0f;
    untilMoneyChanged(); // 2 -> 1
    EXPECT_FALSE(alert->activeSelf());
    untilMoneyChanged(); // 1 -> 0
    EXPECT_TRUE(alert->activeSelf());
    EXPECT_TRUE(pulse->isPlaying());

    // A dive between two steps: the alert stays until money next changes.
    balance->data.m_fTowerCooltime = 610.0f;
    scene.Frame(1.0f / 60.0f);
    // Makes sure the single frame was not a whole-second step; otherwise the alert would be right
    // to change in it.
    ASSERT_FALSE(balance->m_bMoneyChanged);
    EXPECT_TRUE(alert->activeSelf());
    // The next step leaves 609 seconds, so the alert goes off.
    untilMoneyChanged();
    EXPECT_FALSE(alert->activeSelf());
}

TEST_F(TabMainUITest, CutSceneFlagAndMenuPanelGoThroughTheFace) {
    // Uses the interface type, so the calls go the way other screens make them.
    TabMainUIFace& face = *tabs;
    face.SetCutScene(true);
    EXPECT_TRUE(balance->m_bCutSceneEnabled);
    face.SetCutScene(false);
    EXPECT_FALSE(balance->m_bCutSceneEnabled);
    EXPECT_EQ(face.GetMenuPanel(), menu);
    menu->setActive(true);
    face.HideMenuPanel();
    EXPECT_FALSE(menu->activeSelf());
    // The sign-in line belongs to the menu's layout, which this scene lacks.
    EXPECT_EQ(face.GetUserIDLabel(), nullptr);
    // The potion list sits at index 4 of the fixture's array, and the tower has none. Tabs run
    // from 0 to 5, so 6 gives null as well.
    EXPECT_EQ(face.GetTabList(TabMainUIFace::POTION_TAB), lists[4]);
    EXPECT_EQ(face.GetTabList(TabMainUIFace::TOWER_TAB), nullptr);
    EXPECT_EQ(face.GetTabList(6), nullptr);
    // Tab 1 is still the selected one, so this click is silent.
    face.OnClickTab1();
    EXPECT_TRUE(sound->played.empty());
}

} // namespace
} // namespace hs
