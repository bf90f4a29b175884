// The dive cycle frame by frame, the reward handout and the gold pieces.

#include "tower_fixture.hpp"

#include <numeric>

namespace hs::test {
namespace {

using Dive = TowerTest;
using Reward = BalanceController::TOWER_REWARDS;

// Taps the scene and runs frames until the get-item figure is gone again.
void runWholeDive(TowerRig& rig) {
    rig.tap();
    ASSERT_NE(rig.advanceUntil([&] { return rig.diver().IsDiving(); }, 2), -1);
    ASSERT_NE(rig.advanceUntil([&] { return !rig.tower->IsDiveLock(); }, 60 * 13), -1);
}

TEST_F(Dive, OneDiveFrameByFrame) {
    raiseTo(10);
    data().m_iStones = 0;
    tap();
    EXPECT_TRUE(tower->m_bDiveReady);
    EXPECT_TRUE(shown("lblCountdown"));
    EXPECT_TRUE(tower->IsDiveLock());
    EXPECT_FLOAT_EQ(data().m_fTowerCooltime, 0.0f) << "the cool-time starts with the dive";

    frame();
    EXPECT_FALSE(tower->m_bDiveReady);
    EXPECT_FALSE(shown("lblCountdown"));
    EXPECT_TRUE(diver().m_bDive);
    EXPECT_FLOAT_EQ(data().m_fTowerCooltime, 610.0f);
    const int jump = diver().m_Animator->getInteger("m_iJump");
    EXPECT_GE(jump, 1);
    EXPECT_LE(jump, Player_diving::JUMPS);

    // Raise, lower and reset are refused while the dive runs (the click still sounds).
    const std::uint64_t money = data().m_lMoney = 10'000'000;
    tower->OnClickTowerUp();
    tower->OnClickTowerDown();
    EXPECT_EQ(data().m_iTowerLevel, 10);
    EXPECT_EQ(data().m_lMoney, money);

    // The jump sound at 0.7 s, the splash at 0.9 of the jump's clip, all before the 3 s.
    ASSERT_NE(advanceUntil([&] { return sound->count(JUMP) == 1; }, 60), -1);
    EXPECT_GT(diver().m_fDiveTimer, Player_diving::JUMP_SOUND_TIME);
    ASSERT_NE(advanceUntil([&] { return diver().m_bSplash; }, 120), -1);
    EXPECT_GE(diver().m_Animator->normalizedTime(), Player_diving::SPLASH_TIME);
    EXPECT_EQ(tower->m_DropGolds.size(), 50u);
    EXPECT_EQ(tower->m_WaitDropGolds.size(), 50u);
    EXPECT_EQ(sound->count(MONEYSPLASH), 1);
    EXPECT_FALSE(getItem().object().activeSelf());

    // At 3 s the get-item figure comes up with the reward.
    ASSERT_NE(advanceUntil([&] { return !diver().m_bDive; }, 200), -1);
    EXPECT_TRUE(diver().m_bWaitForGetItem);
    EXPECT_TRUE(getItem().object().activeSelf());
    EXPECT_NE(tower->m_eLastReward, BalanceController::TOWER_REWARD_NONE);
    EXPECT_GE(getItem().m_Animator->getInteger("m_Get"), 1);
    ASSERT_FALSE(analytics->events.empty());
    EXPECT_EQ(analytics->events.back(), "first diving");

    // 8 s later it is gone and the dive is over.
    ASSERT_NE(advanceUntil([&] { return !getItem().m_bGetItem; }, 60 * 9), -1);
    EXPECT_FALSE(getItem().object().activeSelf());
    EXPECT_FALSE(diver().IsDiving());
    EXPECT_FALSE(tower->IsDiveLock());
    EXPECT_TRUE(tower->m_DropGolds.empty());
    EXPECT_EQ(diver().m_Animator->getInteger("m_iJump"), 0);
    EXPECT_TRUE(shown("btnTowerReset")) << "the cool-time line is back";
}

// Each reward kind under a seed that draws it at level 10, handed out once by itself.
TEST(DiveRewards, EachKindIsHandedOutOnceAfterThreeSeconds) {
    struct Case {
        std::uint64_t seed;
        Reward kind;
        const char* button;
    };
    for (const Case c : {Case{7, BalanceController::TOWER_REWARD_CHEST, "btnRewardChest"},
                         Case{2, BalanceController::TOWER_REWARD_STONE, "btnRewardStone"},
                         Case{27, BalanceController::TOWER_REWARD_SCROLL, "btnRewardScroll"}}) {
        TowerRig rig(c.seed);
        rig.raiseTo(10);
        rig.data().m_iStones = 0;
        rig.data().m_iScrolls = 0;
        rig.tap();
        ASSERT_NE(
            rig.advanceUntil([&] { return rig.tower->m_eLastReward != BalanceController::TOWER_REWARD_NONE; },
                             60 * 4),
            -1)
            << c.seed;
        EXPECT_EQ(rig.tower->m_eLastReward, c.kind) << c.seed;
        EXPECT_TRUE(rig.shown(c.button)) << c.seed;
        const std::uint64_t chests = rig.tower->m_ulLastRewardChests;
        const std::uint64_t before = rig.data().m_lChests;
        rig.frames(60 * 3 + 2);
        EXPECT_EQ(rig.tower->m_eLastReward, BalanceController::TOWER_REWARD_NONE) << c.seed;
        EXPECT_FALSE(rig.shown(c.button)) << c.seed;
        EXPECT_EQ(rig.sound->count(TREASURE), 1) << c.seed;
        rig.frames(60 * 6);
        EXPECT_EQ(rig.sound->count(TREASURE), 1) << "handed out once: " << c.seed;
        switch (c.kind) {
        case BalanceController::TOWER_REWARD_CHEST:
            EXPECT_GE(chests, 161280u);
            EXPECT_LE(chests, 241920u);
            // Past the storage's limit (the carts have sold a few of them since).
            EXPECT_LE(rig.data().m_lChests, before + chests);
            EXPECT_GT(rig.data().m_lChests, rig.balance->GetCurrentStorageSize());
            break;
        case BalanceController::TOWER_REWARD_STONE:
            EXPECT_EQ(rig.data().m_iStones, 5);
            break;
        default:
            EXPECT_EQ(rig.data().m_iScrolls, 1);
        }
    }
}

TEST_F(Dive, ATapOnTheRewardButtonHandsItOutAndTheTimerDoesNotAgain) {
    raiseTo(10);
    tap();
    ASSERT_NE(
        advanceUntil([&] { return tower->m_eLastReward != BalanceController::TOWER_REWARD_NONE; }, 60 * 4),
        -1);
    const char* name = tower->m_eLastReward == BalanceController::TOWER_REWARD_CHEST   ? "btnRewardChest"
                       : tower->m_eLastReward == BalanceController::TOWER_REWARD_STONE ? "btnRewardStone"
                                                                                       : "btnRewardScroll";
    frames(30);
    click(name);
    EXPECT_EQ(tower->m_eLastReward, BalanceController::TOWER_REWARD_NONE);
    EXPECT_EQ(sound->count(TREASURE), 1);
    frames(60 * 4);
    EXPECT_EQ(sound->count(TREASURE), 1);
}

TEST_F(Dive, ALevelZeroDiveShowsNoRewardAndPaysItsFiftyGold) {
    setMoney(0);
    runWholeDive(*this);
    EXPECT_FALSE(shown("btnRewardChest") || shown("btnRewardStone") || shown("btnRewardScroll"));
    EXPECT_EQ(sound->count(TREASURE), 0);
    EXPECT_EQ(data().m_lMoney, 50u) << "fifty pieces of one gold";
}

TEST_F(Dive, PiecesShareTheGoldAndEachPaysOnce) {
    data().m_fTowerCooltime = 3.0f; // taps below do not start a dive
    setMoney(0);
    tower->SplashGold(1049);
    for (const hs::DropGold* p : tower->m_DropGolds)
        EXPECT_EQ(p->m_lReward, 20u);
    // Two pieces a tap, each paid 0.4 s after it (once landed or still flying).
    tap();
    EXPECT_EQ(tower->m_WaitDropGolds.size(), 48u);
    frames(23);
    EXPECT_EQ(data().m_lMoney, 0u);
    frames(3);
    EXPECT_EQ(data().m_lMoney, 40u);
    // The rest fly to the purse by themselves; the remainder of 1,049 is not paid.
    frames(60 * 9);
    EXPECT_EQ(data().m_lMoney, 1000u);
    EXPECT_EQ(sound->count(MONEY), 50);
    // Taps at pieces that have already paid collect nothing more.
    for (int i = 0; i < 30; ++i)
        tap();
    frames(60);
    EXPECT_EQ(data().m_lMoney, 1000u);
    EXPECT_EQ(tower->m_DropGoldPool->idleCount(), 100u) << "every piece back in the pool once";
}

TEST_F(Dive, ARewardBelowFiftyPaysNothingThroughItsPieces) {
    setMoney(0);
    tower->SplashGold(49);
    frames(60 * 10);
    EXPECT_EQ(data().m_lMoney, 0u);
}

TEST_F(Dive, ShowersStopAtAHundredFallingAndTheCountNeverGoesBelowZero) {
    tower->m_iTowerUpDropGolds = 95;
    tower->DropGoldForUpgradeTower();
    EXPECT_EQ(tower->m_iTowerUpDropGolds, 115);
    tower->DropGoldForUpgradeTower();
    EXPECT_EQ(tower->m_iTowerUpDropGolds, 115) << "skipped while a hundred or more fall";
    frames(60);
    EXPECT_EQ(tower->m_iTowerUpDropGolds, 95) << "the twenty real pieces ended";

    // A reset in the middle of a shower leaves the pieces falling; they must not take the
    // count below zero, or every later tap would be ignored.
    tower->m_iTowerUpDropGolds = 0;
    tower->DropGoldForUpgradeTower();
    tower->ResetGame();
    EXPECT_EQ(tower->m_iTowerUpDropGolds, 0);
    frames(60);
    EXPECT_EQ(tower->m_iTowerUpDropGolds, 0);
    tap();
    EXPECT_TRUE(tower->m_bDiveReady);
}

TEST_F(Dive, TapsThatStartNoDive) {
    // While shower pieces fall, a tap is ignored entirely: no dive, no pieces collected.
    tower->DropGoldForUpgradeTower();
    tap();
    EXPECT_FALSE(tower->m_bDiveReady);
    frames(60);
    struct Case {
        const char* why;
        std::function<void(TowerRig&)> set;
    };
    const Case cases[] = {
        {"a popup", [](TowerRig& r) { r.balance->m_bPopupEnabled = true; }},
        {"a cut scene", [](TowerRig& r) { r.balance->m_bCutSceneEnabled = true; }},
        {"the main view", [](TowerRig& r) { r.balance->m_eViewMode = VIEW_MAIN; }},
        {"the cool-time", [](TowerRig& r) { r.data().m_fTowerCooltime = 4.0f; }},
    };
    for (const Case& c : cases) {
        c.set(*this);
        tap();
        EXPECT_FALSE(tower->m_bDiveReady) << c.why;
        EXPECT_FALSE(diver().m_bIsRest) << c.why;
        balance->m_bPopupEnabled = false;
        balance->m_bCutSceneEnabled = false;
        balance->m_eViewMode = VIEW_TOWER;
        data().m_fTowerCooltime = 0.0f;
    }
}

TEST_F(Dive, ATapDuringALongCoolTimeRestsTheDiverOnce) {
    data().m_fTowerCooltime = 100.0f;
    tap();
    EXPECT_TRUE(diver().m_bIsRest);
    const int rest = diver().m_Animator->getInteger("m_iRest");
    EXPECT_TRUE(rest == 1 || rest == 2);
    frame();
    const std::string state = diver().m_Animator->currentStateName();
    frames(10);
    tap();
    EXPECT_EQ(diver().m_Animator->currentStateName(), state) << "a second tap does not restart the rest";
    ASSERT_NE(advanceUntil([&] { return !diver().m_bIsRest; }, 60 * 3), -1);
    EXPECT_EQ(diver().m_Animator->getInteger("m_iRest"), 0);
}

TEST_F(Dive, AGameResetEndsTheDiveWithoutPayingItsPieces) {
    raiseTo(3);
    setMoney(0);
    tap();
    ASSERT_NE(advanceUntil([&] { return diver().m_bSplash; }, 200), -1);
    tower->ResetGame();
    EXPECT_FALSE(tower->IsDiveLock());
    EXPECT_EQ(tower->m_DropGoldPool->idleCount(), 100u);
    frames(60 * 12);
    EXPECT_EQ(data().m_lMoney, 0u);
    EXPECT_EQ(tower->m_eLastReward, BalanceController::TOWER_REWARD_NONE);
}

} // namespace
} // namespace hs::test
