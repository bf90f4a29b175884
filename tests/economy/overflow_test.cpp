// Every rule fed a stored or console-set number at the ends of its type: the sanitized build
// aborts on a signed wrap, so each case passing is the proof that it holds instead.

#include "economy/saturating.hpp"
#include "support/economy_rig.hpp"

#include <climits>
#include <functional>
#include <gtest/gtest.h>

namespace hs::test {
namespace {

using Overflow = EconomyTest;
using BC = BalanceController;

// A result that does not fit its type is held at the nearer end, and one that fits is exact. The
// awkward case is INT64_MIN x -1: the true product is 2^63, one more than INT64_MAX. With factors
// of opposite sign the overflow goes to INT64_MIN instead.
TEST(Saturating, HoldsAtTheLimitsAndIsExactInside) {
    EXPECT_EQ(addClamped(INT32_MAX, 1), INT32_MAX);
    EXPECT_EQ(addClamped(INT32_MIN, -1), INT32_MIN);
    EXPECT_EQ(addClamped(41, 1), 42);
    EXPECT_EQ(addClamped64(INT64_MAX - 5, 10), INT64_MAX);
    EXPECT_EQ(addClamped64(INT64_MIN + 5, -10), INT64_MIN);
    EXPECT_EQ(addClamped64(-7, 10), 3);
    EXPECT_EQ(mulClamped(UINT64_MAX / 2, 3), UINT64_MAX);
    EXPECT_EQ(mulClamped(0, UINT64_MAX), 0u);
    EXPECT_EQ(mulClamped64(INT64_MAX / 2, 3), INT64_MAX);
    EXPECT_EQ(mulClamped64(INT64_MIN, -1), INT64_MAX);
    EXPECT_EQ(mulClamped64(INT64_MIN, 1), INT64_MIN);
    EXPECT_EQ(mulClamped64(INT64_MAX / 2, -3), INT64_MIN);
    EXPECT_EQ(mulClamped64(-6, 7), -42);
}

TEST_F(Overflow, EveryRuleHoldsAtTheEndsOfItsInput) {
    struct Case {
        const char* name;
        std::function<void(EconomyRig&)> run;
    };
    const Case cases[] = {
        {"play clock with a start tick near the top",
         [](EconomyRig& r) {
             r.balance().SetStartTick(INT64_MAX - 10);
             // 1000 s are 10^10 ticks, but only 10 are left before the top of the type, so the sum
             // has to stop there.
             r.balance().m_fPlayTime = 1000.0f;
             EXPECT_EQ(r.balance().GetClockNowTicks(), INT64_MAX);
         }},
        {"play clock with a start tick near the bottom",
         [](EconomyRig& r) {
             r.balance().SetStartTick(INT64_MIN + 10);
             r.balance().m_fPlayTime = -1000.0f;
             EXPECT_EQ(r.balance().GetClockNowTicks(), INT64_MIN);
         }},
        {"time away between readings at opposite ends",
         [](EconomyRig& r) {
             r.data().m_fTowerCooltime = 300.0f;
             r.data().m_lLastSaveTick = INT64_MIN + 1;
             // The distance between the two readings does not fit in 64 signed bits. It must be
             // held at a huge positive value; a wrapped one would look like a clock that went
             // backwards and credit nothing.
             r.balance().SetStartTick(INT64_MAX);
             r.balance().CalcOffTimes();
             EXPECT_EQ(r.data().m_fTowerCooltime, 0.0f);
         }},
        {"storage price at the top level",
         [](EconomyRig& r) {
             // The price is held at INT64_MAX, 9,223,372,036,854,775,807, and then cut to whole
             // thousands. INT_MIN gives the same price, as its square is just as far out of range.
             EXPECT_EQ(r.balance().GetStorageUpgradeCost(INT_MAX), 9223372036854775000u);
             EXPECT_EQ(r.balance().GetStorageUpgradeCost(INT_MIN), 9223372036854775000u);
             r.data().m_iStorageLevel = INT_MAX;
             r.data().m_lMoney = UINT64_MAX;
             EXPECT_FALSE(r.balance().UpgradeStorage(INT_MAX));
         }},
        {"tower at the top level",
         [](EconomyRig& r) {
             r.data().m_iTowerLevel = INT_MAX;
             r.balance().CalcTowerHeightDiff();
             r.balance().CalcTotalTowerMoney();
             // The height stops at the top of its type. No next level exists up there, so both the
             // height still to gain and its price are 0.
             EXPECT_EQ(r.balance().GetCurrentTowerHeightCm(), INT32_MAX);
             EXPECT_EQ(r.balance().m_iHeightDiffUp, 0);
             EXPECT_EQ(r.balance().GetCurrentTowerUpCost(), 0u);
             EXPECT_GT(r.balance().m_lTotalTowerMoney, 0u);
         }},
        {"tower at the bottom level",
         [](EconomyRig& r) {
             r.data().m_iTowerLevel = INT_MIN;
             r.balance().CalcTowerHeightDiff();
             r.balance().CalcTotalTowerMoney();
             EXPECT_EQ(r.balance().m_iHeightDiffUp, 1);
             EXPECT_EQ(r.balance().m_lTotalTowerMoney, 0u);
         }},
        {"weapon upgrade at the top level",
         [](EconomyRig& r) {
             r.data().m_iWeaponLevel = INT_MAX;
             r.data().m_lMoney = UINT64_MAX;
             // There is no level above INT_MAX to move to, so the purchase is refused however much
             // gold there is.
             EXPECT_FALSE(r.balance().UpgradeWeapon(INT_MAX));
             EXPECT_EQ(r.data().m_iWeaponLevel, INT_MAX);
         }},
        {"weapon upgrade from the bottom level",
         [](EconomyRig& r) {
             r.data().m_iWeaponLevel = INT_MIN;
             EXPECT_TRUE(r.balance().UpgradeWeapon(INT_MIN));
             EXPECT_EQ(r.data().m_iWeaponLevel, INT_MIN + 1);
         }},
        {"drop skill damage with the largest pet bonus",
         [](EconomyRig& r) {
             // Skill numbers start at 1 and the timers at 0, hence the - 1.
             r.data().m_iWeaponLevel = INT_MAX;
             r.data().m_iPetLevel[2] = INT_MAX;
             r.data().m_fSkillTimer[SKILL_DROP_4X - 1] = 10.0f;
             EXPECT_GT(r.balance().GetCurrentWeaponDamage(), 0u);
             // The pet level is added to the skill factor, so this makes the factor negative. The
             // damage must come out as 0, not as a huge unsigned number.
             r.data().m_iPetLevel[2] = INT_MIN;
             EXPECT_EQ(r.balance().GetCurrentWeaponDamage(), 0u);
         }},
        {"transport price at the top level",
         [](EconomyRig& r) {
             r.data().m_iTransportLevel[8] = INT_MAX;
             // This price is held at the unsigned limit, unlike the storage price, and then cut to
             // thousands: 18,446,744,073,709,551,615 loses its last 615.
             EXPECT_EQ(r.balance().GetCurrentTransportUpgradeCost(8), 18446744073709551000u);
             r.data().m_iTransportLevel[8] = INT_MIN;
             EXPECT_EQ(r.balance().GetCurrentTransportUpgradeCost(8), 0u);
         }},
        {"pet bought from the bottom level",
         [](EconomyRig& r) {
             r.data().m_iPetLevel[0] = INT_MIN;
             r.data().m_iStones = INT_MAX - 1;
             r.balance().UpgradePet(0);
             EXPECT_EQ(r.data().m_iStones, INT_MAX);
         }},
        {"rewards at the top of the counts",
         [](EconomyRig& r) {
             r.data().m_iStones = INT_MAX;
             r.balance().AddRewardStone(INT_MAX);
             // The game's own limit applies here, below the limit of the type.
             EXPECT_EQ(r.data().m_iStones, BC::MAX_STONES);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The economy is rebuilt before each case but reads the store again, so values saved by an
        // earlier case can come back. A case therefore sets the extreme fields it depends on.
        restart();
        c.run(*this);
    }
}

// SetValue does not bound the weapon level, so the bad number reaches the store as it is. The
// correction happens on loading and touches that one field; the loaded game is not thrown away for
// it.
TEST_F(Overflow, ANegativeWeaponLevelIsStoredAndLoadsAsTheFirstModel) {
    data().m_iWeaponLevel = INT_MIN;
    data().m_iStones = 77;
    bc->SavePlayData(true);
    restart();
    EXPECT_EQ(data().m_iWeaponLevel, 1);
    EXPECT_EQ(data().m_iStones, 77) << "the rest of the game is kept";
}

} // namespace
} // namespace hs::test
