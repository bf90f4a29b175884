/*
 * Gives economy tests a controller whose whole surroundings they own and can inspect. The fixture
 * keeps the store, clock, tables and fakes as members and lends them to the controller by pointer;
 * a test steers it through flags and table rows, then reads the lists and counters the fakes have
 * filled. Create() wires the controller before Awake() and empties the records afterwards, and
 * since the store outlives the controller, calling it again acts as a restart. The language lives
 * in static ScriptTool state, so it is reset before and after each test.
 */
#pragma once
// A BalanceController on an in-memory store with recording fakes for every collaborator
// and small script tables, so economy tests run without a scene or the shipped files.

#include "data/script_tables.hpp"
#include "data/script_tool.hpp"
#include "economy/achievement_controller.hpp"
#include "economy/balance_controller.hpp"
#include "faces/faces.hpp"
#include "faces/google_play_controller_face.hpp"
#include "platform/clock.hpp"
#include "platform/memory_prefs_store.hpp"
#include "platform/random.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace hs::economy_test {

// `moving` works both ways: the controller changes it through SetMoving(), and a test can set it
// directly to choose what IsMoving() answers. There is no scene object behind this player, so
// GetPlayerObject() gives null.
struct FakePlayer : PlayerControllerFace {
    void SetWeapon(int i) override { weapons.push_back(i); }
    bool IsMoving() const override { return moving; }
    void SetMoving(bool b) override { moving = b; }
    void SetWaiting(bool) override {}
    void ResetAnimator() override {}
    engine::SceneObject* GetPlayerObject() override { return nullptr; }
    std::vector<int> weapons;
    bool moving = false;
};

// clearRecords() does not reset this counter, so calls made during Awake() stay in it. Compare it
// with a value read just before the step under test; the same goes for transportIcons,
// screenSaverOff and the potion list's refreshes.
struct FakePets : PetControllerFace {
    void SetPets() override { ++setPets; }
    int setPets = 0;
};

struct FakeBattleUI : BattleUIControllerFace {
    void ShowSellChest(std::uint64_t n) override { sold.push_back(n); }
    void SetTransportIcon() override { ++transportIcons; }
    void ShowHPGauge(platform::Vec3) override {}
    void SetHPGauge(float) override {}
    void HideHPGauge() override {}
    void ShowDamage(std::int64_t, bool, bool) override {}
    void ShowDamage(platform::Vec3, platform::Vec3, const std::string&, bool, bool, bool, bool) override {}
    void ShowSpeechBalloon() override {}
    void HideSpeechBalloon() override {}
    void UpdateSkillIcon() override {}
    void ShowBlackDragonsLairLabels(bool) override {}
    void HideOfflineReward() override {}
    std::vector<std::uint64_t> sold;
    int transportIcons = 0;
};

// Sounds are recorded by their enum number, as in "play 3", so renumbering SOUND changes the
// expected strings. One list for all three calls keeps their order relative to each other.
struct FakeSound : SoundControllerFace {
    void PlaySound(SOUND e) override { calls.push_back("play " + std::to_string(e)); }
    void PlayEventBGM(SOUND e) override { calls.push_back("bgm " + std::to_string(e)); }
    void StopSound(SOUND e) override { calls.push_back("stop " + std::to_string(e)); }
    std::vector<std::string> calls;
};

// The prefix tells the two kinds of log apart in a single ordered list. The names are copied into
// strings because a string_view need not outlive the call.
struct FakeAnalytics : GoogleIGAWorksFace {
    void AddFirstTimeActivityLog(std::string_view e) override { events.push_back("first:" + std::string(e)); }
    void AddActivityLog(std::string_view e) override { events.push_back("activity:" + std::string(e)); }
    std::vector<std::string> events;
};

// Online by default; a test of offline behaviour sets `connected` to false.
struct FakeConnection : ConnectionFace {
    bool IsConnected() const override { return connected; }
    bool connected = true;
};

struct FakeConfiguration : ConfigurationFace {
    void ScreenSaverOff() override { ++screenSaverOff; }
    int screenSaverOff = 0;
};

struct FakeTabList : TabListFace {
    bool IsInitialized() const override { return initialized; }
    // Keeps the flag of each call, so a test can tell a refresh of costs only from a full one as
    // well as count them.
    void RefreshList(bool bCheckCostOnly) override { refreshes.push_back(bCheckCostOnly); }
    bool initialized = true;
    std::vector<bool> refreshes;
};

struct FakeTabMainUI : TabMainUIFace {
    // Only the potion tab has a list. Any other index gives null, so code that reaches for another
    // tab gets no list here.
    TabListFace* GetTabList(int i) override { return i == POTION_TAB ? &potion : nullptr; }
    void OnClickTab1() override {}
    void RefreshPropertyIcon() override {}
    void ResetPropertyIcons() override {}
    void RefreshCurrentTab() override {}
    void HideMenuPanel() override {}
    engine::Camera* GetMainCamera() override { return nullptr; }
    FakeTabList potion;
};

// Records what reaches the game service, by the identifiers of the name table.
struct FakeGateway : GooglePlayControllerFace {
    void UnlockAchievement(const std::string& id) override { unlocked.push_back(id); }
    // The step count is dropped; only the id is kept. Rankings are kept as "board=score", and
    // ShowRanking() leaves no trace.
    void IncreaseAchievement(const std::string& id, int) override { stepped.push_back(id); }
    void ReportRanking(const std::string& board, std::int64_t score) override {
        rankings.push_back(board + "=" + std::to_string(score));
    }
    void ShowRanking(const std::string&) override {}
    // Looks for the exact id anywhere in the list, whatever the order or number of unlocks.
    bool hasUnlocked(std::string_view id) const {
        for (const auto& u : unlocked)
            if (u == id)
                return true;
        return false;
    }
    void clear() {
        unlocked.clear();
        stepped.clear();
        rankings.clear();
    }
    std::vector<std::string> unlocked, stepped, rankings;
};

// Treasure i costs 1000 x (i + 1) and earns 5 x (i + 1) a second; skills cost 3 stones or
// 1 scroll, the lair 10 stones or 2 scrolls; each pet's base price is 50 stones; rank r
// needs 10^(15 - r) gold (rank 14: 10, rank 1: 10^14).
struct Tables {
    PropertyScript property;
    SkillScript skill;
    PetScript pet;
    RankScript rank;

    Tables() {
        property.m_PropertyInfoLocale =
            std::make_unique<std::array<PropertyScript::ScriptLocale, MAX_LANGUAGES>>();
        skill.m_SkillInfoLocale = std::make_unique<std::array<SkillScript::ScriptLocale, MAX_LANGUAGES>>();
        pet.m_PetInfoLocale = std::make_unique<std::array<PetScript::ScriptLocale, MAX_LANGUAGES>>();
        rank.m_RankInfoLocale = std::make_unique<std::array<RankScript::ScriptLocale, MAX_LANGUAGES>>();
        // Every language gets the same numbers, so a test that switches language still sees the
        // same prices and ranks.
        for (int l = 0; l < MAX_LANGUAGES; ++l) {
            auto& p = (*property.m_PropertyInfoLocale)[static_cast<std::size_t>(l)].m_PropertyInfo;
            for (std::size_t i = 0; i < p.size(); ++i) {
                p[i].m_iIndex = static_cast<int>(i);
                p[i].m_lCost = 1000 * (i + 1);
                p[i].m_lAddedPricePerSecond = 5 * (i + 1);
            }
            auto& s = (*skill.m_SkillInfoLocale)[static_cast<std::size_t>(l)].m_SkillInfo;
            for (std::size_t i = 0; i < s.size(); ++i) {
                s[i].m_iIndex = static_cast<int>(i);
                // Row 0 is the lair, which costs more than the skills in the rows after it.
                s[i].m_iCostStone = i == 0 ? 10 : 3;
                s[i].m_iCostScroll = i == 0 ? 2 : 1;
            }
            auto& pe = (*pet.m_PetInfoLocale)[static_cast<std::size_t>(l)].m_PetInfo;
            for (std::size_t i = 0; i < pe.size(); ++i) {
                pe[i].m_iIndex = static_cast<int>(i);
                pe[i].m_iCostStone = 50;
            }
            auto& r = (*rank.m_RankInfoLocale)[static_cast<std::size_t>(l)].m_RankInfo;
            std::uint64_t gold = 10;
            // Runs from the last rank to the first, multiplying by 10 each time: rank 14 gets 10,
            // rank 13 gets 100, rank 1 gets 10^14. The index is unsigned, so the test comes before
            // the decrement; a plain `i >= 0` would never end.
            for (std::size_t i = r.size(); i-- > 0;) {
                r[i].m_iRank = static_cast<int>(i) + 1;
                r[i].m_lGold = gold;
                gold *= 10;
            }
        }
    }
};

// The same strings on every call, so a controller made by a second Create() gets the keys its
// predecessor used on the store.
inline std::vector<std::string> testStoreKeys() {
    return {"k1aaaaaa", "k2bbbbbb", "k3cccccc", "k4dddddd", "k5eeeeee"};
}

// The controller is built, wired and created (Awake) by the constructor; Start() is left
// to the test. The language starts as English, chosen automatically.
class BalanceFixture : public ::testing::Test {
protected:
    // The order matters: the language and the gateway have to be in place before Create() runs
    // Awake(). The gateway is assigned directly, so no finder is needed.
    BalanceFixture() {
        ScriptTool::ResetForTesting();
        ScriptTool::m_iLanguage = ENGLISH;
        achievements.m_GooglePlayController = &gateway;
        Create();
    }
    ~BalanceFixture() override { ScriptTool::ResetForTesting(); }

    BalanceServices services() { return {&store, &clock, &random, testStoreKeys()}; }

    // Plain pointers to fixture members; the controller owns none of them. A new collaborator
    // needs a member here and a line in this function, or the controller is not given it.
    BalanceCollaborators collaborators() {
        BalanceCollaborators c;
        c.player = &player;
        c.pets = &pets;
        c.propertyScript = &tables.property;
        c.skillScript = &tables.skill;
        c.petScript = &tables.pet;
        c.rankScript = &tables.rank;
        c.battleUI = &battleUI;
        c.configuration = &configuration;
        c.sound = &sound;
        c.analytics = &analytics;
        c.achievements = &achievements;
        c.connection = &connection;
        c.mainTab = &mainTab;
        return c;
    }

    // A new controller over the same store (a restart of the game).
    void Create() {
        // On a restart the new controller is constructed first, then the assignment destroys the
        // old one, and only then does Awake() run.
        bc = std::make_unique<BalanceController>(services());
        bc->SetCollaborators(collaborators());
        bc->Awake();
        // Removes what Awake() wrote and reported, so a test starts with empty lists.
        clearRecords();
    }

    void clearRecords() {
        store.ClearWriteLog();
        gateway.clear();
        analytics.events.clear();
        sound.calls.clear();
        battleUI.sold.clear();
        player.weapons.clear();
    }

    // Refers into the current controller; a reference kept across Create() dangles, so call this
    // again after a restart.
    GameSaveData& data() { return bc->data; }

    platform::MemoryPrefsStore store;
    platform::ManualClock clock{637'000'000'000'000'000};
    platform::Random random{7};
    Tables tables;
    FakePlayer player;
    FakePets pets;
    FakeBattleUI battleUI;
    FakeSound sound;
    FakeAnalytics analytics;
    FakeConnection connection;
    FakeConfiguration configuration;
    FakeTabMainUI mainTab;
    FakeGateway gateway;
    AchievementController achievements;
    // Declared last so that it is destroyed first, while the store, tables and fakes it points to
    // still exist.
    std::unique_ptr<BalanceController> bc;
};

} // namespace hs::economy_test
