#pragma once
// A BalanceController on an in-memory store and a manual clock, with recording fakes for
// the game service, analytics, connectivity, screen saver and potion list. Used by the
// play clock, achievement and tower tests.

#include "data/script_tables.hpp"
#include "data/script_tool.hpp"
#include "economy/achievement_controller.hpp"
#include "economy/balance_controller.hpp"
#include "faces/faces.hpp"
#include "faces/google_play_controller_face.hpp"
#include "platform/clock.hpp"
#include "platform/log.hpp"
#include "platform/memory_prefs_store.hpp"
#include "platform/random.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace hs::test {

// Keeps every call as a line: "unlock <id>", "step <id> <n>", "rank <board> <score>",
// "show <board>".
class RecordingGameService : public GooglePlayControllerFace {
public:
    void UnlockAchievement(const std::string& id) override { calls.push_back("unlock " + id); }
    void IncreaseAchievement(const std::string& id, int steps) override {
        calls.push_back("step " + id + " " + std::to_string(steps));
    }
    void ReportRanking(const std::string& board, std::int64_t score) override {
        calls.push_back("rank " + board + " " + std::to_string(score));
    }
    void ShowRanking(const std::string& board) override { calls.push_back("show " + board); }

    std::vector<std::string> calls;
};

// The unlock lines the name table gives for these achievements, in order.
inline std::vector<std::string> unlockLines(std::initializer_list<AchievementController::ACHIEVEMENT> list) {
    std::vector<std::string> lines;
    for (auto e : list)
        lines.push_back("unlock " + std::string(AchievementController::AchievementNameId(e)));
    return lines;
}

class FakeConnection : public ConnectionFace {
public:
    bool IsConnected() const override { return connected; }
    bool connected = false;
};

class FakeConfiguration : public ConfigurationFace {
public:
    void ScreenSaverOff() override { ++screenSaverOffCalls; }
    int screenSaverOffCalls = 0;
};

class RecordingAnalytics : public GoogleIGAWorksFace {
public:
    void AddFirstTimeActivityLog(std::string_view e) override { events.push_back("first " + std::string(e)); }
    void AddActivityLog(std::string_view e) override { events.push_back("activity " + std::string(e)); }
    std::vector<std::string> events;
};

class FakeTabList : public TabListFace {
public:
    bool IsInitialized() const override { return initialized; }
    void RefreshList(bool) override { ++refreshes; }
    bool initialized = true;
    int refreshes = 0;
};

class FakeMainTab : public TabMainUIFace {
public:
    TabListFace* GetTabList(int iTabIndex) override { return iTabIndex == POTION_TAB ? &potions : nullptr; }
    void OnClickTab1() override {}
    void RefreshPropertyIcon() override {}
    void ResetPropertyIcons() override {}
    void RefreshCurrentTab() override {}
    void HideMenuPanel() override {}
    engine::Camera* GetMainCamera() override { return nullptr; }
    FakeTabList potions;
};

// A moment in 2023, in ticks from the start of year 1.
inline constexpr std::int64_t kSomeDayTicks = 638'100'000'000'000'000;

// Tower gold after each deposit from level 0: 96000, 480000, 1344000, ...
inline std::uint64_t towerGoldAtLevel(int iLevel) {
    std::uint64_t total = 0;
    for (int i = 1; i <= iLevel; ++i)
        total += static_cast<std::uint64_t>(BalanceController::GetTowerCostUnit(
                     BalanceController::GetTowerHeightCm(i) - BalanceController::GetTowerHeightCm(i - 1))) *
                 96000;
    return total;
}

class BalanceRig {
public:
    // A new game on an empty store (or the game already in `sharedStore`).
    explicit BalanceRig(std::shared_ptr<platform::MemoryPrefsStore> sharedStore = nullptr)
        : store(sharedStore ? std::move(sharedStore) : std::make_shared<platform::MemoryPrefsStore>()),
          balance(BalanceServices{
              store.get(), &clock, &random, {"k1aaaaaa", "k2aaaaaa", "k3aaaaaa", "k4aaaaaa", "k5aaaaaa"}}) {
        // The controller's start-up lines say nothing these tests look at.
        platform::log::setMinLevel(platform::LogLevel::Warning);
        ScriptTool::ResetForTesting();
        ScriptTool::m_iLanguage = ENGLISH;
        achievements.SetGooglePlayControllerFinder([this] { return &service; });
        BalanceCollaborators c;
        c.rankScript = &ranks;
        c.configuration = &configuration;
        c.analytics = &analytics;
        c.achievements = &achievements;
        c.connection = &connection;
        c.mainTab = &mainTab;
        balance.SetCollaborators(c);
        balance.Awake();
        ScriptTool::m_iLanguage = ENGLISH;
    }
    ~BalanceRig() {
        ScriptTool::ResetForTesting();
        platform::log::setMinLevel(platform::LogLevel::Info);
    }

    // Rank r needs the tower gold of level 15 - r, so each deposit from level 0 climbs one rank.
    void loadRankTable() {
        ranks.m_RankInfoLocale = std::make_unique<std::array<RankScript::ScriptLocale, MAX_LANGUAGES>>();
        for (auto& locale : *ranks.m_RankInfoLocale)
            for (int r = 1; r <= RankScript::MAX_RANKS; ++r) {
                RankInfo& row = locale.m_RankInfo[static_cast<std::size_t>(r - 1)];
                row.m_iRank = r;
                row.m_lGold = towerGoldAtLevel(15 - r);
            }
    }
    void setRankGold(int iRank, std::uint64_t lGold) {
        for (auto& locale : *ranks.m_RankInfoLocale)
            locale.m_RankInfo[static_cast<std::size_t>(iRank - 1)].m_lGold = lGold;
    }

    platform::ManualClock clock{kSomeDayTicks};
    platform::Random random{7};
    std::shared_ptr<platform::MemoryPrefsStore> store;
    RecordingGameService service;
    AchievementController achievements;
    FakeConnection connection;
    FakeConfiguration configuration;
    RecordingAnalytics analytics;
    FakeMainTab mainTab;
    RankScript ranks;
    BalanceController balance;
};

} // namespace hs::test
