// The tear-down, the three deferred restarts and the black dragon's lair.

#include "battle_fixture.hpp"

namespace hs::test {
namespace {

// Fights until the current fight has dropped n chests.
void fightUntilChests(BattleRig& rig, std::size_t n) {
    rig.untilFighting();
    ASSERT_GE(rig.advanceUntil([&] { return rig.battle->m_DropChests.size() >= n; }, 2000), 0);
}

TEST(BattleRestart, TearDownRemovesTheFightsChestsOnceAndParksTheLoop) {
    BattleRig rig;
    Battle& b = *rig.battle;
    fightUntilChests(rig, 3);
    const std::uint64_t chests = rig.balance->data.m_lChests;
    // A long fight's list: an object returned already and one listed twice.
    DropChest* returned = b.m_DropChests[0];
    returned->Destroy(false);
    b.m_DropChests.push_back(b.m_DropChests[1]);
    const std::size_t idle = b.m_DropChestPool->idleCount();

    b.ResetGame();
    EXPECT_TRUE(b.m_bGameReset);
    EXPECT_FLOAT_EQ(b.m_fGameResetTimer, 1.0f);
    EXPECT_TRUE(b.m_DropChests.empty());
    EXPECT_TRUE(b.m_WaitDropChests.empty());
    EXPECT_EQ(b.m_DropChestPool->idleCount(), idle + 2);
    EXPECT_FALSE(b.m_bInAttack);
    EXPECT_EQ(b.m_iRound, 5);
    EXPECT_FALSE(b.m_bRoundMoveEnd);
    EXPECT_FALSE(rig.hud->gaugeShown);
    EXPECT_EQ(rig.hero->resets, 1);
    EXPECT_EQ(rig.background->fullFades, 1);
    EXPECT_EQ(rig.tabs->menuHides, 1);
    EXPECT_EQ(rig.balance->data.m_lChests, chests);
}

TEST(BattleRestart, GameResetWaitsOneSecondThenStartsANewGameWithTheOpening) {
    BattleRig rig;
    Battle& b = *rig.battle;
    rig.balance->data.m_iDay = 21;
    rig.balance->data.m_lMoney = 5000;
    fightUntilChests(rig, 2);
    // A chest of an earlier fight still flying removes itself too.
    DropChest* earlier = b.m_DropChests[0];
    b.EndAttack();
    b.StartAttack();
    rig.untilNextStrike();

    b.ResetGame();
    const int frames = rig.advanceUntil([&] { return !b.m_bGameReset; }, 200);
    EXPECT_GE(frames, 60);
    EXPECT_LE(frames, 61);
    EXPECT_FALSE(earlier->InPlay());
    GameSaveData fresh;
    fresh.Reset();
    EXPECT_EQ(rig.balance->data.m_lChests, fresh.m_lChests);
    EXPECT_EQ(rig.balance->data.m_iDay, 1);
    EXPECT_EQ(rig.balance->data.m_lMoney, fresh.m_lMoney);
    EXPECT_EQ(b.m_iRound, 0);
    EXPECT_EQ(rig.heroX(), Battle::PLAYER_START.x);
    EXPECT_EQ(rig.tower->resets, 1);
    EXPECT_EQ(rig.cutScenes->openings, 1);
    EXPECT_TRUE(rig.balance->m_bShowOpening);
    EXPECT_EQ(rig.tabs->tab1, 1);
    EXPECT_EQ(rig.tabs->propertyResets, 1);
    EXPECT_GE(rig.hud->skillIcons, 1);
    // The map is the one of the day before the reset (day 21's, not day 1's).
    EXPECT_EQ(rig.background->current, 2);
    // While the opening plays the loop idles.
    rig.advanceFor(1.0f);
    EXPECT_EQ(rig.heroX(), Battle::PLAYER_START.x);
}

TEST(BattleRestart, ReloadKeepsTheDayAndLetsEarlierChestsPayOut) {
    BattleRig rig;
    Battle& b = *rig.battle;
    rig.balance->data.m_iDay = 40;
    fightUntilChests(rig, 2);
    DropChest* earlier = b.m_DropChests[0];
    const std::uint64_t value = earlier->m_lReward;
    b.EndAttack(); // the fight is over: its chests are no longer the fight's
    b.StartAttack();
    rig.untilNextStrike();
    DropChest* current = b.m_DropChests.back();
    const std::uint64_t chests = rig.balance->data.m_lChests;

    b.LoadGame();
    EXPECT_FALSE(current->InPlay());
    ASSERT_GE(rig.advanceUntil([&] { return !b.m_bGameLoad; }, 200), 60);
    EXPECT_EQ(rig.balance->data.m_iDay, 40);
    EXPECT_EQ(rig.tower->resets, 1);
    EXPECT_EQ(rig.cutScenes->openings, 0);
    EXPECT_EQ(rig.tabs->propertyRefreshes, 1);
    EXPECT_EQ(b.m_iRound, 0);
    ASSERT_GE(rig.advanceUntil([&] { return !earlier->InPlay(); }, 600), 0);
    EXPECT_EQ(rig.balance->data.m_lChests, chests + value);
}

TEST(BattleRestart, RequestsDuringABlackoutAreServedResetFirst) {
    BattleRig rig;
    Battle& b = *rig.battle;
    b.LoadGame();
    rig.advanceFor(0.5f);
    b.ResetGame();
    EXPECT_FLOAT_EQ(b.m_fGameResetTimer, 1.0f);
    ASSERT_GE(rig.advanceUntil([&] { return !b.m_bGameReset; }, 200), 59);
    EXPECT_TRUE(b.m_bGameLoad);
    rig.frame();
    EXPECT_FALSE(b.m_bGameLoad);
    EXPECT_EQ(rig.tower->resets, 2);
}

TEST(BattleLair, EnteredFromTheConsoleAfterTheBlackout) {
    BattleRig rig;
    Battle& b = *rig.battle;
    rig.balance->data.m_iBDRound = 45;
    rig.scene.console().call("Battle.EnterBlackDragonsLair", {"false"});
    EXPECT_TRUE(b.m_bBlackDragonsLairLoad);
    EXPECT_EQ(b.m_iRound, 5);
    ASSERT_GE(rig.advanceUntil([&] { return b.m_bIsBlackDragonsLair; }, 200), 60);
    EXPECT_FALSE(b.m_bBlackDragonsLairLoad);
    EXPECT_EQ(b.m_iBlackDragonsLairLevel, 46);
    EXPECT_EQ(b.m_iBlackDragonsLairScore, 10);
    EXPECT_FLOAT_EQ(b.m_fBlackDragonsLairTimer, 120.0f);
    EXPECT_EQ(rig.background->current, 4);
    EXPECT_TRUE(rig.hud->lairLabels);
    EXPECT_EQ(rig.monsters->GetMonster(0), nullptr);
    EXPECT_EQ(rig.lairMonsters->GetGrade(4), Monster::MONSTER_BOSS);
    EXPECT_EQ(rig.lairMonsters->GetLevel(4), 50);
    EXPECT_EQ(engine::formatConsoleValue(rig.scene.console().get("Battle.m_iBlackDragonsLairScore")), "10");

    // Everything walks three times as fast: the approach takes 0.5 s.
    const int approach = rig.untilFighting(100);
    EXPECT_GE(approach, 30);
    EXPECT_LE(approach, 32);
}

TEST(BattleLair, RestartBeginsAtFloorOne) {
    BattleRig rig;
    rig.balance->data.m_iBDRound = 45;
    rig.battle->EnterBlackDragonsLair(true);
    EXPECT_EQ(rig.balance->data.m_iBDRound, 0);
    rig.advanceFor(1.1f);
    EXPECT_EQ(rig.battle->m_iBlackDragonsLairLevel, 1);
    EXPECT_EQ(rig.battle->m_iBlackDragonsLairScore, 1);
    EXPECT_EQ(rig.lairMonsters->GetGrade(4), Monster::MONSTER_ELITE);
}

TEST(BattleLair, FloorRewards) {
    struct Case {
        int floor, stones, scrolls;
    };
    for (const Case c : {Case{10, 10, 0}, Case{20, 20, 0}, Case{30, 10, 0}, Case{100, 0, 1}, Case{110, 10, 0},
                         Case{120, 0, 1}, Case{300, 0, 3}, Case{500, 0, 5}, Case{520, 0, 5}, Case{240, 0, 2},
                         Case{480, 0, 4}, Case{15, 0, 0}, Case{1, 0, 0}}) {
        const Battle::LairReward r = Battle::BlackDragonsLairReward(c.floor);
        EXPECT_EQ(r.iStones, c.stones) << c.floor;
        EXPECT_EQ(r.iScrolls, c.scrolls) << c.floor;
    }
}

// A lair visit with a weapon far above the lair's level: every strike kills.
class LairVisit : public ::testing::Test {
protected:
    void enter(int bdRound, int weaponLevel = 1000) {
        rig.balance->data.m_iWeaponLevel = weaponLevel;
        rig.balance->m_fCriticalRate = 0.0f;
        rig.balance->data.m_iBDRound = bdRound;
        rig.battle->EnterBlackDragonsLair(false);
        ASSERT_GE(rig.advanceUntil([&] { return rig.battle->m_bIsBlackDragonsLair; }, 200), 0);
    }
    BattleRig rig;
};

TEST_F(LairVisit, ClearingAFloorPaysReportsAndContinues) {
    enter(45);
    Battle& b = *rig.battle;
    rig.untilFighting();
    const std::int32_t hp = rig.lairMonsters->m_Monster[0]->m_iHP;
    rig.untilNextStrike();
    // The killing strike is worth exactly the HP that was left.
    EXPECT_EQ(b.m_DropChests.back()->m_lReward, static_cast<std::uint64_t>(hp));
    EXPECT_FALSE(b.m_DropChests.back()->m_bBossBonus);
    const int stones = rig.balance->data.m_iStones;
    ASSERT_GE(rig.advanceUntil([&] { return b.m_iBlackDragonsLairScore == 11; }, 2000), 0);
    EXPECT_EQ(rig.balance->data.m_iStones, stones + 10);
    ASSERT_EQ(rig.popups->shown.size(), 1u);
    EXPECT_EQ(rig.popups->shown[0].type, BLACK_DRAGON_REWARD);
    EXPECT_EQ(rig.popups->shown[0].param, 10);
    EXPECT_EQ(rig.popups->shown[0].message, "GUI_icon_stone");
    EXPECT_EQ(rig.balance->data.m_iBDRound, 50);
    EXPECT_EQ(b.m_iBlackDragonsLairLevel, 51);
    EXPECT_TRUE(rig.service->has("rank leaderboard_blackdragon_floor 11"));
    EXPECT_EQ(rig.lairMonsters->GetLevel(0), 51);
    EXPECT_EQ(b.m_iRound, 0);
    EXPECT_EQ(rig.background->current, 4);
    // The day does not move in the lair.
    EXPECT_EQ(rig.balance->data.m_iDay, 1);
    // A lair chest lies 0.7 s.
    rig.untilFighting();
    rig.untilNextStrike();
    DropChest* chest = b.m_DropChests.back();
    EXPECT_FLOAT_EQ(chest->m_fDestroySpeed, 1.0f);
    ASSERT_GE(rig.advanceUntil([&] { return chest->m_bDestroy; }, 200), 0);
    EXPECT_NEAR(chest->m_fDestroyTimer, 1.5f / chest->m_fDestroySpeed, 1e-5f);
}

// One lair battle cleared from a stored round: what it pays and where it leaves the visit.
struct FloorCase {
    int bdRound;
    int stones;
    int scrolls;
    const char* icon; // nullptr: no reward popup
};

class LairFloor : public LairVisit, public ::testing::WithParamInterface<FloorCase> {};

TEST_P(LairFloor, ClearingTheFloorPaysItsRewardThroughTheEconomy) {
    const FloorCase c = GetParam();
    // A weapon far above any of these floors: every strike kills.
    enter(c.bdRound, 20000);
    Battle& b = *rig.battle;
    const int floor = c.bdRound / 5 + 1;
    ASSERT_EQ(b.m_iBlackDragonsLairScore, floor);
    const int stones = rig.balance->data.m_iStones;
    const int scrolls = rig.balance->data.m_iScrolls;
    ASSERT_GE(rig.advanceUntil([&] { return b.m_iBlackDragonsLairScore == floor + 1; }, 2000), 0);
    EXPECT_EQ(rig.balance->data.m_iStones, stones + c.stones);
    EXPECT_EQ(rig.balance->data.m_iScrolls, scrolls + c.scrolls);
    if (c.icon) {
        ASSERT_EQ(rig.popups->shown.size(), 1u);
        EXPECT_EQ(rig.popups->shown[0].type, BLACK_DRAGON_REWARD);
        EXPECT_EQ(rig.popups->shown[0].param, c.stones + c.scrolls);
        EXPECT_EQ(rig.popups->shown[0].message, c.icon);
    } else {
        EXPECT_TRUE(rig.popups->shown.empty());
    }
    EXPECT_EQ(rig.balance->data.m_iBDRound, c.bdRound + 5);
    EXPECT_EQ(b.m_iBlackDragonsLairLevel, c.bdRound + 6);
    EXPECT_TRUE(rig.service->has("rank leaderboard_blackdragon_floor " + std::to_string(floor + 1)));
}

INSTANTIATE_TEST_SUITE_P(Floors, LairFloor,
                         ::testing::Values(FloorCase{0, 0, 0, nullptr},
                                           FloorCase{45, 10, 0, "GUI_icon_stone"},
                                           FloorCase{95, 20, 0, "GUI_icon_stone"},
                                           FloorCase{495, 0, 1, "GUI_icon_scroll"}));

TEST_F(LairVisit, TheTimerEndsTheVisitMidFightAndTheDayResumes) {
    enter(0);
    Battle& b = *rig.battle;
    rig.balance->data.m_iDay = 40;          // a boss day: the reload still brings an ordinary line-up
    rig.balance->data.m_lSellPerSecond = 0; // nothing is sold meanwhile
    // Make fights long: a low weapon against the lair.
    rig.balance->data.m_iWeaponLevel = 1;
    rig.untilFighting();
    rig.untilNextStrike();
    DropChest* earlier = b.m_DropChests.front();
    const std::uint64_t earlierValue = earlier->m_lReward;
    b.EndAttack(); // that chest now belongs to a finished fight
    b.StartAttack();
    rig.untilNextStrike();
    rig.untilNextStrike();
    DropChest* picked = b.m_WaitDropChests.front();
    b.OnClickMainScreen();
    DropChest* lying = b.m_DropChests.back();
    const std::uint64_t chests = rig.balance->data.m_lChests;
    const int bdRound = rig.balance->data.m_iBDRound;
    const float heroX = rig.heroX();

    b.m_fBlackDragonsLairTimer = 0.01f;
    rig.frame();
    EXPECT_EQ(b.m_fBlackDragonsLairTimer, 0.0f);
    EXPECT_FALSE(b.m_bIsBlackDragonsLair);
    EXPECT_TRUE(b.m_bGameLoad);
    EXPECT_TRUE(b.m_bExitBlackDragonsLair);
    EXPECT_FALSE(picked->InPlay());
    EXPECT_FALSE(lying->InPlay());
    EXPECT_TRUE(earlier->InPlay());
    EXPECT_EQ(rig.balance->data.m_lChests, chests);
    EXPECT_FALSE(rig.hud->lairLabels);
    EXPECT_EQ(rig.lairMonsters->GetMonster(0), nullptr);
    EXPECT_EQ(b.m_iRound, 5);
    // The exit frame ends there: the full blackout holds and the parked hero stays put, day
    // and map untouched (the run-off step would darken only the battle view).
    EXPECT_TRUE(rig.background->fadeFull);
    EXPECT_EQ(rig.heroX(), heroX);
    EXPECT_EQ(rig.balance->data.m_iDay, 40);

    // The earlier fight's chest finishes its way and pays out.
    ASSERT_GE(rig.advanceUntil([&] { return !earlier->InPlay(); }, 200), 0);
    EXPECT_EQ(rig.balance->data.m_lChests, chests + earlierValue);

    ASSERT_GE(rig.advanceUntil([&] { return !b.m_bGameLoad; }, 200), 0);
    EXPECT_FALSE(b.m_bExitBlackDragonsLair);
    EXPECT_EQ(rig.tower->resets, 0);
    EXPECT_EQ(rig.balance->data.m_iDay, 40);
    EXPECT_EQ(rig.balance->data.m_iBDRound, bdRound);
    EXPECT_EQ(rig.monsters->GetGrade(4), Monster::MONSTER_ELITE);
    EXPECT_NE(rig.background->current, 4);
    EXPECT_EQ(b.m_iRound, 0);
    EXPECT_EQ(b.m_iBlackDragonsLairScore, 0);
}

} // namespace
} // namespace hs::test
