// The menu on its shipped layout over the real economy, with recording fakes for the screens
// and services it calls.

#include "data/global_text.hpp"
#include "data/script_tables.hpp"
#include "data/script_tool.hpp"
#include "economy/balance_controller.hpp"
#include "engine/layout.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "faces/faces.hpp"
#include "platform/log.hpp"
#include "scene/layout_types.hpp"
#include "scene/stand_ins.hpp"
#include "support/economy_rig.hpp"
#include "support/game_settings.hpp"
#include "support/recording_fakes.hpp"
#include "support/shipped_layouts.hpp"
#include "ui/list_menu.hpp"
#include "ui/menu_setup.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace hs::test {
namespace {

class TestRanks : public engine::Component, public RankScript {
public:
    // Allocates the array up front, so the pointer is set and there is a default entry for each
    // language before the scene looks at it.
    TestRanks() { m_RankInfoLocale = std::make_unique<std::array<ScriptLocale, MAX_LANGUAGES>>(); }
    // It only holds data, so it takes part in no update pass.
    engine::UpdatePass updatePass() const override { return engine::UpdatePass::None; }
};

// A gateway the test signs in and out; keeps the calls the menu makes.
class TestGameService : public RecordingGameService {
public:
    // The answer comes straight from the flag, so a test changes the sign-in state by setting
    // signedIn, even while the scene is running.
    bool IsAuthenticated() const override { return signedIn; }
    std::string GetUserID() const override { return "g-4711"; }
    // Records the request without changing signedIn; a click on the login entry therefore leaves
    // the state the test chose.
    void Login() override { calls.push_back("login"); }
    void Logout() override { calls.push_back("logout"); }
    void ShowAchievement() override { calls.push_back("achievements"); }
    bool signedIn = false;
};

// Keeps the names of the gallery windows the menu asks for and opens nothing. The other overrides
// are empty because the interface demands them.
class RecordingGallery : public engine::Component, public GalleryControllerFace {
public:
    void ShowGallery() override { calls.push_back("gallery"); }
    void CloseGallery() override {}
    void ShowStatus() override { calls.push_back("status"); }
    void CloseStatus() override {}
    void ShowCouponInput() override { calls.push_back("coupon"); }
    void CloseCouponInput() override {}
    void ShowHoardspire() override {}
    void CloseHoardspire() override {}
    // Reports no open window even after a Show call, so the fake gallery never counts as covering
    // the menu.
    bool CheckWindow() const override { return false; }
    void CloseAllWindow() override {}
    std::vector<std::string> calls;
};

// The frame's part the menu hangs from: the strip's open button and the menu layer.
constexpr const char* kFrame = R"(<layout version="1"><under object="UIRoot">
  <object name="btnMenu"><Sprite size="90 90" spriteName="GUI_button_menu"/>
    <Button size="90 90" onClick="ListMenu.OnClickMenu"/></object>
  <object name="MenuLayer"/>
</under></layout>)";

// A usable address for each outside entry. The two stores differ so that a test can tell which one
// was taken, and app.id ends up in the subject of the support mail.
constexpr const char* kAddresses = "app.id = com.example.game\n"
                                   "menu.facebook.url = https://social.example/game\n"
                                   "menu.store.android.url = https://store.example/game\n"
                                   "menu.store.ios.url = https://ios.example/game\n"
                                   "menu.support.mail = help@example.com\n";

// Kept apart from the gtest fixture so that a test can build one with its own settings. It changes
// process-wide state (log level, language, global texts) and resets it when destroyed, so two rigs
// must not be alive at once: the first to go would take the texts from the other.
class MenuRig {
public:
    explicit MenuRig(const std::string& settings = kAddresses) {
        platform::log::setMinLevel(platform::LogLevel::Error);
        ScriptTool::ResetForTesting();
        // Set after the reset, so the language does not depend on what the reset leaves behind.
        ScriptTool::m_iLanguage = ENGLISH;
        GlobalText& g = GlobalText::Instance();
        // The array has a slot per language but just the English one is filled; a test that
        // switches language must fill the other slot itself.
        g.m_TextLocale = std::make_unique<std::array<GlobalText::ScriptLocale, MAX_LANGUAGES>>();
        (*g.m_TextLocale)[ENGLISH].m_Texts = {
            {21, "Music Off"},   {22, "Music On"},   {23, "Sound Off"},     {24, "Sound On"},
            {25, "Bubbles Off"}, {26, "Bubbles On"}, {27, "Not signed in"}, {28, "ID: "},
            {79, "No network"},  {103, "Saver On"},  {104, "Saver Off"},
        };
        // Settings, version and layouts go into the services before the scene is created from them
        // and before the menu is built.
        services.settings = gameSettings(settings);
        services.appVersion = "1.2.3";
        addShippedLayouts(services.assets);
        scene = std::make_unique<engine::Scene>(services.services(), 1, "menu-test");
        engine::Scene& s = *scene;
        balance = &addTestEconomy(s, services);
        s.createObject(names::kTextScripts).addComponent<TestRanks>();
        service = &s.createObject(names::kGooglePlay).addComponent<TestGameService>();
        sound = &s.createObject(names::kSound).addComponent<RecordingSound>();
        analytics = &s.createObject(names::kAnalytics).addComponent<RecordingAnalytics>();
        connection = &s.createObject(names::kConnection).addComponent<FakeConnection>();
        s.createObject(names::kConfiguration).addComponent<FakeConfiguration>();
        s.createObject(names::kPlayer).addComponent<FakeHero>();
        s.createObject(names::kPet).addComponent<FakePets>();
        hud = &s.createObject(names::kBattleUI).addComponent<FakeHud>();
        popups = &s.createObject(names::kPopup).addComponent<FakePopups>();
        cutScenes = &s.createObject(names::kCutScene).addComponent<FakeCutScenes>();
        gallery = &s.createObject(names::kGallery).addComponent<RecordingGallery>();
        // The frame is built before the menu is added, because it holds the MenuLayer object the
        // menu hangs from and the button that opens it.
        engine::buildLayout(s, engine::parseLayout(kFrame, "frame", gameLayoutTypes()), gameLayoutTypes());
        AddMenu(s, gameLayoutTypes());
        AddStandIns(s);
        // Runs after all objects exist, since components find one another by name in the scene.
        s.runSetUp();
        balance->m_bShowOpening = false;
        // Drops what the set-up recorded, so a test's lists start with its own first action.
        analytics->events.clear();
        sound->clear();
    }
    ~MenuRig() {
        // The scene goes first, while the texts and the language its components read are still in
        // place.
        scene.reset();
        GlobalText::Instance().Reset();
        ScriptTool::ResetForTesting();
        platform::log::setMinLevel(platform::LogLevel::Info);
    }

    template <class T> T& get(const char* name) { return scene->require<T>(name); }
    // Looks at the whole chain of parents, so an active object under a hidden panel counts as not
    // shown.
    bool shown(const char* name) { return scene->findObject(name)->activeInHierarchy(); }
    std::string sprite(const char* name) { return get<engine::Sprite>(name).spriteName; }
    std::string label(const char* name) {
        return scene->findObject(name)->getComponentInChildren<engine::Label>(true)->text;
    }
    // Acts like a finger: press and release reach the button in any state, but the handler runs
    // only if the button is usable. That lets a test click a disabled entry and check that nothing
    // happened.
    void click(const char* name) {
        engine::Button& b = get<engine::Button>(name);
        b.press();
        b.release();
        if (b.usable())
            b.click();
    }
    void frame() { scene->Frame(1.0f / 60.0f); }
    // The extra frame brings up to date what the menu refreshes per frame, such as the toggles,
    // before a test reads it.
    void open() {
        click(names::kMenuButton);
        frame();
    }
    // A reference to the economy's own save data, so a write through it is seen by the menu
    // without any copying back.
    GameSaveData& data() { return balance->data; }

    // Declared before the scene, so it is destroyed after it; the scene works on these services
    // throughout its life. The plain pointers below point at components the scene owns and are
    // dead once it is reset.
    engine::HeadlessServices services;
    std::unique_ptr<engine::Scene> scene;
    BalanceController* balance = nullptr;
    TestGameService* service = nullptr;
    RecordingSound* sound = nullptr;
    RecordingAnalytics* analytics = nullptr;
    FakeConnection* connection = nullptr;
    FakeHud* hud = nullptr;
    FakePopups* popups = nullptr;
    FakeCutScenes* cutScenes = nullptr;
    RecordingGallery* gallery = nullptr;
};

// gtest makes a new fixture object per test, so each test gets a newly built rig with the default
// addresses.
class MenuTest : public ::testing::Test, public MenuRig {};

TEST_F(MenuTest, OpeningShowsTheSignInLineOfTheGatewaysState) {
    EXPECT_FALSE(shown(names::kMenuPanel));
    open();
    EXPECT_TRUE(shown(names::kMenuPanel));
    EXPECT_EQ(get<engine::Label>(names::kUserIDLabel).text, "Not signed in");
    EXPECT_TRUE(shown(names::kLoginMenu));
    EXPECT_FALSE(shown(names::kLogoutMenu));
    // The event carries the prefix "first"; ordinary entries are logged with "activity" instead.
    EXPECT_EQ(analytics->events, (std::vector<std::string>{"first open_menu"}));
    EXPECT_EQ(sound->played, (std::vector<SOUND>{CLICK}));

    click("btnMenuClose");
    EXPECT_FALSE(shown(names::kMenuPanel));
    // The state changes while the menu is closed, so the new line proves that opening reads it
    // again rather than keeping the first answer.
    service->signedIn = true;
    open();
    EXPECT_EQ(get<engine::Label>(names::kUserIDLabel).text, "ID: g-4711");
    EXPECT_FALSE(shown(names::kLoginMenu));
    EXPECT_TRUE(shown(names::kLogoutMenu));
}

// The entries that need the service ask for the network first, then for the sign-in.
TEST_F(MenuTest, ServiceEntriesCheckTheNetworkThenTheSignIn) {
    struct Case {
        const char* button;
        bool connected, signedIn;
        POPUP popup;       // NONE: no popup
        const char* event; // nullptr: none
        const char* call;  // what the gallery or the gateway was asked, nullptr: nothing
    };
    // The load row that is both offline and signed out shows the order: it gets the network
    // notice, not the sign-in popup. An entry that is stopped logs no event and makes no call.
    const Case cases[] = {
        {"btnMenuSave", false, true, GENERIC_NOTICE, nullptr, nullptr},
        {"btnMenuSave", true, false, LOGIN_REQUIRED, nullptr, nullptr},
        {"btnMenuSave", true, true, SAVE_GAME, "activity save_game", nullptr},
        {"btnMenuLoad", false, false, GENERIC_NOTICE, nullptr, nullptr},
        {"btnMenuLoad", true, true, LOAD_GAME, "activity load_game", nullptr},
        {"btnMenuCoupon", false, true, GENERIC_NOTICE, nullptr, nullptr},
        {"btnMenuCoupon", true, false, LOGIN_REQUIRED, nullptr, nullptr},
        {"btnMenuCoupon", true, true, NONE, "activity menu_coupon", "coupon"},
        // The service's own screens do not look at the network.
        {"btnMenuAchievement", false, true, NONE, "activity menu_achievement", "achievements"},
        {"btnMenuAchievement", true, false, LOGIN_REQUIRED, nullptr, nullptr},
        {"btnMenuRanking", false, true, NONE, "activity menu_ranking", "show "},
        {"btnMenuLogin", false, false, GENERIC_NOTICE, nullptr, nullptr},
        {"btnMenuLogin", true, false, NONE, nullptr, "login"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.connected ? " online" : " offline") +
                     (c.signedIn ? " signed in" : " signed out"));
        connection->connected = c.connected;
        service->signedIn = c.signedIn;
        open();
        // Cleared after open and not before, because opening the menu records as well and would
        // spoil the exact comparisons below.
        popups->shown.clear();
        analytics->events.clear();
        service->calls.clear();
        gallery->calls.clear();
        click(c.button);
        if (c.popup == NONE) {
            EXPECT_TRUE(popups->shown.empty());
        } else {
            // An ASSERT, because the next lines read element 0 and must not run on an empty list.
            ASSERT_EQ(popups->shown.size(), 1u);
            EXPECT_EQ(popups->shown[0].type, c.popup);
            // Only the generic notice carries a text, here text 79; the other popups are told
            // apart by their type alone.
            EXPECT_EQ(popups->shown[0].message, c.popup == GENERIC_NOTICE ? "No network" : "");
        }
        EXPECT_EQ(analytics->events,
                  c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{});
        // Joins both call lists, so a row also fails when the right call is made together with an
        // unwanted one on the other object.
        std::vector<std::string> calls = service->calls;
        calls.insert(calls.end(), gallery->calls.begin(), gallery->calls.end());
        EXPECT_EQ(calls, c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{});
    }
}

TEST_F(MenuTest, MusicToggleTwiceReturnsSpriteLabelAndFlag) {
    open();
    EXPECT_EQ(sprite("btnMenuBGM"), "GUI_button_menu02_on");
    EXPECT_EQ(label("btnMenuBGM"), "Music On");

    click("btnMenuBGM");
    // The flag says muted, so the sprite and label for "off" belong to true.
    EXPECT_TRUE(data().m_bBGMMuted);
    EXPECT_EQ(sprite("btnMenuBGM"), "GUI_button_menu02_off");
    EXPECT_EQ(label("btnMenuBGM"), "Music Off");

    click("btnMenuBGM");
    EXPECT_FALSE(data().m_bBGMMuted);
    EXPECT_EQ(sprite("btnMenuBGM"), "GUI_button_menu02_on");
    EXPECT_EQ(label("btnMenuBGM"), "Music On");
    // Just one music event after two clicks: switching off is logged, switching back on is not.
    EXPECT_EQ(analytics->events, (std::vector<std::string>{"first open_menu", "activity menu_bgm_off"}));
    // The first "play 0" is the click that opened the menu. Each toggle then plays its click
    // before it changes the mute, so the click that turns the music off comes ahead of the muting.
    EXPECT_EQ(sound->calls,
              (std::vector<std::string>{"play 0", "play 0", "mute bgm on", "play 0", "mute bgm off"}));
}

// A flag changed elsewhere (a reset, a cloud load) shows on its toggle within one frame, and
// a click inverts whatever the flag is then.
TEST_F(MenuTest, TogglesFollowTheirFlags) {
    struct Case {
        const char* button;
        // A pointer to member lets one loop read and write a different flag of the save data per
        // row.
        bool GameSaveData::*flag;
        const char *spriteOn, *spriteOff, *labelOn, *labelOff;
    };
    // All four flags are negative (disabled, hidden, muted), so true pairs with the "off" sprite
    // and label in each row.
    const Case cases[] = {
        {"btnMenuBattery", &GameSaveData::m_bDisableBatterySave, "GUI_button_menu08_on",
         "GUI_button_menu08_off", "Saver On", "Saver Off"},
        {"btnMenuBalloon", &GameSaveData::m_bHideBalloon, "GUI_button_menu16_on", "GUI_button_menu16_off",
         "Bubbles On", "Bubbles Off"},
        {"btnMenuBGM", &GameSaveData::m_bBGMMuted, "GUI_button_menu02_on", "GUI_button_menu02_off",
         "Music On", "Music Off"},
        {"btnMenuSound", &GameSaveData::m_bSoundMuted, "GUI_button_menu11_on", "GUI_button_menu11_off",
         "Sound On", "Sound Off"},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Written straight into the save data with no click, so only the frame that follows can
        // bring the toggle up to date.
        data().*c.flag = true;
        frame();
        EXPECT_EQ(sprite(c.button), c.spriteOff);
        EXPECT_EQ(label(c.button), c.labelOff);
        data().*c.flag = false;
        frame();
        EXPECT_EQ(sprite(c.button), c.spriteOn);
        EXPECT_EQ(label(c.button), c.labelOn);
        // The flag is false at this point, so the click must make it true. The sprite is checked
        // without a frame in between: a click shows its result at once.
        click(c.button);
        EXPECT_TRUE(data().*c.flag);
        EXPECT_EQ(sprite(c.button), c.spriteOff);
    }
    // The balloon toggle also takes the balloon off the screen.
    EXPECT_FALSE(hud->balloonShown);
}

// A language picked while the menu is open (its language entry keeps it open) shows on the
// toggles at the next frame.
TEST_F(MenuTest, TogglesFollowTheLanguage) {
    (*GlobalText::Instance().m_TextLocale)[KOREAN].m_Texts = {{22, "배경음 켬"}, {21, "배경음 끔"}};
    open();
    EXPECT_EQ(label("btnMenuBGM"), "Music On");
    // Changes the language without touching the menu, so the new label can come only from the
    // frame below. The music label is the one checked because its two texts are the only Korean
    // ones filled in.
    ScriptTool::m_iLanguage = KOREAN;
    frame();
    EXPECT_EQ(label("btnMenuBGM"), "배경음 켬");
}

TEST_F(MenuTest, OutsideAddressesOpenThroughTheDevice) {
    open();
    click("btnMenuFacebook");
    EXPECT_FALSE(shown(names::kMenuPanel));
    // Opening an address closes the menu, so it is opened again before the next entry is clicked.
    open();
    click("btnMenuAppstore");
    open();
    click("btnMenuSupport");
    // Addresses are kept in the order of the clicks, and the store is the Android one. The mail
    // subject is app id, version and "etc" joined by spaces, each space written as %20, while the
    // recipient's @ stays as it is.
    EXPECT_EQ(
        services.device.openedUrls,
        (std::vector<std::string>{"https://social.example/game", "https://store.example/game",
                                  "mailto:help@example.com?subject=com.example.game%201.2.3%20etc&body="}));
}

// A missing or unusable address leaves its entry disabled; the others still work.
TEST(MenuAddresses, AnEntryWithoutAUsableAddressIsDisabled) {
    struct Case {
        const char* settings;
        const char* disabled;
    };
    // In turn: no Facebook address, one whose scheme is not a web one, no store address, and a
    // mail address with a query part of its own. Each row spoils exactly one entry, and the
    // Android address alone is enough for the store.
    const Case cases[] = {
        {"menu.store.android.url = https://store.example/game\nmenu.support.mail = help@example.com\n",
         "btnMenuFacebook"},
        {"menu.facebook.url = javascript:alert(1)\nmenu.store.android.url = https://s.example/\n"
         "menu.support.mail = help@example.com\n",
         "btnMenuFacebook"},
        {"menu.facebook.url = https://f.example/\nmenu.support.mail = help@example.com\n", "btnMenuAppstore"},
        {"menu.facebook.url = https://f.example/\nmenu.store.android.url = https://s.example/\n"
         "menu.support.mail = help@example.com?cc=x@y.z\n",
         "btnMenuSupport"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        // Built inside the loop, so the rig is destroyed and its global state reset before the
        // next one starts.
        MenuRig rig(c.settings);
        for (const char* entry : {"btnMenuFacebook", "btnMenuAppstore", "btnMenuSupport"})
            EXPECT_EQ(rig.get<engine::Button>(entry).interactable, std::string(entry) != c.disabled) << entry;
        // The disabled button is clicked as well, which shows that no address leaves through its
        // handler.
        rig.open();
        rig.click(c.disabled);
        EXPECT_TRUE(rig.services.device.openedUrls.empty());
    }
}

// Each handler belongs to one button (whose tween and sprite it uses): a second button that
// names it stops the scene's set-up, naming both.
TEST(MenuLayout, TwoButtonsWithOneHandlerAreRefused) {
    // No fakes or economy are needed, because the set-up is expected to stop at the doubled
    // handler.
    engine::HeadlessServices services;
    engine::Scene scene(services.services(), 1, "twice");
    constexpr const char* kTwice = R"(<layout version="1"><under object="UIRoot">
      <object name="btnA"><Button onClick="ListMenu.OnClickMenuClose"/><ListMenu/></object>
      <object name="btnB"><Button onClick="ListMenu.OnClickMenuClose"/><ListMenu/></object>
    </under></layout>)";
    engine::buildLayout(scene, engine::parseLayout(kTwice, "twice.xml", gameLayoutTypes()),
                        gameLayoutTypes());
    // Caught by hand instead of with EXPECT_THROW because the message matters too; reaching
    // ADD_FAILURE means the set-up accepted the layout.
    try {
        scene.runSetUp();
        ADD_FAILURE() << "set up";
    } catch (const engine::SceneError& e) {
        // btnA takes the handler first, so the error names btnB, the second button to ask for it.
        EXPECT_NE(
            std::string(e.what()).find("\"btnB\" calls ListMenu.OnClickMenuClose, which another menu button "
                                       "calls already"),
            std::string::npos)
            << e.what();
    }
}

TEST(MenuEscapeURL, EscapesAllButUnreservedCharacters) {
    // Escapes are made per byte, with two upper-case hex digits: the three UTF-8 bytes of one
    // Korean letter give %ED%95%9C, and a newline gives %0A with its leading zero. Bytes above 127
    // must be treated as unsigned to come out this way. An empty input gives an empty result.
    const std::pair<const char*, const char*> cases[] = {
        {"Hoardspire 1.0 etc", "Hoardspire%201.0%20etc"},
        {"a+b&c=d?e#f", "a%2Bb%26c%3Dd%3Fe%23f"},
        {"-_.~AZaz09", "-_.~AZaz09"},
        {"\xED\x95\x9C\n", "%ED%95%9C%0A"},
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(ListMenu::EscapeURL(in), out) << in;
}

// Every entry of the panel runs its own handler; each of those is a console operation.
TEST_F(MenuTest, EveryEntryIsAConsoleOperation) {
    for (const char* op : {"OnClickMenu",         "OnClickMenuClose",       "OnClickMenuSave",
                           "OnClickMenuLoad",     "OnClickMenuAchievement", "OnClickMenuRanking",
                           "OnClickMenuOpening",  "OnClickMenuGallery",     "OnClickMenuFacebook",
                           "OnClickMenuTutorial", "OnClickMenuAppstore",    "OnClickMenuSupport",
                           "OnClickMenuStatus",   "OnClickMenuLanguage",    "OnClickMenuBattery",
                           "OnClickMenuBalloon",  "OnClickMenuCoupon",      "OnClickMenuReset",
                           "OnClickMenuLogin",    "OnClickMenuLogout",      "OnClickMenuBGM",
                           "OnClickMenuSound",    "OnClickMenuOptions"})
        EXPECT_TRUE(scene->console().hasOperation(std::string("ListMenu.") + op)) << op;
    // Called by name with no arguments and without opening the menu, so the handlers must work
    // while the panel is hidden.
    scene->console().call("ListMenu.OnClickMenuOpening", {});
    scene->console().call("ListMenu.OnClickMenuTutorial", {});
    scene->console().call("ListMenu.OnClickMenuReset", {});
    EXPECT_EQ(cutScenes->openings, 1);
    EXPECT_EQ(cutScenes->allTutorials, 1);
    // Exactly one popup from three operations: the reset asks through its popup, while the opening
    // and the tutorial go to the cut scenes.
    ASSERT_EQ(popups->shown.size(), 1u);
    EXPECT_EQ(popups->shown[0].type, GAME_RESET);
}

} // namespace
} // namespace hs::test
