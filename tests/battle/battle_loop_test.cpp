// The fight loop: approach, fight, fade-wait, run-off, new days, strikes and taps.

#include "battle_fixture.hpp"

namespace hs::test {
namespace {

// Everything here is read straight after the rig is built, before a frame has run, so it pins the
// starting state that the later tests build on: round 0, no fight, and full chest pools.
TEST(BattleLoop, SetUpPlacesTheFirstLineUpAndTheHero) {
    BattleRig rig;
    Battle& b = *rig.battle;
    EXPECT_EQ(b.m_iRound, 0);
    EXPECT_FALSE(b.m_bRoundMoveEnd);
    EXPECT_FALSE(b.m_bInAttack);
    EXPECT_EQ(rig.hero->m_Hero->position(), Battle::PLAYER_START);
    EXPECT_EQ(b.m_DropChestPool->idleCount(), 50u);
    EXPECT_EQ(b.m_DropGoldChestPool->idleCount(), 5u);
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(rig.monsters->GetMonster(i), nullptr);
        EXPECT_EQ(rig.monsters->GetMonster(i)->position(), Battle::MONSTER_START);
        // All five monsters of the line-up exist from the start, but only the one of the current
        // round is active. Killing monster 0 is what brings monster 1 into view.
        EXPECT_EQ(rig.monsters->GetMonster(i)->activeSelf(), i == 0);
    }
    EXPECT_EQ(rig.monsters->GetGrade(4), Monster::MONSTER_ELITE);
    EXPECT_FALSE(b.m_btnGoldBoxOpen->object().activeSelf());
    EXPECT_FALSE(rig.background->fade);
}

TEST(BattleLoop, ApproachTakesOneAndAHalfSecondsThenTheHeroStrikesEveryThirdOfASecond) {
    BattleRig rig;
    Battle& b = *rig.battle;
    // The returned frame count is the measurement: 1.5 s times 60 frames is 90. A negative count
    // would mean that the fight never began within the limit.
    const int frames = rig.untilFighting(200);
    // 1.5 s at 60 frames a second; the last step may overshoot by a frame.
    EXPECT_GE(frames, 90);
    EXPECT_LE(frames, 92);
    EXPECT_GE(rig.heroX(), Battle::PLAYER_FIGHT_X);
    // Hero and monster walk towards each other, so the hero's x grows and the monster's x falls.
    // The bounds are one-sided because the last step may carry either past its mark.
    EXPECT_LE(rig.monsters->GetMonster(0)->position().x, Battle::MONSTER_FIGHT_X);
    EXPECT_FALSE(rig.hero->moving);
    EXPECT_EQ(rig.hud->balloons, 1);
    // The background scrolled 4 units in round 0.
    EXPECT_LE(rig.background->maps[0]->position().x, Battle::BACKGROUND_STOP_X + 0.1f);

    // 1.2 s of fighting: three strikes (the weakest monster takes eight), each a listed
    // and queued chest.
    rig.advanceFor(1.2f);
    // 1.2 s divided by a third of a second is 3.6, so the fourth strike has not fallen yet. Three
    // chests out of the pool of 50 leave 47 idle.
    EXPECT_EQ(rig.hud->strikes.size(), 3u);
    EXPECT_EQ(b.m_DropChests.size(), 3u);
    EXPECT_EQ(b.m_WaitDropChests.size(), 3u);
    EXPECT_EQ(b.m_DropChestPool->idleCount(), 47u);
}

TEST(BattleLoop, KillFadeWaitAndTheNextApproach) {
    BattleRig rig;
    Battle& b = *rig.battle;
    rig.untilFighting();
    ASSERT_GE(rig.advanceUntil([&] { return rig.monsters->IsDead(0); }), 0);
    // The death itself happens during a strike; this extra frame gives the loop its chance to
    // notice it and move on to the next round.
    rig.frame();
    // Kill check: striking stops, the hero waits, the gauge goes, round 1 begins.
    EXPECT_EQ(b.m_iRound, 1);
    EXPECT_FALSE(b.m_bInAttack);
    EXPECT_FALSE(b.m_bRoundMoveEnd);
    EXPECT_TRUE(rig.hero->waiting);
    EXPECT_FALSE(rig.hud->gaugeShown);
    // The two lists part here: m_DropChests belongs to the running fight and is emptied with it,
    // while m_WaitDropChests keeps its chests so that taps can still reach them.
    EXPECT_TRUE(b.m_DropChests.empty());
    EXPECT_FALSE(b.m_WaitDropChests.empty());
    EXPECT_TRUE(rig.monsters->GetMonster(1)->activeSelf());

    // Monster 1 waits at its entry while monster 0 fades: 1.75 s after the death.
    const int wait = rig.advanceUntil([&] { return rig.monsters->GetAlpha(0) <= 0.0f; }, 400);
    // 1.75 s is 105 frames, and one of them may already have been spent on the kill check above,
    // hence a range instead of an exact count.
    EXPECT_GE(wait, 100);
    EXPECT_LE(wait, 106);
    EXPECT_EQ(rig.monsters->GetMonster(1)->position().x, Battle::MONSTER_START.x);
    EXPECT_FALSE(rig.monsters->GetMonster(0)->activeSelf());

    const int approach = rig.untilFighting(200);
    EXPECT_GE(approach, 90);
    EXPECT_LE(approach, 93);
    EXPECT_EQ(b.m_iRound, 1);
    EXPECT_FALSE(rig.hero->waiting);
    // The world scrolled 8 more units while the hero ran on the spot.
    EXPECT_LE(rig.background->maps[0]->position().x, 8.1f);
    // Starting the next fight empties the queue, so chests that nobody tapped in the meantime can
    // no longer be picked.
    EXPECT_EQ(b.m_WaitDropChests.size(), 0u);
}

// A full battle from a given day and map to the next day.
struct DayCase {
    int startDay;
    int startMap;
    int day;
    int map;
    // Tells which grade the last monster (index 4) of the new day's line-up must have: boss if
    // true, elite if false.
    bool boss;
};

class BattleDays : public ::testing::TestWithParam<DayCase> {};

TEST_P(BattleDays, RunOffStartsTheNextDayWithItsLineUpAndMap) {
    const DayCase c = GetParam();
    BattleRig rig;
    Battle& b = *rig.battle;
    // Day and map are overwritten after the rig has already set up its first line-up. The monsters
    // fought first therefore do not depend on startDay; only the line-up built at the day change
    // is checked.
    rig.balance->data.m_iDay = c.startDay;
    rig.background->current = c.startMap;
    // Cheap strikes: every strike a critical one, so each fight is short.
    rig.balance->m_fCriticalRate = 1.0f;
    // Round 5 is one past the last monster index, so it marks the run-off. Steps of 1/30 s halve
    // the number of frames, and the limit of 20000 allows about 667 s of play.
    ASSERT_GE(rig.advanceUntil([&] { return b.m_iRound == 5; }, 20000, 1.0f / 30.0f), 0);
    EXPECT_EQ(rig.balance->data.m_iDay, c.startDay);
    // The run-off waits for the last monster to fade, darkens the view and runs 14 units.
    EXPECT_GE(rig.advanceUntil([&] { return b.m_iRound == 0; }, 2000, 1.0f / 30.0f), 0);
    // Round 0 comes back only with the new day, so day, map, line-up and hero position can all be
    // checked in the same frame.
    EXPECT_EQ(rig.balance->data.m_iDay, c.day);
    EXPECT_EQ(rig.background->current, c.map);
    EXPECT_EQ(rig.monsters->GetGrade(4), c.boss ? Monster::MONSTER_BOSS : Monster::MONSTER_ELITE);
    EXPECT_EQ(rig.heroX(), Battle::PLAYER_START.x);
    EXPECT_EQ(rig.monsters->GetMonster(0)->position(), Battle::MONSTER_START);
    EXPECT_TRUE(rig.service->has("rank leaderboard_adventure_days " + std::to_string(c.day)));
}

INSTANTIATE_TEST_SUITE_P(Days, BattleDays,
                         ::testing::Values(DayCase{0, 2, 1, 0, false}, DayCase{10, 0, 11, 1, false},
                                           DayCase{19, 1, 20, 3, true}, DayCase{20, 3, 21, 2, false},
                                           DayCase{30, 2, 31, 0, false}, DayCase{34, 0, 35, 0, false}));

TEST(BattleLoop, MapOfABattleStart) {
    struct Case {
        bool lair, boss;
        int current, day, map;
    };
    // The lair takes precedence, then the boss map. The ordinary rows that return a map agree with
    // ((day - 1) / 10) % 3: day 41 gives 4 % 3 = 1, and day 21 gives 2. Day 15 on map 1 would give
    // the map already showing, and the expected result there is -1.
    for (const Case c :
         {Case{true, false, 0, 5, 4}, Case{false, true, 0, 20, 3}, Case{false, false, 3, 21, 2},
          Case{false, false, 4, 15, 1}, Case{false, false, 0, 41, 1}, Case{false, false, 1, 15, -1},
          Case{false, false, 2, 1, 0}})
        EXPECT_EQ(Battle::MapForBattleStart(c.lair, c.boss, c.current, c.day), c.map)
            << c.lair << c.boss << " " << c.current << " " << c.day;
}

// A day's end from a given day: the day reached and the day achievement unlocked, if any.
struct DayEndCase {
    int startDay;
    int day;
    const char* achievement; // nullptr: none
};

class BattleDayEnd : public ::testing::TestWithParam<DayEndCase> {};

// The rank is expected even when the day stays at MAX_DAY, so the report does not depend on the
// day having changed.
TEST_P(BattleDayEnd, TheDayStopsAtItsLimitAndTheDayAchievementsFireOnTheExactDay) {
    const DayEndCase c = GetParam();
    BattleRig rig;
    Battle& b = *rig.battle;
    rig.balance->m_fCriticalRate = 1.0f;
    rig.balance->data.m_iDay = c.startDay;
    ASSERT_GE(rig.advanceUntil([&] { return b.m_iRound == 5; }, 20000, 1.0f / 30), 0);
    ASSERT_GE(rig.advanceUntil([&] { return b.m_iRound == 0; }, 2000, 1.0f / 30), 0);
    EXPECT_EQ(rig.balance->data.m_iDay, c.day);
    EXPECT_TRUE(rig.service->has("rank leaderboard_adventure_days " + std::to_string(c.day)));
    std::vector<std::string> unlocked;
    // Finding the text at position 0 makes this a prefix test, so other unlocks made during the
    // long battle do not disturb the comparison. Comparing whole lists afterwards also catches an
    // achievement that is unlocked twice.
    for (const std::string& call : rig.service->calls)
        if (call.rfind("unlock achievement_breakthrough", 0) == 0)
            unlocked.push_back(call);
    EXPECT_EQ(unlocked, c.achievement ? std::vector<std::string>{std::string("unlock ") + c.achievement}
                                      : std::vector<std::string>{});
}

// The row from 1000 to 1001 shows that being past a milestone is not enough: the achievement
// belongs to the step that lands on it.
INSTANTIATE_TEST_SUITE_P(Days, BattleDayEnd,
                         ::testing::Values(DayEndCase{999, 1000, "achievement_breakthrough_1000_days"},
                                           DayEndCase{9999, 10000, "achievement_breakthrough_10000_days"},
                                           DayEndCase{99999, 100000, "achievement_breakthrough_100000_days"},
                                           DayEndCase{1000, 1001, nullptr},
                                           DayEndCase{BalanceController::MAX_DAY, BalanceController::MAX_DAY,
                                                      nullptr}));

TEST(BattleLoop, TheRunOffTakesOneAndAHalfSecondsAndAThirdOfThatInTheLair) {
    for (const bool lair : {false, true}) {
        BattleRig rig;
        Battle& b = *rig.battle;
        rig.balance->m_fCriticalRate = 1.0f;
        if (lair) {
            rig.balance->data.m_iWeaponLevel = 1000; // every strike kills
            // With false the visit continues from the stored round. Entry is deferred behind a
            // blackout, so the test has to wait for m_bIsBlackDragonsLair before it measures
            // anything.
            b.EnterBlackDragonsLair(false);
            ASSERT_GE(rig.advanceUntil([&] { return b.m_bIsBlackDragonsLair; }, 200), 0);
        }
        // Steps of one millisecond make the measurement fine enough for a tolerance of 0.003 s.
        // They also need a far larger frame limit: 200000 steps are 200 s.
        ASSERT_GE(rig.advanceUntil([&] { return b.m_iRound == 5; }, 200000, 0.001f), 0);
        // The hero waits for the last monster to fade, then runs 14 units.
        const float x = rig.heroX();
        ASSERT_GE(rig.advanceUntil([&] { return rig.heroX() != x; }, 5000, 0.001f), 0);
        // Counting starts after the hero's first step, which is thus missing from the result; the
        // tolerance covers it. 14 units in 1.5 s are about 9.3 units a second, and in the lair 28.
        const int runOff = rig.advanceUntil([&] { return b.m_iRound == 0; }, 5000, 0.001f);
        EXPECT_NEAR(static_cast<float>(runOff) * 0.001f, lair ? 0.5f : 1.5f, 0.003f) << lair;
        EXPECT_EQ(rig.background->current, lair ? Battle::MAP_LAIR : 0);
    }
}

TEST(BattleLoop, ALongFrameGivesOneStrikeAndKeepsTheRest) {
    BattleRig rig;
    Battle& b = *rig.battle;
    rig.untilFighting();
    rig.untilNextStrike();
    const float left = b.m_fAttackTimer;
    const std::size_t strikes = rig.hud->strikes.size();
    rig.frame(1.0f);
    EXPECT_EQ(rig.hud->strikes.size(), strikes + 1);
    // One second holds three intervals, but only one is taken off. With almost nothing left over
    // before, the timer ends near 0.667 s, still above a third of a second, so even a frame of 1
    // ms strikes again.
    EXPECT_FLOAT_EQ(b.m_fAttackTimer, left + 1.0f - Battle::ATTACK_INTERVAL);
    // The excess is worked off one strike per frame.
    rig.frame(0.001f);
    EXPECT_EQ(rig.hud->strikes.size(), strikes + 2);
}

TEST(BattleLoop, CriticalStrikesDoubleTheChestAndTakeTwoHits) {
    // Rates of 1 and 0 take chance out of the critical roll; only the damage within its range
    // still varies.
    for (const float rate : {1.0f, 0.0f}) {
        BattleRig rig;
        Battle& b = *rig.battle;
        rig.balance->m_fCriticalRate = rate;
        const bool critical = rate > 0.5f;
        rig.untilFighting();
        // Outside the lair a monster's HP counts hits, not damage. The damage rolled only decides
        // what the chest is worth.
        const int hits = rig.monsters->m_Monster[0]->m_iMaxHP;
        int strikes = 0;
        while (!rig.monsters->IsDead(0)) {
            const int hpBefore = rig.monsters->m_Monster[0]->m_iHP;
            ASSERT_GE(rig.untilNextStrike(), 0);
            ++strikes;
            const auto& s = rig.hud->strikes.back();
            EXPECT_EQ(s.critical, critical);
            // Level 1 deals 3 to 5; a critical strike twice that.
            EXPECT_GE(s.damage, critical ? 6 : 3);
            EXPECT_LE(s.damage, critical ? 10 : 5);
            EXPECT_EQ(b.m_DropChests.back()->m_lReward, static_cast<std::uint64_t>(s.damage));
            // HP stops at zero: a critical strike on a monster with 1 HP left leaves 0, not -1.
            EXPECT_EQ(rig.monsters->m_Monster[0]->m_iHP, std::max(0, hpBefore - (critical ? 2 : 1)));
        }
        // Adding one before halving rounds up: eight hits need four critical strikes, and seven
        // would also need four.
        EXPECT_EQ(strikes, critical ? (hits + 1) / 2 : hits);
        EXPECT_EQ(rig.monsters->m_Monster[0]->m_iHP, 0);
    }
}

TEST(BattleLoop, ChestsOfTheFinishedFightHurryIntoStorage) {
    BattleRig rig;
    Battle& b = *rig.battle;
    rig.untilFighting();
    rig.untilNextStrike();
    // The pointer is taken first because EndAttack empties the list, while the chest itself is
    // still on its way.
    DropChest* chest = b.m_DropChests.front();
    b.EndAttack();
    EXPECT_FLOAT_EQ(chest->m_fDestroySpeed, 1.5f);
    EXPECT_TRUE(b.m_DropChests.empty());
    EXPECT_EQ(b.m_WaitDropChests.size(), 1u);
}

struct GoldCase {
    int day;
    float timer;
    bool popup;
    bool ads;
    bool gold;
};

class BattleGoldChest : public ::testing::TestWithParam<GoldCase> {};

TEST_P(BattleGoldChest, DropsOnlyWhenEveryConditionHolds) {
    const GoldCase c = GetParam();
    BattleRig rig;
    Battle& b = *rig.battle;
    rig.untilFighting();
    // The conditions are set only once the fight is on, so the walk-in cannot add to the timer. At
    // most about a third of a second passes before the next strike, which is too little to lift
    // 529 to 531.
    rig.balance->data.m_iDay = c.day;
    rig.balance->m_bPopupEnabled = c.popup;
    rig.ads->ready = c.ads;
    rig.balance->m_fGoldChestTimer = c.timer;
    const std::size_t listed = b.m_DropChests.size();
    rig.untilNextStrike();
    EXPECT_EQ(b.m_DropGoldChestInstance != nullptr, c.gold);
    // A golden chest takes the place of the strike's ordinary one and enters neither list, so both
    // counts stay as they were.
    EXPECT_EQ(b.m_DropChests.size(), listed + (c.gold ? 0 : 1));
    EXPECT_EQ(b.m_WaitDropChests.size(), listed + (c.gold ? 0 : 1));
    if (c.gold) {
        EXPECT_LT(rig.balance->m_fGoldChestTimer, 0.1f);
        EXPECT_EQ(rig.sound->count(GOLDCHEST), 1);
    } else {
        EXPECT_GT(rig.balance->m_fGoldChestTimer, c.timer);
    }
}

// The first row meets all conditions and each other row breaks exactly one, so a failure points to
// the condition at fault.
INSTANTIATE_TEST_SUITE_P(Conditions, BattleGoldChest,
                         ::testing::Values(GoldCase{50, 531, false, true, true},
                                           GoldCase{49, 531, false, true, false},
                                           GoldCase{50, 529, false, true, false},
                                           GoldCase{50, 531, true, true, false},
                                           GoldCase{50, 531, false, false, false}));

TEST(BattleLoop, TheGoldenChestRestsThenPaysOrIsOpenedByItsButton) {
    for (const bool open : {false, true}) {
        BattleRig rig;
        Battle& b = *rig.battle;
        rig.untilFighting();
        rig.balance->data.m_iDay = 60;
        rig.ads->ready = true;
        rig.balance->m_fGoldChestTimer = 600;
        rig.untilNextStrike();
        DropChest* gold = b.m_DropGoldChestInstance;
        ASSERT_NE(gold, nullptr);
        ASSERT_TRUE(gold->m_bGoldChest);
        const std::uint64_t reward = gold->m_lReward;
        // A tap never reaches it.
        while (!b.m_WaitDropChests.empty())
            b.OnClickMainScreen();
        // Each tap takes one chest off the queue, which is what ends the loop above. This further
        // tap finds the queue empty and must not fall through to the golden chest.
        b.OnClickMainScreen();
        EXPECT_EQ(gold->m_lBonusReward, 0u);
        // 2/3 s to its resting place, where the button shows.
        EXPECT_GE(rig.advanceUntil([&] { return b.m_btnGoldBoxOpen->object().activeSelf(); }, 60), 38);
        EXPECT_EQ(gold->object().position().x, DropChest::GOLD_CHEST_POSITION.x);
        EXPECT_FLOAT_EQ(gold->m_fDestroyTimer, 60.0f);
        if (open) {
            const std::uint64_t chests = rig.balance->data.m_lChests;
            b.m_btnGoldBoxOpen->click();
            EXPECT_EQ(rig.popups->shown.size(), 1u);
            EXPECT_EQ(rig.popups->shown[0].type, GOLD_CHEST_OPEN);
            EXPECT_EQ(b.m_DropGoldChestInstance, nullptr);
            EXPECT_FALSE(b.m_btnGoldBoxOpen->object().activeSelf());
            EXPECT_FALSE(gold->object().activeSelf());
            // Opening by the button hands the chest over to the popup: the object goes back to its
            // pool of five, and the stored chests do not change at this point.
            EXPECT_EQ(rig.balance->data.m_lChests, chests);
            EXPECT_EQ(rig.analytics->events,
                      (std::vector<std::string>{"first open_golden_chest", "activity open_golden_chest"}));
            EXPECT_EQ(b.m_DropGoldChestPool->idleCount(), 5u);
        } else {
            // Left alone for 60 s it pays out what the strike was worth.
            b.setEnabled(false); // keep the loop's own chests out of the count
            const std::uint64_t chests = rig.balance->data.m_lChests;
            // Chests still in flight would pay into the same total during the minute of waiting.
            // Destroy(false) removes them without a payout, so the difference is the golden reward
            // alone.
            for (DropChest* c : b.m_DropChests)
                c->Destroy(false);
            EXPECT_GE(rig.advanceUntil([&] { return !gold->InPlay(); }, 4000), 3590);
            EXPECT_EQ(rig.balance->data.m_lChests, chests + reward);
            EXPECT_FALSE(b.m_btnGoldBoxOpen->object().activeSelf());
        }
    }
}

TEST(BattleLoop, TapsPickTheOldestChestOfTheCurrentOrLastFight) {
    BattleRig rig;
    Battle& b = *rig.battle;
    rig.untilFighting();
    rig.untilNextStrike();
    rig.untilNextStrike();
    // Both pointers are taken before the tap, since the tap removes the front entry. New chests
    // join at the back, so the front is the oldest.
    DropChest* first = b.m_WaitDropChests.front();
    DropChest* second = b.m_WaitDropChests.back();
    b.OnClickMainScreen();
    EXPECT_GT(first->m_lBonusReward, 0u);
    EXPECT_EQ(second->m_lBonusReward, 0u);
    ASSERT_EQ(rig.hud->numbers.size(), 1u);
    EXPECT_TRUE(rig.hud->numbers[0].bonus);
    EXPECT_EQ(rig.hud->numbers[0].to.y - rig.hud->numbers[0].from.y, 100.0f);

    // Taps are ignored in the tower view and during cut scenes.
    rig.balance->m_eViewMode = VIEW_TOWER;
    b.OnClickMainScreen();
    rig.balance->m_eViewMode = VIEW_MAIN;
    rig.balance->m_bCutSceneEnabled = true;
    b.OnClickMainScreen();
    rig.balance->m_bCutSceneEnabled = false;
    EXPECT_EQ(second->m_lBonusReward, 0u);

    // After the kill the fight's chests can still be picked until the next fight starts.
    ASSERT_GE(rig.advanceUntil([&] { return b.m_iRound == 1; }), 0);
    ASSERT_FALSE(b.m_WaitDropChests.empty());
    // The earlier tap took the first chest, so the second one now heads the queue.
    b.OnClickMainScreen();
    EXPECT_GT(second->m_lBonusReward, 0u);
    rig.untilFighting();
    EXPECT_TRUE(b.m_WaitDropChests.empty());
    const std::size_t numbers = rig.hud->numbers.size();
    b.OnClickMainScreen();
    EXPECT_EQ(rig.hud->numbers.size(), numbers);
}

TEST(BattleLoop, TapsDuringTheRunOffPickTheLastFightsChestsUntilTheNextDayFights) {
    BattleRig rig;
    Battle& b = *rig.battle;
    rig.balance->m_fCriticalRate = 1.0f;
    ASSERT_GE(rig.advanceUntil([&] { return b.m_iRound == 4 && b.m_bInAttack; }, 20000, 1.0f / 30), 0);
    ASSERT_GE(rig.advanceUntil([&] { return b.m_iRound == 5; }, 2000, 1.0f / 30), 0);
    // At least two are needed: the tap below uses up one, and another must remain to show that the
    // queue survives the day change.
    ASSERT_GE(b.m_WaitDropChests.size(), 2u);
    // Fight 4's chests, oldest first.
    DropChest* oldest = b.m_WaitDropChests.front();
    b.OnClickMainScreen();
    EXPECT_GT(oldest->m_lBonusReward, 0u);
    // The queue outlives the run-off and the next day's walk-in...
    ASSERT_GE(rig.advanceUntil([&] { return b.m_iRound == 0; }, 2000, 1.0f / 30), 0);
    EXPECT_FALSE(b.m_WaitDropChests.empty());
    // ...but once the new day's first fight starts they are out of reach.
    rig.untilFighting();
    EXPECT_TRUE(b.m_WaitDropChests.empty());
    const std::size_t numbers = rig.hud->numbers.size();
    b.OnClickMainScreen();
    EXPECT_EQ(rig.hud->numbers.size(), numbers);
}

TEST(BattleLoop, PetDamageAddsChestsWithoutTouchingTheMonster) {
    BattleRig rig;
    Battle& b = *rig.battle;
    rig.untilFighting();
    const int hp = rig.monsters->m_Monster[0]->m_iHP;
    const std::size_t idle = b.m_DropChestPool->idleCount();
    const std::uint64_t chests = rig.balance->data.m_lChests;
    b.AddPetDamage(3.0f);
    ASSERT_FALSE(rig.hud->strikes.empty());
    const auto s = rig.hud->strikes.back();
    EXPECT_TRUE(s.pet);
    EXPECT_FALSE(s.critical);
    // Three times the level 1 range of 3 to 5 gives 9 to 15.
    EXPECT_GE(s.damage, 9);
    EXPECT_LE(s.damage, 15);
    // Pet damage is credited at once and takes no chest object from the pool, so there is nothing
    // to tap or to wait for.
    EXPECT_EQ(rig.balance->data.m_lChests, chests + static_cast<std::uint64_t>(s.damage));
    EXPECT_EQ(rig.monsters->m_Monster[0]->m_iHP, hp);
    EXPECT_EQ(b.m_DropChestPool->idleCount(), idle);
}

TEST(BattleLoop, PetSalesAndTheOfflineRewardShowTheirNumbers) {
    BattleRig rig;
    Battle& b = *rig.battle;
    rig.balance->data.m_lSellPerSecond = 20;
    rig.balance->data.m_lChests = 45;
    // 20 times 3 would be 60, but only 45 chests are in stock, so the sale is capped and the
    // number shows 45.
    b.AddPetSell(3.0f);
    ASSERT_EQ(rig.hud->numbers.size(), 1u);
    EXPECT_EQ(rig.hud->numbers[0].text, "45");
    EXPECT_TRUE(rig.hud->numbers[0].pet);
    EXPECT_EQ(rig.hud->numbers[0].from, Battle::PET_SELL_FROM);

    rig.balance->data.m_lOfflineReward = 1234;
    b.OnClickOfflineReward();
    ASSERT_EQ(rig.hud->numbers.size(), 2u);
    EXPECT_TRUE(rig.hud->numbers[1].offline);
    EXPECT_EQ(rig.hud->numbers[1].text, BalanceController::MakeNumberUnit(1234));
    EXPECT_EQ(rig.hud->numbers[1].to, Battle::OFFLINE_REWARD_TO);
    EXPECT_EQ(rig.hud->offlineHides, 1);
    EXPECT_EQ(rig.sound->count(MONEY_OFFLINE), 1);
}

TEST(BattleLoop, TheOpeningPausesTheLoop) {
    BattleRig rig;
    rig.balance->m_bShowOpening = true;
    // Three seconds are twice the length of the approach, so a loop that was still running would
    // have brought the hero to the fight by now.
    rig.advanceFor(3.0f);
    EXPECT_EQ(rig.heroX(), Battle::PLAYER_START.x);
    rig.balance->m_bShowOpening = false;
    rig.frame();
    EXPECT_GT(rig.heroX(), Battle::PLAYER_START.x);
}

} // namespace
} // namespace hs::test
