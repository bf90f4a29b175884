// The battle fed the ends of the record's integers: the lair entered at the last round, the
// hero's model for any weapon level, and a game whose stored weapon level is the lowest.

#include "battle/battle_fixture.hpp"
#include "battle/hud_fixture.hpp"

#include <climits>

namespace hs::test {
namespace {

TEST(BattleOverflow, TheLairAtTheLastRoundHoldsItsFloorAtTheTop) {
    for (const int round : {INT_MAX, INT_MAX - 4, INT_MIN}) {
        SCOPED_TRACE(round);
        BattleRig rig;
        Battle& b = *rig.battle;
        rig.balance->data.m_iBDRound = round;
        rig.balance->data.m_iWeaponLevel = INT_MAX; // strong enough for the strongest floor
        b.EnterBlackDragonsLair(false);
        ASSERT_GE(rig.advanceUntil([&] { return b.m_bIsBlackDragonsLair; }, 200), 0);
        const int floor = round == INT_MAX ? INT_MAX : round + 1;
        EXPECT_EQ(b.m_iBlackDragonsLairLevel, floor);
        EXPECT_EQ(b.m_iBlackDragonsLairScore, round / 5 + 1);
        for (int i = 0; i < 5; ++i)
            EXPECT_GE(rig.lairMonsters->GetLevel(i), floor) << "monster " << i;

        // Every strike kills: the floor is cleared and the next one set up above it.
        const int score = b.m_iBlackDragonsLairScore;
        ASSERT_GE(rig.advanceUntil([&] { return b.m_iBlackDragonsLairScore != score; }, 20000), 0);
        EXPECT_EQ(rig.balance->data.m_iBDRound, round >= INT_MAX - 4 ? INT_MAX : round + 5);
        EXPECT_GE(b.m_iBlackDragonsLairLevel, floor);
    }
}

TEST(BattleOverflow, EveryWeaponLevelPicksAModel) {
    EXPECT_EQ(PlayerController::WeaponIndexForLevel(INT_MIN), 0);
    EXPECT_EQ(PlayerController::WeaponIndexForLevel(-1), 0);
    EXPECT_EQ(PlayerController::WeaponIndexForLevel(INT_MAX), (INT_MAX - 1) / 20);
}

} // namespace
} // namespace hs::test

namespace hs::view_test {
namespace {

TEST(BattleOverflow, AStoredLowestWeaponLevelStartsTheNextGameWithTheFirstModel) {
    platform::MemoryPrefsStore stored;
    {
        ViewRig first;
        first.balance->data.m_iWeaponLevel = INT_MIN;
        first.balance->SavePlayData(true);
        stored = first.services.prefs;
    }
    ViewRig next(11, &stored);
    EXPECT_EQ(next.balance->data.m_iWeaponLevel, 1);
    ASSERT_NE(next.player->m_WeaponEquip, nullptr);
    EXPECT_EQ(next.player->m_WeaponEquip->visual, "weapon_00");
    next.advance(1.0f, 1.0f / 60.0f);
}

} // namespace
} // namespace hs::view_test
