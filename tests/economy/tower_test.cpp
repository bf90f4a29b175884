// Tower economics: heights, prices, the gold in the tower, the rank, reward ranges and
// odds, the draws, and the dive cool-time.

#include "engine/console_registry.hpp"
#include "support/economy_rig.hpp"

#include <functional>
#include <gtest/gtest.h>

namespace hs {
namespace {

using test::EconomyRig;
using test::towerGoldAtLevel;
using ACH = AchievementController;
using BC = BalanceController;

// The tower view reads the rank table after the economy is created, so these games start
// with no table rows: a deposit moves no rank until a test loads the tower's ladder.
const test::EconomyRigOptions kTablesNotLoaded{.tablesLoaded = false};

// Heights are whole centimetres, and levels of zero or below have none. The tests below use the
// small ones again: level 1 is 1 cm and level 2 is 7 cm. The largest, 1055981695, is still within
// a 32-bit int.
TEST(TowerHeight, MatchesTheKnownLevels) {
    const struct {
        int level;
        int cm;
    } cases[] = {{-3, 0}, {0, 0},    {1, 1},       {2, 7},           {3, 19},           {4, 39},
                 {5, 66}, {10, 351}, {100, 88334}, {1000, 22188518}, {5000, 1055981695}};
    for (const auto& c : cases)
        EXPECT_EQ(BC::GetTowerHeightCm(c.level), c.cm) << "level " << c.level;
    // The engine's float power is the double power rounded once; powf gives 328305779 here.
    EXPECT_EQ(BC::GetTowerHeightCm(3073), 328305756);
}

// Level, deposit, withdrawal, current gold range, current chest range.
struct TowerLevelCase {
    int level;
    std::uint64_t up, down, goldMin, goldMax, chestMin, chestMax;
};

// GoogleTest finds this overload through the namespace of the type and prints a failing case as
// its level. Without it the struct would appear as raw bytes.
void PrintTo(const TowerLevelCase& c, std::ostream* os) {
    *os << "level " << c.level;
}

class TowerLevelTable : public ::testing::TestWithParam<TowerLevelCase> {};

TEST_P(TowerLevelTable, PricesAndRewardRanges) {
    const TowerLevelCase& c = GetParam();
    EconomyRig rig(kTablesNotLoaded);
    BC& b = rig.balance();
    b.data.m_iTowerLevel = c.level;
    // Writing the level by hand skips the update that a deposit makes, so the height differences
    // have to be recalculated before prices and ranges are read.
    b.CalcTowerHeightDiff();
    EXPECT_EQ(b.GetCurrentTowerUpCost(), c.up);
    EXPECT_EQ(b.GetCurrentTowerDownCost(), c.down);
    // Starting at 1 lets the zero chest range of level 0 prove that both outputs are really
    // written.
    std::uint64_t min = 1, max = 1;
    b.GetTowerRewardCurrentGold(min, max);
    EXPECT_EQ(min, c.goldMin);
    EXPECT_EQ(max, c.goldMax);
    b.GetTowerRewardCurrentChest(min, max);
    EXPECT_EQ(min, c.chestMin);
    EXPECT_EQ(max, c.chestMax);
}

// A withdrawal returns what the deposit one level below cost: level 2 gives back the 384000
// charged at level 1. In the rows above level 0 the gold range is 2 to 3 percent of the
// withdrawal, so 96000 gives 1920 to 2880, and the chest range starts where the gold range ends.
// Level 0 has 40 to 60 gold and no chests.
INSTANTIATE_TEST_SUITE_P(
    Levels, TowerLevelTable,
    ::testing::Values(TowerLevelCase{0, 96000, 0, 40, 60, 0, 0},
                      TowerLevelCase{1, 384000, 96000, 1920, 2880, 2880, 4320},
                      TowerLevelCase{2, 864000, 384000, 7680, 11520, 11520, 17280},
                      TowerLevelCase{3, 1344000, 864000, 17280, 25920, 25920, 38880},
                      TowerLevelCase{10, 6240000, 5376000, 107520, 161280, 161280, 241920},
                      // The range is taken in float: 10 573 200 x 1.2f rounds up to
                      // 12 687 841 (a double product gives 12 687 840).
                      TowerLevelCase{161, 284352000, 281952000, 5639040, 8458560, 8458560, 12687841}));

TEST(TowerRewards, NextRangesAreThoseOfTheNextLevel) {
    EconomyRig rig(kTablesNotLoaded);
    BC& b = rig.balance();
    std::uint64_t min = 0, max = 0;
    b.GetTowerRewardNextGold(min, max); // level 0 has no fixed case here
    EXPECT_EQ(min, 1920u);
    EXPECT_EQ(max, 2880u);
    b.GetTowerRewardNextChest(min, max);
    EXPECT_EQ(min, 2880u);
    EXPECT_EQ(max, 4320u);

    // The expected range is the controller's own current range one level up. That way the check
    // also covers levels such as 777, for which the table above has no figures.
    for (int level : {1, 2, 9, 777}) {
        b.data.m_iTowerLevel = level;
        b.CalcTowerHeightDiff();
        std::uint64_t nextMin = 0, nextMax = 0, curMin = 0, curMax = 0;
        b.GetTowerRewardNextChest(nextMin, nextMax);
        b.data.m_iTowerLevel = level + 1;
        b.CalcTowerHeightDiff();
        b.GetTowerRewardCurrentChest(curMin, curMax);
        EXPECT_EQ(nextMin, curMin) << level;
        EXPECT_EQ(nextMax, curMax) << level;
    }
}

TEST(TowerMoney, TotalIsWhatAllDepositsTookAndWithdrawalsGiveItBack) {
    EconomyRig rig(kTablesNotLoaded);
    BC& b = rig.balance();
    b.data.m_iTowerLevel = BC::MAX_TOWERLEVEL;
    b.CalcTowerHeightDiff();
    // No deposit was made in this test, so the total has to be derived from the level.
    b.CalcTotalTowerMoney();
    EXPECT_EQ(b.m_lTotalTowerMoney, 72'410'171'328'000ULL);

    // Walking down from the top returns exactly the total, level by level.
    b.data.m_lMoney = 0;
    for (int i = 0; i < 60; ++i)
        ASSERT_TRUE(b.TowerGoldWithdraw());
    // Each withdrawal moves gold from the tower to the player, so after 60 levels the player's
    // gold and the total still in the tower must add up to the starting figure.
    EXPECT_EQ(b.data.m_lMoney, 72'410'171'328'000ULL - b.m_lTotalTowerMoney);
}

TEST(TowerDeposit, FirstDepositAndWithdrawal) {
    EconomyRig rig(kTablesNotLoaded);
    BC& b = rig.balance();
    // The price plus 5, so that the remainder shows exactly the price was taken.
    b.data.m_lMoney = 96000 + 5;
    // Creating the rig has already flushed the store, so the test can only look for a rise from
    // this count.
    const int flushes = rig.store.FlushCount();

    ASSERT_TRUE(b.TowerGoldDeposit());
    EXPECT_EQ(b.data.m_lMoney, 5u);
    EXPECT_EQ(b.data.m_iTowerLevel, 1);
    EXPECT_EQ(b.GetCurrentTowerHeightCm(), 1);
    EXPECT_EQ(b.m_lTotalTowerMoney, 96000u);
    // The differences are taken between neighbouring heights. Level 1 stands at 1 cm, so going up
    // adds 7 - 1 = 6 and going down removes 1 - 0 = 1.
    EXPECT_EQ(b.m_iHeightDiffUp, 6);
    EXPECT_EQ(b.m_iHeightDiffDown, 1);
    EXPECT_GT(rig.store.FlushCount(), flushes);
    EXPECT_EQ(rig.service.calls, (std::vector<std::string>{"unlock achievement_first_hoardspire",
                                                           "rank leaderboard_hoardspire_rank 1"}));
    EXPECT_EQ(rig.analytics.events,
              (std::vector<std::string>{"first upgrade_tower", "activity upgrade_tower_1"}));

    // The withdrawal pays back the full 96000 without a fee, so deposit and withdrawal cancel out
    // and the 5 gold become 96005 again.
    ASSERT_TRUE(b.TowerGoldWithdraw());
    EXPECT_EQ(b.data.m_lMoney, 96005u);
    EXPECT_EQ(b.data.m_iTowerLevel, 0);
    EXPECT_EQ(b.m_lTotalTowerMoney, 0u);
    EXPECT_EQ(b.m_iHeightDiffUpForCalcCost, 1);
    EXPECT_EQ(b.m_iHeightDiffDownForCalcCost, 0);
}

TEST(TowerDeposit, SecondDepositReportsItsHeightAndNoFirstUnlock) {
    EconomyRig rig(kTablesNotLoaded);
    BC& b = rig.balance();
    b.data.m_lMoney = 96000 + 384000;
    ASSERT_TRUE(b.TowerGoldDeposit());
    // Drops what the first deposit reported, so that the lists below belong to the second one.
    rig.service.calls.clear();
    rig.analytics.events.clear();
    ASSERT_TRUE(b.TowerGoldDeposit());
    EXPECT_EQ(b.data.m_lMoney, 0u);
    // The leaderboard gets the height in centimetres, 7 at level 2, and not the level. After the
    // first deposit both are 1, so that test cannot tell them apart.
    EXPECT_EQ(rig.service.calls, (std::vector<std::string>{"rank leaderboard_hoardspire_rank 7"}));
    // Both analytics lines come again with this deposit, unlike the achievement, which was
    // unlocked by the first one.
    EXPECT_EQ(rig.analytics.events,
              (std::vector<std::string>{"first upgrade_tower", "activity upgrade_tower_7"}));
}

TEST(TowerDeposit, WithdrawalIsCutAtMaxMoney) {
    EconomyRig rig(kTablesNotLoaded);
    BC& b = rig.balance();
    b.data.m_iTowerLevel = 10;
    b.CalcTowerHeightDiff();
    b.data.m_lMoney = BC::MAX_MONEY - 10;
    // At level 10 this pays 5376000 while only 10 gold fit. The withdrawal still succeeds and
    // costs a level, and the gold above the limit is lost.
    ASSERT_TRUE(b.TowerGoldWithdraw());
    EXPECT_EQ(b.data.m_lMoney, BC::MAX_MONEY);
    EXPECT_EQ(b.data.m_iTowerLevel, 9);
}

// Refused operations change nothing, save nothing and report nothing.
TEST(TowerRefusals, LeaveStateUnchanged) {
    // Each case pairs a setup that fails exactly one condition with the operation that must then
    // return false.
    const struct {
        const char* name;
        std::function<void(BC&)> setup;
        std::function<bool(BC&)> op;
    } cases[] = {
        {"deposit one gold short", [](BC& b) { b.data.m_lMoney = 95999; },
         [](BC& b) { return b.TowerGoldDeposit(); }},
        {"deposit at the top",
         [](BC& b) {
             b.data.m_iTowerLevel = BC::MAX_TOWERLEVEL;
             b.CalcTowerHeightDiff();
             // Plenty of gold rules out the price as the reason, so the refusal can only come from
             // the level limit.
             b.data.m_lMoney = BC::MAX_MONEY;
         },
         [](BC& b) { return b.TowerGoldDeposit(); }},
        {"withdraw at level 0", [](BC&) {}, [](BC& b) { return b.TowerGoldWithdraw(); }},
        {"reset with 4 stones",
         [](BC& b) {
             // One stone below the price of five. The running cool-time set next gives the reset
             // something to clear, so a wrongly accepted one would show.
             b.data.m_iStones = 4;
             b.data.m_fTowerCooltime = 300.0f;
         },
         [](BC& b) { return b.TowerDivingReset(); }},
    };
    for (const auto& c : cases) {
        // A new rig for each case keeps one setup from reaching the next case, and its service and
        // analytics logs are expected to be empty.
        EconomyRig rig(kTablesNotLoaded);
        BC& b = rig.balance();
        c.setup(b);
        // Taken after the setup, so that a difference found later can only come from the
        // operation.
        const GameSaveData before = b.data;
        const std::uint64_t towerMoney = b.m_lTotalTowerMoney;
        const int flushes = rig.store.FlushCount();
        EXPECT_FALSE(c.op(b)) << c.name;
        EXPECT_EQ(b.data, before) << c.name;
        EXPECT_EQ(b.m_lTotalTowerMoney, towerMoney) << c.name;
        EXPECT_EQ(rig.store.FlushCount(), flushes) << c.name;
        EXPECT_TRUE(rig.service.calls.empty()) << c.name;
        EXPECT_TRUE(rig.analytics.events.empty()) << c.name;
    }
}

TEST(TowerRank, CrossingOneThresholdWhileUnrankedGivesRank14AndTowerRanker) {
    EconomyRig rig(kTablesNotLoaded);
    rig.tables.loadTowerRanks();
    BC& b = rig.balance();
    b.data.m_lMoney = 96000;
    ASSERT_TRUE(b.TowerGoldDeposit());
    // Ranks count downwards as the gold grows. With this ladder level 1 earns 14, level 3 earns 12
    // and level 14 earns 1.
    EXPECT_EQ(b.m_iTowerRank, 14);
    // The list is compared in order: the rank is settled first, then come the first deposit's
    // achievement and the height report.
    EXPECT_EQ(rig.service.calls, (std::vector<std::string>{"unlock achievement_tower_ranker",
                                                           "unlock achievement_first_hoardspire",
                                                           "rank leaderboard_hoardspire_rank 1"}));
}

TEST(TowerRank, SkippingARankUnlocksNothing) {
    EconomyRig rig(kTablesNotLoaded);
    rig.tables.loadTowerRanks();
    rig.tables.setRankGold(13, 96000); // rows 13 and 12 both crossed by the first deposit
    BC& b = rig.balance();
    b.data.m_lMoney = 96000;
    ASSERT_TRUE(b.TowerGoldDeposit());
    EXPECT_EQ(b.m_iTowerRank, 13);
    // The rank goes from unranked straight to 13. The ranker achievement comes with a move of a
    // single rank, so it is missing here although a better rank was reached than in the test
    // above.
    EXPECT_EQ(rig.service.calls, (std::vector<std::string>{"unlock achievement_first_hoardspire",
                                                           "rank leaderboard_hoardspire_rank 1"}));
}

TEST(TowerRank, StaysAfterWithdrawalUntilRebuilt) {
    EconomyRig rig(kTablesNotLoaded);
    rig.tables.loadTowerRanks();
    BC& b = rig.balance();
    b.data.m_lMoney = towerGoldAtLevel(3);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(b.TowerGoldDeposit());
    EXPECT_EQ(b.m_iTowerRank, 12);
    ASSERT_TRUE(b.TowerGoldWithdraw());
    ASSERT_TRUE(b.TowerGoldWithdraw());
    // Two withdrawals leave the tower at level 1, but they do not take the rank back.
    EXPECT_EQ(b.m_iTowerRank, 12);
    // A cloud load (as a restart) ranks from scratch on the gold now in the tower.
    b.GameLoadResetPlayData();
    EXPECT_EQ(b.m_iTowerRank, 14);
}

TEST(TowerRank, AfterARestartReflectsTheLowerGold) {
    // Both rigs share this store. It outlives the first one, which is destroyed at the end of its
    // block, and so carries the record over the restart.
    auto store = std::make_shared<platform::MemoryPrefsStore>();
    {
        EconomyRig rig({.store = store, .tablesLoaded = false});
        rig.tables.loadTowerRanks();
        rig.balance().data.m_lMoney = towerGoldAtLevel(3);
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(rig.balance().TowerGoldDeposit());
        ASSERT_TRUE(rig.balance().TowerGoldWithdraw());
        ASSERT_TRUE(rig.balance().TowerGoldWithdraw());
        EXPECT_EQ(rig.balance().m_iTowerRank, 12);
    }
    // The tables load after the controller's creation; the tower view then asks for the rank.
    EconomyRig next({.store = store, .tablesLoaded = false});
    // The record already holds a tower level, but without table rows there is nothing to rank it
    // against.
    EXPECT_EQ(next.balance().m_iTowerRank, BC::TOWER_UNRANKED);
    next.tables.loadTowerRanks();
    next.balance().CalcTowerRanking();
    // Level 1 is what remains after the withdrawals. The 12 reached earlier does not return,
    // because the rank is worked out from the gold.
    EXPECT_EQ(next.balance().m_iTowerRank, 14);
}

TEST(TowerRank, ReachingRankOneChecksTheArtCollection) {
    EconomyRig rig(kTablesNotLoaded);
    rig.tables.loadTowerRanks();
    BC& b = rig.balance();
    // Together with the transport set next, this completes the collection except for the first
    // rank, so the deposit below supplies the last missing part.
    b.data.m_ulTreasures.fill(1);
    b.data.m_iTransportLevel[8] = 1;
    b.data.m_iTowerLevel = 13;
    b.CalcTowerHeightDiff();
    b.CalcTotalTowerMoney();
    // Guards the starting point: the deposit must be the step from rank 2 to rank 1, or the
    // unlocks below would not be tested.
    ASSERT_EQ(b.m_iTowerRank, 2);
    b.data.m_lMoney = b.GetCurrentTowerUpCost();
    // Removes anything reported while the hand-set level was being ranked.
    rig.service.calls.clear();
    ASSERT_TRUE(b.TowerGoldDeposit());
    EXPECT_EQ(b.m_iTowerRank, 1);
    EXPECT_EQ(rig.service.calls,
              (std::vector<std::string>{
                  "unlock achievement_world_best_richman", "unlock achievement_arts_collector",
                  "rank leaderboard_hoardspire_rank " + std::to_string(BC::GetTowerHeightCm(14))}));
}

TEST(TowerRank, WithoutARankTableNothingMoves) {
    EconomyRig rig(kTablesNotLoaded); // rank table never set up
    BC& b = rig.balance();
    // Level 100 is far beyond level 14, which earns the first rank on the loaded ladder. Staying
    // unranked is therefore due to the missing rows and not to too little gold.
    b.data.m_iTowerLevel = 100;
    b.CalcTotalTowerMoney();
    EXPECT_EQ(b.m_iTowerRank, BC::TOWER_UNRANKED);
    // Goes one step further than empty rows: with no table object at all, the call must return and
    // leave the rank alone.
    b.m_RankScript = nullptr;
    b.CalcTowerRanking();
    EXPECT_EQ(b.m_iTowerRank, BC::TOWER_UNRANKED);
}

TEST(TowerRates, ScrollAndStoneOddsGrowWithTheLevel) {
    // The scroll odds start at 0.05 and rise by 0.03125 for each tenfold level, so level 100 has
    // 0.05 + 2 x 0.03125 = 0.1125. The stone odds are twice that. Level 0 and below have no odds.
    const struct {
        int level;
        float scroll, stone;
    } cases[] = {{0, 0.0f, 0.0f},           {-1, 0.0f, 0.0f},       {1, 0.05f, 0.1f},
                 {10, 0.08125f, 0.1625f},   {100, 0.1125f, 0.225f}, {1000, 0.14375f, 0.2875f},
                 {5000, 0.16560f, 0.33120f}};
    for (const auto& c : cases) {
        // The figures for level 5000 are rounded to five places, so the comparison needs a
        // tolerance.
        EXPECT_NEAR(BC::GetTowerRateScroll(c.level), c.scroll, 5e-5f) << c.level;
        EXPECT_NEAR(BC::GetTowerRateStone(c.level), c.stone, 5e-5f) << c.level;
    }
}

TEST(TowerRates, RewardKindOfADraw) {
    // The draw is laid over the odds in the order scroll, stone, chest. At level 1 a scroll takes
    // draws below 0.05, a stone those up to 0.15, and a chest the rest, with 0.15 itself already a
    // chest. At level 1000 the stone part ends at 0.14375 + 0.2875 = 0.43125, so 0.43 is still a
    // stone.
    const struct {
        int level;
        float x;
        BC::TOWER_REWARDS expected;
    } cases[] = {{0, 0.0f, BC::TOWER_REWARD_NONE},     {1, 0.04f, BC::TOWER_REWARD_SCROLL},
                 {1, 0.12f, BC::TOWER_REWARD_STONE},   {1, 0.2f, BC::TOWER_REWARD_CHEST},
                 {1, 0.15f, BC::TOWER_REWARD_CHEST},   {1, 1.0f, BC::TOWER_REWARD_CHEST},
                 {1000, 0.43f, BC::TOWER_REWARD_STONE}};
    for (const auto& c : cases)
        EXPECT_EQ(BC::GetTowerRewardForDraw(c.level, c.x), c.expected) << c.level << " " << c.x;
}

TEST(TowerDraws, UseTheSharedRandomSourceWithinTheRanges) {
    EconomyRig rig(kTablesNotLoaded);
    BC& b = rig.balance();
    EXPECT_EQ(b.GetTowerReward(), BC::TOWER_REWARD_NONE);
    // Level 0 gives a fixed 50 gold, the middle of its range of 40 to 60.
    EXPECT_EQ(b.GetTowerRewardGold(), 50u);
    EXPECT_EQ(b.GetTowerRewardChest(), 0u);

    b.data.m_iTowerLevel = 10;
    b.CalcTowerHeightDiff();
    // Seeded after the level 0 calls, so it does not matter whether those used up random numbers.
    rig.random.seed(99);
    // The probe repeats the sequence that the controller draws from. The two stay in step only if
    // each call takes one number from the shared source, in the order gold, chest, kind; an
    // additional draw anywhere would break the comparisons that follow.
    platform::Random probe(99);
    for (int i = 0; i < 200; ++i) {
        const std::uint64_t gold = b.GetTowerRewardGold();
        // The cast drops the fraction, so the result is a whole number that can still equal either
        // end of the range.
        EXPECT_EQ(gold, static_cast<std::uint64_t>(probe.Range(107520.0f, 161280.0f)));
        EXPECT_GE(gold, 107520u);
        EXPECT_LE(gold, 161280u);
        const std::uint64_t chests = b.GetTowerRewardChest();
        EXPECT_EQ(chests, static_cast<std::uint64_t>(probe.Range(161280.0f, 241920.0f)));
        const BC::TOWER_REWARDS kind = b.GetTowerReward();
        EXPECT_EQ(kind, BC::GetTowerRewardForDraw(10, probe.Range(0.0f, 1.0f)));
    }
}

TEST(TowerCooltime, DiveStarts610AndAReloadShows600) {
    auto store = std::make_shared<platform::MemoryPrefsStore>();
    {
        EconomyRig rig({.store = store, .tablesLoaded = false});
        const int flushes = store->FlushCount();
        rig.balance().SetTowerCooltime();
        // The live value is above the 600 that a load lets through, so the same dive shows ten
        // seconds less after the reload below.
        EXPECT_FLOAT_EQ(rig.balance().data.m_fTowerCooltime, 610.0f);
        // The dive has to reach the store at once, or a restart right after it would bring back
        // the old cool-time.
        EXPECT_GT(store->FlushCount(), flushes);
    }
    EconomyRig reloaded({.store = store, .tablesLoaded = false});
    EXPECT_FLOAT_EQ(reloaded.balance().data.m_fTowerCooltime, 600.0f);
}

TEST(TowerCooltime, ResetCostsFiveStonesAndSaves) {
    EconomyRig rig(kTablesNotLoaded);
    BC& b = rig.balance();
    b.data.m_iStones = 7;
    b.data.m_fTowerCooltime = 321.0f;
    const int flushes = rig.store.FlushCount();
    // Takes 5 of the 7 stones and ends the cool-time at once, however much of it is left. The
    // refusal with 4 stones is covered by the table of refused operations.
    ASSERT_TRUE(b.TowerDivingReset());
    EXPECT_EQ(b.data.m_iStones, 2);
    EXPECT_FLOAT_EQ(b.data.m_fTowerCooltime, 0.0f);
    EXPECT_GT(rig.store.FlushCount(), flushes);
}

TEST(TowerConsole, OperationsAndFieldsAreReachableByName) {
    EconomyRig rig(kTablesNotLoaded);
    engine::ConsoleRegistry console;
    // Operations and fields are registered under the class name and a dot, and calls by name work
    // on this same controller. That is why the gold set below pays for the deposit made through
    // the console.
    rig.balance().RegisterConsole(console);
    rig.achievements.RegisterConsole(console);
    rig.balance().data.m_lMoney = 96000;

    EXPECT_EQ(formatConsoleValue(console.call("BalanceController.TowerGoldDeposit", {})), "true");
    EXPECT_EQ(formatConsoleValue(console.get("BalanceController.m_lTotalTowerMoney")), "96000");
    // The minimum and maximum, which C++ callers get through reference parameters, come back as
    // one text. These are the level 1 figures, as the deposit has just raised the tower.
    EXPECT_EQ(formatConsoleValue(console.call("BalanceController.GetTowerRewardCurrentGold", {})),
              "1920 2880");
    // Arguments arrive as text and are converted to the parameter type.
    EXPECT_EQ(formatConsoleValue(console.call("BalanceController.GetTowerHeightCm", {"10"})), "351");
    console.set("BalanceController.m_iTowerRank", "4");
    // Removes the lines left by the deposit, so that the list below shows what the next three
    // calls report.
    rig.service.calls.clear();
    console.call("BalanceController.CheckArtCollection", {"-1"});
    console.call("BalanceController.OnApplicationPause", {"true"});
    console.call("AchievementController.Unlock", {"9"});
    // Only the unlock by number reaches the service. The collection check and the pause must add
    // no line.
    EXPECT_EQ(rig.service.calls, test::unlockLines({ACH::Diver}));
    // These two are checked for being registered and are not called.
    EXPECT_TRUE(console.hasOperation("BalanceController.OnInternetConnected"));
    EXPECT_TRUE(console.hasOperation("BalanceController.ReportFortuneRanking"));
}

} // namespace
} // namespace hs
