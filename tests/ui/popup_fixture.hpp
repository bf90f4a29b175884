/*
 * Builds a scene where popup tests drive the real popup controller and list window over a real
 * balance controller, with logging fakes for the battle, tabs, hud, tower, sound, analytics, ads
 * and game service. PopupRig resets the static script state, installs the texts, fills the scene,
 * runs set-up and only then gives the controller to CallLog, which asks it for the open popup at
 * each call. A test changes the save through data(), presses buttons through click() and compares
 * calls.lines. The logging fakes hold references to that one CallLog, so the scene has to be
 * destroyed before the log.
 */
#pragma once
// The popups from their shipped layout on the real economy, with fakes for every
// collaborator that write one shared, ordered log. Each line ends with the popup that was
// open when the call came ("battle ResetGame @1"; "@0": none), so a test reads both the order
// of the calls and where the close fell between them.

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
#include "support/recording_log.hpp"
#include "support/shipped_layouts.hpp"
#include "ui/list_popup_window.hpp"
#include "ui/popup_controller.hpp"
#include "ui/popup_setup.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace hs::test {

struct CallLog {
    const PopupController* popups = nullptr;
    std::vector<std::string> lines;
    // The popup number is read at the moment of the call, so a line logged after a close already
    // carries the new value. Until popups is set the suffix is "@-1", which marks calls made
    // during set-up.
    void add(std::string line) {
        lines.push_back(line + " @" +
                        std::to_string(popups ? static_cast<int>(popups->m_eCurrentPopup) : -1));
    }
};

// Rank r's message is "rank r says hi" in every language.
class MessageRanks : public engine::Component, public RankScript {
public:
    // Every language gets the same rows, so switching the language cannot change a message. Ranks
    // count from 1 and the array from 0: rank 1 fills m_RankInfo[0].
    MessageRanks() {
        m_RankInfoLocale = std::make_unique<std::array<ScriptLocale, MAX_LANGUAGES>>();
        for (auto& locale : *m_RankInfoLocale)
            for (int r = 1; r <= MAX_RANKS; ++r) {
                RankInfo& row = locale.m_RankInfo[static_cast<std::size_t>(r - 1)];
                row.m_iRank = r;
                row.m_lGold = 10;
                row.m_strMessage = "rank " + std::to_string(r) + " says hi";
            }
    }
    engine::UpdatePass updatePass() const override { return engine::UpdatePass::None; }
};

// Stands for a quiet battle: no attack, no lair, zero score. ResetGame and EnterBlackDragonsLair
// are logged, while pet damage and pet sales are dropped without a line.
class LogBattle : public engine::Component, public BattleFace {
public:
    explicit LogBattle(CallLog& log) : m_log(log) {}
    bool IsInAttack() const override { return false; }
    bool IsBlackDragonsLair() const override { return false; }
    int GetBlackDragonsLairScore() const override { return 0; }
    float GetBlackDragonsLairTimer() const override { return 0.0f; }
    void AddPetDamage(float) override {}
    void AddPetSell(float) override {}
    void ResetGame() override { m_log.add("battle ResetGame"); }
    void EnterBlackDragonsLair(bool bRestart) override {
        m_log.add(std::string("battle EnterBlackDragonsLair ") + (bRestart ? "restart" : "continue"));
    }

private:
    CallLog& m_log;
};

class LogTabs : public FakeTabs {
public:
    explicit LogTabs(CallLog& log) : m_log(log) {}
    void RefreshCurrentTab() override { m_log.add("tabs RefreshCurrentTab"); }
    void HideMenuPanel() override { m_log.add("tabs HideMenuPanel"); }

private:
    CallLog& m_log;
};

class LogHud : public FakeHud {
public:
    explicit LogHud(CallLog& log) : m_log(log) {}
    void HideSpeechBalloon() override { m_log.add("hud HideSpeechBalloon"); }

private:
    CallLog& m_log;
};

class LogTower : public FakeTower {
public:
    explicit LogTower(CallLog& log) : m_log(log) {}
    // The argument becomes part of the line, so a test can tell a refresh of the costs alone
    // ("tower Refresh true") from a full one.
    void Refresh(bool bCheckCostOnly) override {
        m_log.add(std::string("tower Refresh ") + (bCheckCostOnly ? "true" : "false"));
    }

private:
    CallLog& m_log;
};

class LogSound : public RecordingSound {
public:
    explicit LogSound(CallLog& log) : m_log(log) {}
    void PlaySound(SOUND eType) override {
        // The base keeps its own record too, so a test can count a sound there and still check its
        // place among the other calls in the shared log.
        RecordingSound::PlaySound(eType);
        m_log.add("sound " + std::to_string(eType));
    }

private:
    CallLog& m_log;
};

// Unlike LogSound, these overrides do not forward to the base, so the events appear in the shared
// log and not in the record of RecordingAnalytics.
class LogAnalytics : public RecordingAnalytics {
public:
    explicit LogAnalytics(CallLog& log) : m_log(log) {}
    void AddFirstTimeActivityLog(std::string_view e) override { m_log.add("first " + std::string(e)); }
    void AddActivityLog(std::string_view e) override { m_log.add("activity " + std::string(e)); }
    void EndSession() override { m_log.add("analytics EndSession"); }

private:
    CallLog& m_log;
};

class LogAds : public FakeAds {
public:
    explicit LogAds(CallLog& log) : m_log(log) {}
    void ShowCorvaneAds(int iRewardStones) override {
        m_log.add("ads ShowCorvaneAds " + std::to_string(iRewardStones));
    }

private:
    CallLog& m_log;
};

class LogGameService : public RecordingGameService {
public:
    explicit LogGameService(CallLog& log) : m_log(log) {}
    void SaveGame() override { m_log.add("service SaveGame"); }
    void LoadGame() override { m_log.add("service LoadGame"); }
    void Login() override { m_log.add("service Login"); }
    bool HasLoadWaiting() const override { return loadWaiting; }
    void ConfirmLoad() override { m_log.add("service ConfirmLoad"); }
    void CancelLoad() override {
        loadWaiting = false;
        m_log.add("service CancelLoad");
    }
    // Set by a test to pose as a service with a loaded save waiting for an answer. CancelLoad
    // clears it before logging; ConfirmLoad only logs and leaves it as it is.
    bool loadWaiting = false;

private:
    CallLog& m_log;
};

// Asks for a popup at its own set-up, which runs before the popups' own.
class EarlyPopupRequest : public engine::Component {
public:
    void OnStart() override {
        // The controller can be found although it is not set up yet, because runSetUp is called
        // after AddPopups has created the popup objects.
        scene().require<PopupControllerFace>(names::kPopup).ShowPopup(GENERIC_NOTICE, 0, "early");
    }
};

class PopupRig {
public:
    // earlyRequest: a controller set up before the popups asks for one.
    explicit PopupRig(bool earlyRequest = false) : services(7) {
        // At this level informational messages do not reach logged. The sink that was active
        // before is kept so the destructor can put it back.
        platform::log::setMinLevel(platform::LogLevel::Warning);
        m_previousSink = platform::log::setSink(&logged);
        // The script state is static and outlives a scene, so it is reset here and again in the
        // destructor; otherwise one test's language could leak into the next. The language is
        // chosen after the reset so that the reset cannot undo it.
        ScriptTool::ResetForTesting();
        ScriptTool::m_iLanguage = ENGLISH;
        installTexts();
        // Settings and layouts have to be in services before the scene is built from it.
        services.settings = gameSettings();
        addShippedLayouts(services.assets);
        scene = std::make_unique<engine::Scene>(services.services(), 1, "popup-test");
        engine::Scene& s = *scene;
        balance = &addTestEconomy(s, services);
        s.createObject(names::kTextScripts).addComponent<MessageRanks>();
        service = &s.createObject(names::kGooglePlay).addComponent<LogGameService>(calls);
        achievements = &s.createObject(names::kAchievements).addComponent<AchievementController>();
        sound = &s.createObject(names::kSound).addComponent<LogSound>(calls);
        analytics = &s.createObject(names::kAnalytics).addComponent<LogAnalytics>(calls);
        s.createObject(names::kConnection).addComponent<FakeConnection>();
        s.createObject(names::kConfiguration).addComponent<FakeConfiguration>();
        s.createObject(names::kPlayer).addComponent<FakeHero>();
        s.createObject(names::kPet).addComponent<FakePets>();
        s.createObject(names::kBattleUI).addComponent<LogHud>(calls);
        s.createObject(names::kBattle).addComponent<LogBattle>(calls);
        s.createObject(names::kMainTab).addComponent<LogTabs>(calls);
        s.createObject(names::kHoardspire).addComponent<LogTower>(calls);
        ads = &s.createObject(names::kAds).addComponent<LogAds>(calls);
        if (earlyRequest)
            s.createObject("EarlyPopupRequest").addComponent<EarlyPopupRequest>();
        // The layer the popups hang under, as the frame has it.
        s.createObject(names::kPopupLayer, &s.uiRoot());
        // Needs the popup layer created just above, because the popups are hung below it.
        AddPopups(s, gameLayoutTypes());
        AddStandIns(s);
        s.runSetUp();
        popups = &s.require<PopupController>(names::kPopup);
        window = &s.require<ListPopupWindow>(names::kListPopupWindow);
        // The controller pointer is known only after set-up, so lines logged before this point
        // read "@-1". They are cleared below.
        calls.popups = popups;
        // Written after runSetUp, so whatever set-up leaves in the flag does not carry over into
        // the test.
        balance->m_bShowOpening = false;
        // Tests start with empty logs. The lines of set-up are gone, so a test that passes
        // earlyRequest has to look for its effect in the controller or the window.
        calls.lines.clear();
        logged.lines.clear();
    }
    ~PopupRig() {
        // The scene goes first, while the texts, the language and the sink are still in place for
        // its components. The sink is put back here because logged is a member and dies right
        // after this body; the logger must not keep pointing at it.
        scene.reset();
        GlobalText::Instance().Reset();
        ScriptTool::ResetForTesting();
        platform::log::setSink(m_previousSink);
        platform::log::setMinLevel(platform::LogLevel::Info);
    }
    // The fakes refer to calls and the logger points at logged, so the rig has to stay where it
    // was built.
    PopupRig(const PopupRig&) = delete;
    PopupRig& operator=(const PopupRig&) = delete;

    GameSaveData& data() { return balance->data; }
    template <class T> T& get(const char* name) { return scene->require<T>(name); }
    bool shown(const char* name) { return scene->findObject(name)->activeInHierarchy(); }
    // The player's finger on a button: down, up, then the click of a usable one. False for a
    // button that is not there to be clicked.
    bool click(const char* name) {
        auto& b = get<engine::Button>(name);
        // Checked before the press, so a button that is not usable gets no press or release
        // either. A test should look at the result, or a refused click passes unnoticed.
        if (!b.usable())
            return false;
        b.press();
        b.release();
        b.click();
        return true;
    }
    void frame() { scene->Frame(1.0f / 60.0f); }

    CallLog calls;
    RecordingSink logged;
    engine::HeadlessServices services;
    // Declared after calls, logged and services: members are destroyed in reverse order, so the
    // scene would go before the things its components refer to even without the explicit reset.
    std::unique_ptr<engine::Scene> scene;
    BalanceController* balance = nullptr;
    LogGameService* service = nullptr;
    AchievementController* achievements = nullptr;
    LogSound* sound = nullptr;
    LogAnalytics* analytics = nullptr;
    LogAds* ads = nullptr;
    PopupController* popups = nullptr;
    ListPopupWindow* window = nullptr;

private:
    // Every text of the popups, by id: "t51" and so on, the formats with their argument.
    static void installTexts() {
        GlobalText& g = GlobalText::Instance();
        g.m_TextLocale = std::make_unique<std::array<GlobalText::ScriptLocale, MAX_LANGUAGES>>();
        // A reference into the table, so the loops fill the English texts in place. The finished
        // set is then copied to Korean, and a switch between the two changes no text. Id 51 gives
        // "t51"; id 58 gives "t58({0})", which reads "t58(5)" for the argument 5.
        auto& texts = (*g.m_TextLocale)[ENGLISH].m_Texts;
        for (int id : {51, 52, 53, 54, 55, 56, 57, 59, 63, 64, 65, 66, 67, 69, 70, 71, 72, 76, 79, 105, 451})
            texts[id] = "t" + std::to_string(id);
        for (int id : {58, 62, 75, 77, 78, 108})
            texts[id] = "t" + std::to_string(id) + "({0})";
        (*g.m_TextLocale)[KOREAN].m_Texts = texts;
    }
    platform::LogSink* m_previousSink = nullptr;
};

// GoogleTest builds a new fixture object for each test, so each starts with its own scene and
// empty logs. The default constructor makes no early request; a test that needs one builds its own
// PopupRig(true).
class PopupTest : public ::testing::Test, public PopupRig {};

} // namespace hs::test
