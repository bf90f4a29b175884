/*
 * Builds one complete scene per test and hands the test typed pointers into it. The constructor
 * resets the process-wide tables, fills the services, creates every object the windows look up by
 * name, adds the windows and runs set-up, so a test begins with the opening's first page already
 * on screen. From there a test acts through button clicks, direct controller calls or console
 * lines. It then reads the result from the scene objects, the saved data and the lists kept by the
 * fakes. The destructor takes the scene down before it resets the shared tables.
 */
#pragma once
// The story and gallery windows from their shipped layouts on the real economy of a new
// game, with recording fakes for the tab bar, sound, analytics and the game service, small
// tables of our own (transport and treasure descriptions, weapon names) and the texts the
// windows format. Frames are driven by the test.

#include "data/global_text.hpp"
#include "data/script_tables.hpp"
#include "data/script_tool.hpp"
#include "economy/achievement_controller.hpp"
#include "economy/balance_controller.hpp"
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
#include "ui/cut_scene_controller.hpp"
#include "ui/gallery_controller.hpp"
#include "ui/story_setup.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace hs::test {

// "TextScripts" with transport i described as "cart i", treasure i as "treasure i" and
// weapon model m named "Blade m".
class StoryTables : public engine::Component,
                    public TransportScript,
                    public PropertyScript,
                    public WeaponScript {
public:
    // Fills the same rows for every language, so a lookup gives the same string whichever language
    // is selected. The row index is part of each string, which makes a wrong row visible: a cut
    // scene for transport 8 has to show "cart 8".
    StoryTables() {
        m_TransportInfoLocale = std::make_unique<std::array<TransportScript::ScriptLocale, MAX_LANGUAGES>>();
        m_PropertyInfoLocale = std::make_unique<std::array<PropertyScript::ScriptLocale, MAX_LANGUAGES>>();
        m_WeaponInfoLocale = std::make_unique<std::array<WeaponScript::ScriptLocale, MAX_LANGUAGES>>();
        for (int l = 0; l < MAX_LANGUAGES; ++l) {
            const auto language = static_cast<std::size_t>(l);
            auto& t = (*m_TransportInfoLocale)[language].m_TransportInfo;
            for (std::size_t i = 0; i < t.size(); ++i)
                t[i].m_strDesc = "cart " + std::to_string(i);
            auto& p = (*m_PropertyInfoLocale)[language].m_PropertyInfo;
            for (std::size_t i = 0; i < p.size(); ++i) {
                p[i].m_strDesc = "treasure " + std::to_string(i);
                // Cost and added price are the same in every row, so only the description tells
                // two treasures apart.
                p[i].m_lCost = 1000;
                p[i].m_lAddedPricePerSecond = 5;
            }
            auto& w = (*m_WeaponInfoLocale)[language].m_WeaponInfo;
            for (std::size_t i = 0; i < w.size(); ++i)
                w[i].m_strName = "Blade " + std::to_string(i);
        }
    }
    engine::UpdatePass updatePass() const override { return engine::UpdatePass::None; }
};

// A game service that keeps the coupon entries handed to it.
class CouponService : public RecordingGameService {
public:
    // Keeps entries in call order, repeats included.
    void EnterCoupon(const std::string& entry) override { coupons.push_back(entry); }
    std::vector<std::string> coupons;
};

// Owns the services and the scene. The raw pointers below are views of components the scene owns,
// so they are good only while the scene lives, and copying is disabled because a copy would share
// them.
class StoryRig {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    StoryRig() : services(7) {
        platform::log::setMinLevel(platform::LogLevel::Error);
        // ScriptTool is static state shared by all tests in the process, so it is reset before the
        // language is chosen. ENGLISH has to match the one row installTexts fills.
        ScriptTool::ResetForTesting();
        ScriptTool::m_iLanguage = ENGLISH;
        installTexts();
        // Settings and layouts go into the services before the scene is created on them, because
        // the windows are built from those layouts further down.
        services.settings = gameSettings();
        addShippedLayouts(services.assets);
        scene = std::make_unique<engine::Scene>(services.services(), 1, "story-test");
        engine::Scene& s = *scene;
        balance = &addTestEconomy(s, services);
        tables = &s.createObject(names::kTextScripts).addComponent<StoryTables>();
        service = &s.createObject(names::kGooglePlay).addComponent<CouponService>();
        s.createObject(names::kAchievements).addComponent<AchievementController>();
        sound = &s.createObject(names::kSound).addComponent<RecordingSound>();
        analytics = &s.createObject(names::kAnalytics).addComponent<RecordingAnalytics>();
        tabs = &s.createObject(names::kMainTab).addComponent<FakeTabs>();
        s.createObject(names::kConnection).addComponent<FakeConnection>();
        s.createObject(names::kConfiguration).addComponent<FakeConfiguration>();
        s.createObject(names::kPlayer).addComponent<FakeHero>();
        s.createObject(names::kPet).addComponent<FakePets>();
        s.createObject(names::kBattleUI).addComponent<FakeHud>();
        s.createObject(names::kPopup).addComponent<FakePopups>();
        // The frame's layers and the tower's info window.
        s.createObject(names::kGalleryLayer, &s.uiRoot());
        // Both layers are in the scene before the windows that use them are added.
        s.createObject(names::kCutSceneLayer, &s.uiRoot());
        hoardspirePanel = &s.createObject(names::kHoardspirePanel, &s.uiRoot());
        // Starts hidden, so a later check that the panel is shown proves that something opened it.
        hoardspirePanel->setActive(false);
        AddGalleryWindows(s, gameLayoutTypes());
        AddStoryWindows(s, gameLayoutTypes());
        AddStandIns(s);
        story = s.Find<CutSceneController>(names::kCutScene);
        // Set-up runs once every object is in place, and no frame follows it here. Tests see the
        // state straight after set-up and advance time themselves with frame().
        s.runSetUp();
        gallery = s.Find<GalleryController>(names::kGallery);
    }
    StoryRig(const StoryRig&) = delete;
    StoryRig& operator=(const StoryRig&) = delete;
    ~StoryRig() {
        // The scene goes first, while the texts and script tables its components use still exist.
        // The log level is restored last, so the teardown is as quiet as the test.
        scene.reset();
        GlobalText::Instance().Reset();
        ScriptTool::ResetForTesting();
        platform::log::setMinLevel(platform::LogLevel::Info);
    }

    // The live save data, not a copy: a test that writes m_iTutorial here changes what the
    // controllers read next.
    GameSaveData& data() { return balance->data; }
    engine::Button& button(const char* name) { return scene->require<engine::Button>(name); }
    // Counts hidden parents too, so a panel that is switched on inside a hidden window is not
    // shown. The name has to exist in the scene, as the found object is used directly.
    bool shown(const char* name) { return scene->findObject(name)->activeInHierarchy(); }
    // The player's finger on a button: down, up, then the click.
    void click(const char* name) {
        engine::Button& b = button(name);
        b.press();
        b.release();
        // A hidden button takes no click, so clicking "btnOpeningPrev" on the first page leaves
        // the page as it is.
        if (b.usable())
            b.click();
    }
    void frame(float dt = kFrame) { scene->Frame(dt); }
    // A console line, as a script would run it.
    engine::ConsoleValue call(const std::string& path, std::vector<std::string> args = {}) {
        // Arguments are passed as text, the way they are typed. A rejected call throws
        // engine::ConsoleError through to the test.
        return scene->console().call(path, args);
    }
    // For string values only: std::get throws std::bad_variant_access when the path holds another
    // type.
    std::string text(const std::string& path) { return std::get<std::string>(scene->console().get(path).v); }

    // Declared before the scene that is built on it, so it is constructed earlier and destroyed
    // later.
    engine::HeadlessServices services;
    std::unique_ptr<engine::Scene> scene;
    BalanceController* balance = nullptr;
    StoryTables* tables = nullptr;
    CouponService* service = nullptr;
    RecordingSound* sound = nullptr;
    RecordingAnalytics* analytics = nullptr;
    FakeTabs* tabs = nullptr;
    engine::SceneObject* hoardspirePanel = nullptr;
    CutSceneController* story = nullptr;
    GalleryController* gallery = nullptr;

private:
    // Fills the English row only; the other languages keep empty tables. Ids 300 and 301 are the
    // texts for the opening's pages, and a test compares the first page's label with 300.
    static void installTexts() {
        GlobalText& g = GlobalText::Instance();
        g.m_TextLocale = std::make_unique<std::array<GlobalText::ScriptLocale, MAX_LANGUAGES>>();
        (*g.m_TextLocale)[ENGLISH].m_Texts = {
            {31, "Day {0}"},         {32, "{0} Lv.{1}"},   {33, "Attack {0}"},     {34, "Touch {0}%"},
            {35, "Storage {0}"},     {36, "Sales {0}"},    {37, "Rank {0} ({1})"}, {300, "Once upon a time"},
            {301, "A hero set out"}, {310, "How to play"}, {320, "Gallery"},
        };
    }
};

// GoogleTest creates a new fixture object for each test, so every test gets its own scene and a
// new game.
class StoryTest : public ::testing::Test, public StoryRig {};

} // namespace hs::test
