#pragma once
// The real economy for tests: a BalanceController on an in-memory store, a manual clock and
// a seeded random source, with small script tables of our own and a recording fake for
// every collaborator. Without a scene (EconomyRig, or EconomyTest as a gtest fixture) or in
// one (addTestEconomy).

#include "data/script_tables.hpp"
#include "data/script_tool.hpp"
#include "economy/achievement_controller.hpp"
#include "economy/balance_controller.hpp"
#include "engine/scene.hpp"
#include "engine/services.hpp"
#include "faces/scene_names.hpp"
#include "platform/clock.hpp"
#include "platform/log.hpp"
#include "platform/memory_prefs_store.hpp"
#include "platform/random.hpp"
#include "support/recording_fakes.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace hs::test {

// A moment in 2023, in ticks from the start of year 1: where the rig's clock starts.
inline constexpr std::int64_t kSomeDayTicks = 638'100'000'000'000'000;

// The store's five integrity keys in every test economy.
inline std::vector<std::string> testStoreKeys() {
    return {"k1aaaaaa", "k2bbbbbb", "k3cccccc", "k4dddddd", "k5eeeeee"};
}

// Tower gold after each deposit from level 0: 96000, 480000, 1344000, ...
inline std::uint64_t towerGoldAtLevel(int iLevel) {
    std::uint64_t total = 0;
    for (int i = 1; i <= iLevel; ++i)
        total += static_cast<std::uint64_t>(BalanceController::GetTowerCostUnit(
                     BalanceController::GetTowerHeightCm(i) - BalanceController::GetTowerHeightCm(i - 1))) *
                 BalanceController::TOWER_GOLD_PER_COST_UNIT;
    return total;
}

// The unlock lines the name table gives for these achievements, in order.
inline std::vector<std::string> unlockLines(std::initializer_list<AchievementController::ACHIEVEMENT> list) {
    std::vector<std::string> lines;
    for (auto e : list)
        lines.push_back("unlock " + std::string(AchievementController::AchievementNameId(e)));
    return lines;
}

// Loaded: treasure i costs 1000 x (i + 1) and earns 5 x (i + 1) a second; skills cost 3
// stones or 1 scroll, the lair 10 stones or 2 scrolls; each pet's base price is 50 stones;
// rank r needs 10^(15 - r) gold (rank 14: 10, rank 1: 10^14). Not loaded: the tables exist
// but hold no rows, as in a game whose data has not been read yet.
struct SmallTables {
    PropertyScript property;
    SkillScript skill;
    PetScript pet;
    RankScript rank;

    explicit SmallTables(bool loaded = true) {
        if (!loaded)
            return;
        property.m_PropertyInfoLocale =
            std::make_unique<std::array<PropertyScript::ScriptLocale, MAX_LANGUAGES>>();
        skill.m_SkillInfoLocale = std::make_unique<std::array<SkillScript::ScriptLocale, MAX_LANGUAGES>>();
        pet.m_PetInfoLocale = std::make_unique<std::array<PetScript::ScriptLocale, MAX_LANGUAGES>>();
        rank.m_RankInfoLocale = std::make_unique<std::array<RankScript::ScriptLocale, MAX_LANGUAGES>>();
        for (int l = 0; l < MAX_LANGUAGES; ++l) {
            const auto language = static_cast<std::size_t>(l);
            auto& p = (*property.m_PropertyInfoLocale)[language].m_PropertyInfo;
            for (std::size_t i = 0; i < p.size(); ++i) {
                p[i].m_iIndex = static_cast<int>(i);
                p[i].m_lCost = 1000 * (i + 1);
                p[i].m_lAddedPricePerSecond = 5 * (i + 1);
            }
            auto& s = (*skill.m_SkillInfoLocale)[language].m_SkillInfo;
            for (std::size_t i = 0; i < s.size(); ++i) {
                s[i].m_iIndex = static_cast<int>(i);
                s[i].m_iCostStone = i == 0 ? 10 : 3;
                s[i].m_iCostScroll = i == 0 ? 2 : 1;
            }
            auto& pe = (*pet.m_PetInfoLocale)[language].m_PetInfo;
            for (std::size_t i = 0; i < pe.size(); ++i) {
                pe[i].m_iIndex = static_cast<int>(i);
                pe[i].m_iCostStone = 50;
            }
            auto& r = (*rank.m_RankInfoLocale)[language].m_RankInfo;
            std::uint64_t gold = 10;
            for (std::size_t i = r.size(); i-- > 0;) {
                r[i].m_iRank = static_cast<int>(i) + 1;
                r[i].m_lGold = gold;
                gold *= 10;
            }
        }
    }

    // Replaces the rank rows by the tower's ladder: rank r needs the tower gold of level
    // 15 - r, so each deposit from level 0 climbs one rank.
    void loadTowerRanks() {
        rank.m_RankInfoLocale = std::make_unique<std::array<RankScript::ScriptLocale, MAX_LANGUAGES>>();
        for (auto& locale : *rank.m_RankInfoLocale)
            for (int r = 1; r <= RankScript::MAX_RANKS; ++r) {
                RankInfo& row = locale.m_RankInfo[static_cast<std::size_t>(r - 1)];
                row.m_iRank = r;
                row.m_lGold = towerGoldAtLevel(15 - r);
            }
    }
    void setRankGold(int iRank, std::uint64_t lGold) {
        for (auto& locale : *rank.m_RankInfoLocale)
            locale.m_RankInfo[static_cast<std::size_t>(iRank - 1)].m_lGold = lGold;
    }
};

// The real economy under "BalanceController" in a test scene, on the headless services'
// store, clock and random source, with the test store keys. Its collaborators are found by
// name at set-up: register fakes under their names, or call AddStandIns.
inline BalanceController& addTestEconomy(engine::Scene& scene, engine::HeadlessServices& services) {
    return scene.createObject(names::kBalance)
        .addComponent<BalanceController>(
            BalanceServices{&services.prefs, &services.clock, &services.random, testStoreKeys()});
}

struct EconomyRigOptions {
    // The store of an earlier rig: the game in it is loaded, as after a restart of the app
    // (with a fresh clock and fresh fakes). None: an empty store and a new game.
    std::shared_ptr<platform::MemoryPrefsStore> store = nullptr;
    // false: the script tables hold no rows while the controller is created.
    bool tablesLoaded = true;
};

// The controller is built, handed every collaborator and created (Awake) by the
// constructor; Start() is left to the test. Disconnected, the hero standing, English
// chosen automatically, logs below warnings dropped while the rig lives.
class EconomyRig {
public:
    EconomyRig() : EconomyRig(EconomyRigOptions{}) {}
    explicit EconomyRig(EconomyRigOptions options)
        : sharedStore(options.store ? std::move(options.store)
                                    : std::make_shared<platform::MemoryPrefsStore>()),
          store(*sharedStore), tables(options.tablesLoaded) {
        platform::log::setMinLevel(platform::LogLevel::Warning);
        ScriptTool::ResetForTesting();
        ScriptTool::m_iLanguage = ENGLISH;
        achievements.SetGooglePlayControllerFinder([this] { return &service; });
        restart();
    }
    EconomyRig(const EconomyRig&) = delete;
    EconomyRig& operator=(const EconomyRig&) = delete;
    ~EconomyRig() {
        ScriptTool::ResetForTesting();
        platform::log::setMinLevel(platform::LogLevel::Info);
    }

    BalanceServices services() { return {&store, &clock, &random, testStoreKeys()}; }

    BalanceCollaborators collaborators() {
        BalanceCollaborators c;
        c.player = &hero;
        c.pets = &pets;
        c.propertyScript = &tables.property;
        c.skillScript = &tables.skill;
        c.petScript = &tables.pet;
        c.rankScript = &tables.rank;
        c.battleUI = &hud;
        c.configuration = &configuration;
        c.sound = &sound;
        c.analytics = &analytics;
        c.achievements = &achievements;
        c.connection = &connection;
        c.mainTab = &tabs;
        return c;
    }

    // A new controller over the same store, clock and fakes (a restart of the game); the
    // records start empty.
    void restart() {
        bc = std::make_unique<BalanceController>(services());
        bc->SetCollaborators(collaborators());
        bc->Awake();
        clearRecords();
    }

    void clearRecords() {
        store.ClearWriteLog();
        service.calls.clear();
        analytics.events.clear();
        sound.clear();
        hud.sold.clear();
        hero.weapons.clear();
    }

    BalanceController& balance() { return *bc; }
    GameSaveData& data() { return bc->data; }

    std::shared_ptr<platform::MemoryPrefsStore> sharedStore;
    platform::MemoryPrefsStore& store;
    platform::ManualClock clock{kSomeDayTicks};
    platform::Random random{7};
    SmallTables tables;
    FakeHero hero;
    FakePets pets;
    FakeHud hud;
    RecordingSound sound;
    RecordingAnalytics analytics;
    FakeConnection connection;
    FakeConfiguration configuration;
    FakeTabs tabs;
    RecordingGameService service;
    AchievementController achievements;
    std::unique_ptr<BalanceController> bc;
};

// The rig as a gtest fixture: its members are the test's own.
class EconomyTest : public ::testing::Test, public EconomyRig {};

} // namespace hs::test
