// The frame update, the whole-second economy step and the reward entry points.

#include "support/economy_rig.hpp"

#include <gtest/gtest.h>

namespace hs::test {
namespace {

using Tick = EconomyTest;
using BC = BalanceController;

// Exercises the path from frame time to gold. Update gathers frame time in a sell timer and runs
// one EconomyStep when it passes a second; the step sells chests for gold, counts the cool-downs
// and skills down and saves on every second run. Tests that need whole seconds call EconomyStep
// directly, and those about frame time go through Update. Chests enter through the reward calls,
// bounded by the storage, and gold is bounded by MAX_MONEY.
TEST_F(Tick, SalesEmptyTheStorageOverThreeSteps) {
    data().m_lChests = 30;
    data().m_lMoney = 0;
    ASSERT_EQ(data().m_lSellPerSecond, 20u);

    struct Step {
        std::uint64_t chests, money, lastSale;
    };
    // At 20 a second, 30 chests sell as 20, then the remaining 10, then nothing. The empty step
    // still overwrites the last sale with 0.
    for (Step s : {Step{10, 20, 20}, {0, 30, 10}, {0, 30, 0}}) {
        bc->EconomyStep();
        EXPECT_EQ(data().m_lChests, s.chests);
        EXPECT_EQ(data().m_lMoney, s.money);
        EXPECT_EQ(bc->m_lLastSellPerSecond, s.lastSale);
    }
    // The HUD is told about the empty sale as well. This differs from a sell rate of zero, where
    // it hears nothing.
    EXPECT_EQ(hud.sold, (std::vector<std::uint64_t>{20, 10, 0}));
}

TEST_F(Tick, SellSkillFactors) {
    struct Case {
        std::array<float, 4> timers;
        std::uint64_t sold;
    };
    // Timer 1 multiplies the rate of 20 by 10 and timer 3 by 50. With both running the result is
    // 200, so timer 1 wins and the factors neither add up nor multiply. The drop timers leave the
    // sale at 20.
    for (Case c : {Case{{0, 0, 0, 0}, 20},
                   {{0, 5, 0, 0}, 200},
                   {{0, 0, 0, 5}, 1000},
                   {{0, 5, 0, 5}, 200},
                   {{5, 0, 5, 0}, 20}}) {
        data().m_fSkillTimer = c.timers;
        // Far more than the largest sale of 1000, so the stock does not limit the result in these
        // rows.
        data().m_lChests = 1'000'000;
        data().m_lMoney = 0;
        bc->EconomyStep();
        EXPECT_EQ(data().m_lMoney, c.sold);
        EXPECT_EQ(data().m_lChests, 1'000'000 - c.sold);
    }
}

TEST_F(Tick, NoTransportsSellNothingAndTellTheHudNothing) {
    data().m_lSellPerSecond = 0;
    data().m_lChests = 50;
    // A marker value: without a sell rate the step must leave the last sale alone, whereas empty
    // storage would set it to 0.
    bc->m_lLastSellPerSecond = 7;
    bc->EconomyStep();
    EXPECT_EQ(data().m_lChests, 50u);
    EXPECT_EQ(bc->m_lLastSellPerSecond, 7u);
    EXPECT_TRUE(hud.sold.empty());
}

TEST_F(Tick, GoldStopsAtTheLimit) {
    data().m_lMoney = BC::MAX_MONEY - 5;
    data().m_lChests = 100;
    // The step takes the full 20 chests although only 5 gold fit under the limit, so the other 15
    // bring nothing.
    bc->EconomyStep();
    EXPECT_EQ(data().m_lMoney, BC::MAX_MONEY);
    EXPECT_EQ(data().m_lChests, 80u);

    // Selling the last few chests is cut the same way.
    data().m_lMoney = BC::MAX_MONEY - 5;
    data().m_lChests = 10;
    bc->EconomyStep();
    EXPECT_EQ(data().m_lMoney, BC::MAX_MONEY);
    EXPECT_EQ(data().m_lChests, 0u);
    // The last sale counts the 10 chests sold, not the 5 gold that were credited.
    EXPECT_EQ(bc->m_lLastSellPerSecond, 10u);

    bc->AddRewardGold(UINT64_MAX); // would wrap without the bound
    EXPECT_EQ(data().m_lMoney, BC::MAX_MONEY);
}

TEST_F(Tick, ALongFrameIsWorkedOffOverTheNextFrames) {
    data().m_lChests = 1000;
    // One call runs at most one step, however long the frame: 3.5 seconds sell 20 chests once and
    // leave 2.5 seconds on the timer.
    bc->Update(3.5f);
    EXPECT_TRUE(bc->m_bMoneyChanged);
    EXPECT_FLOAT_EQ(bc->m_fSellTimer, 2.5f);
    EXPECT_EQ(data().m_lChests, 980u);

    // The timer reaches 2.51 here and 1.52 on the next frame, both above one second, so each runs
    // a step. The third frame has about 0.53 left and runs none, which also clears the flag.
    bc->Update(0.01f);
    EXPECT_TRUE(bc->m_bMoneyChanged);
    bc->Update(0.01f);
    EXPECT_TRUE(bc->m_bMoneyChanged);
    EXPECT_EQ(data().m_lChests, 940u);
    bc->Update(0.01f);
    EXPECT_FALSE(bc->m_bMoneyChanged);
    EXPECT_EQ(data().m_lChests, 940u);

    // Exactly one second is not above it: the step waits for the next frame.
    bc->m_fSellTimer = 0.0f;
    bc->Update(1.0f);
    EXPECT_FALSE(bc->m_bMoneyChanged);
}

TEST_F(Tick, StepCountsCooldownsDownAndSavesEverySecondStep) {
    // Less than the whole second a step takes off, so the timer must stop at 0 and not go
    // negative. The same holds for the 0.5 in the ads timers.
    data().m_fTowerCooltime = 0.4f;
    data().m_fBDTimeLeft = 1.5f;
    bc->m_fAdsTimer = {300, 0.5f, 0};
    bc->m_fDeferredSaveTimer = 2;

    bc->EconomyStep();
    EXPECT_EQ(data().m_fTowerCooltime, 0.0f);
    EXPECT_FLOAT_EQ(data().m_fBDTimeLeft, 0.5f);
    EXPECT_TRUE(tabs.potions.refreshes.empty());
    EXPECT_EQ(bc->m_fAdsTimer, (std::array<float, 3>{299, 0, 0}));
    EXPECT_EQ(store.WriteCount("Ticks"), 0);

    // This step takes the lair timer from 0.5 to 0, which refreshes the potions tab once. It also
    // uses up the deferred timer set to 2 above, so the record is saved and the timer starts again
    // at 2.
    bc->EconomyStep();
    EXPECT_EQ(data().m_fBDTimeLeft, 0.0f);
    EXPECT_EQ(tabs.potions.refreshes, std::vector<bool>{false});
    EXPECT_EQ(store.WriteCount("Ticks"), 1);
    EXPECT_EQ(bc->m_fDeferredSaveTimer, 2.0f);

    bc->EconomyStep();
    bc->EconomyStep();
    EXPECT_EQ(store.WriteCount("Ticks"), 2);
    EXPECT_EQ(tabs.potions.refreshes.size(), 1u); // only when it reaches 0
}

TEST_F(Tick, StorageCapacityWithAndWithoutDropSkills) {
    data().m_iStorageLevel = 1; // capacity 10 000
    data().m_lChests = 9990;
    // 9990 + 50 would be 10040, so the reward is cut to fill the storage exactly. The next one
    // finds it full and adds nothing.
    bc->AddReward(50, false);
    EXPECT_EQ(data().m_lChests, 10000u);
    bc->AddReward(50, false);
    EXPECT_EQ(data().m_lChests, 10000u);

    data().m_lChests = 9990;
    data().m_fSkillTimer[2] = 5; // drop x50
    // The drop skill lifts the limit even when the storage is already over it. AddReward adds the
    // 50 as given; the x50 factor is not applied here.
    bc->AddReward(50, false);
    EXPECT_EQ(data().m_lChests, 10040u);
    bc->AddReward(50, false);
    EXPECT_EQ(data().m_lChests, 10090u);

    data().m_fSkillTimer[2] = 0;
    bc->AddReward(5, true); // the tower's chests ignore the storage
    EXPECT_EQ(data().m_lChests, 10095u);
    bc->AddReward(5, false); // over capacity already: dropped
    // The surplus stays: a refused reward does not cut the storage back to 10000.
    EXPECT_EQ(data().m_lChests, 10095u);
    EXPECT_EQ(store.TotalWrites(), 0); // chests wait for the automatic save
}

// Only the two drop skills (timers 0 and 2) lift the storage limit; the sell skills do not.
// Drop x50 and the tower's chests are covered by StorageCapacityWithAndWithoutDropSkills.
TEST_F(Tick, WhichSkillsLiftTheStorageLimit) {
    struct Case {
        const char* name;
        std::array<float, 4> timers;
        std::uint64_t chestsAfter;
    };
    for (Case c : {Case{"drop x10", {5, 0, 0, 0}, 10040}, {"both sell skills", {0, 5, 0, 5}, 10000}}) {
        data().m_iStorageLevel = 1; // capacity 10 000
        // Set again in each row, because the drop skill leaves the storage above its capacity.
        data().m_lChests = 9990;
        data().m_fSkillTimer = c.timers;
        bc->AddReward(50, false);
        EXPECT_EQ(data().m_lChests, c.chestsAfter) << c.name;
    }
}

// The step runs the skill pass once with a whole second.
TEST_F(Tick, StepCountsTheSkillTimersDownByOneSecond) {
    data().m_fSkillTimer = {10, 0.5f, 3, 1};
    bc->EconomyStep();
    // 0.5 and 1 both end at 0 within this second, and that raises the flag. The drop timers, from
    // 10 and 3, just lose a second.
    EXPECT_EQ(data().m_fSkillTimer, (std::array<float, 4>{9, 0, 2, 0}));
    EXPECT_TRUE(bc->m_bSkillChanged);

    hero.moving = true; // drop time waits while the hero walks
    // Neither pair moves now, since the drop timers wait and the sell timers are already at 0. The
    // flag must therefore drop back to false.
    bc->EconomyStep();
    EXPECT_EQ(data().m_fSkillTimer, (std::array<float, 4>{9, 0, 2, 0}));
    EXPECT_FALSE(bc->m_bSkillChanged);
}

TEST_F(Tick, StonesAndScrollsSaveAndTheFirstScrollUnlocks) {
    data().m_iScrolls = 0;
    bc->AddRewardScroll(1);
    EXPECT_EQ(data().m_iScrolls, 1);
    EXPECT_TRUE(service.has("unlock achievement_got_a_scroll"));
    EXPECT_EQ(store.WriteCount("Scroll"), 1);

    service.calls.clear();
    // The unlock belongs to the step from 0 scrolls to 1, so a second scroll must not repeat it.
    bc->AddRewardScroll(1);
    EXPECT_EQ(data().m_iScrolls, 2);
    EXPECT_TRUE(service.of("unlock").empty());

    data().m_iStones = BC::MAX_STONES - 1;
    // One stone still fits under the limit. The reward is cut to that and not refused as a whole.
    bc->AddRewardStone(5);
    EXPECT_EQ(data().m_iStones, BC::MAX_STONES);
    EXPECT_EQ(store.WriteCount("Stone"), 1);
}

TEST_F(Tick, PlayClockWaitsForAConnectionBeforeTakingAReading) {
    bc->m_lStartTick = 0;
    connection.connected = false;
    for (int i = 0; i < 12; ++i)
        bc->Update(1.0f);
    EXPECT_EQ(bc->m_lStartTick, 0);
    EXPECT_GT(bc->m_fInternetRetryTimer, 10.0f);

    connection.connected = true;
    // The frame that takes the reading does not count towards the play time, which starts at 0
    // here. The next half second is the first one counted.
    bc->Update(0.5f);
    EXPECT_EQ(bc->m_lStartTick, clock.nowTicks());
    EXPECT_EQ(bc->m_fInternetRetryTimer, 0.0f);
    EXPECT_EQ(bc->m_fPlayTime, 0.0f);
    bc->Update(0.5f);
    EXPECT_FLOAT_EQ(bc->m_fPlayTime, 0.5f);
    // The gold chest timer does not depend on the connection: twelve offline seconds and two
    // half-second frames make 13.
    EXPECT_FLOAT_EQ(bc->m_fGoldChestTimer, 12.0f + 1.0f);
}

TEST_F(Tick, TreasureIncomeAndSale) {
    data().m_lMoney = 1000;
    ASSERT_TRUE(bc->BuyTreasure(0)); // price 1000, income 5
    // The income goes into the value of the treasure and not into the gold: 1000 + 10 x 5 = 1050.
    // The sale below then pays out that whole value.
    for (int i = 0; i < 10; ++i)
        bc->EconomyStep();
    EXPECT_EQ(bc->GetTreasureValue(0), 1050u);
    EXPECT_EQ(bc->m_lTotalTreasureMoney, 1050u);
    ASSERT_TRUE(bc->SellTreasure(0));
    EXPECT_EQ(data().m_lMoney, 1050u);
    EXPECT_EQ(bc->GetTreasureValue(0), 0u);
    bc->EconomyStep();
    EXPECT_EQ(bc->m_lTotalTreasureMoney, 0u);
}

} // namespace
} // namespace hs::test
