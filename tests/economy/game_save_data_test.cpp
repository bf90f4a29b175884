// The game record: start values, copying with bounds.

#include "economy/balance_controller.hpp"
#include "economy/game_save_data.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace hs {
namespace {

using BC = BalanceController;

// Reset puts the record back to the start of a game, but battery saving and the two mute switches
// belong to the device user and survive. The balloon switch is not one of them and is cleared
// along with the user ID.
TEST(GameSaveData, ResetGivesStartValuesAndKeepsTheThreeSettings) {
    GameSaveData d;
    d.m_bDisableBatterySave = true;
    d.m_bBGMMuted = true;
    d.m_bSoundMuted = true;
    d.m_bHideBalloon = true;
    d.m_sUserID = "player";
    d.m_iPetLevel[1] = 4;
    d.m_ulTreasures[5] = 77;
    d.Reset();

    EXPECT_EQ(d.m_lChests, 0u);
    EXPECT_EQ(d.m_lMoney, 200u);
    EXPECT_EQ(d.m_iStones, 20);
    EXPECT_EQ(d.m_iScrolls, 0);
    EXPECT_EQ(d.m_iWeaponLevel, 1);
    EXPECT_EQ(d.m_iTransportLevel, (std::array<std::int32_t, 9>{1, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(d.m_iStorageLevel, 1);
    EXPECT_EQ(d.m_iDay, 1);
    EXPECT_EQ(d.m_ulTreasures[5], 0u);
    EXPECT_EQ(d.m_iPetLevel[1], 0);
    EXPECT_FALSE(d.m_bHideBalloon);
    EXPECT_EQ(d.m_sUserID, "");
    EXPECT_TRUE(d.m_bDisableBatterySave);
    EXPECT_TRUE(d.m_bBGMMuted);
    EXPECT_TRUE(d.m_bSoundMuted);
}

struct CooltimeCase {
    float in;
    float out;
};

// Anything outside 0 to 600 becomes the full 600, negative values included, so a damaged value
// cannot give a free cooldown. NaN has to end there too: ordered comparisons with it are false, so
// a check for "below 0 or above 600" would let it through.
TEST(GameSaveData, SetValueBoundsTheTowerCooltime) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (CooltimeCase c :
         {CooltimeCase{610, 600}, {-5, 600}, {0, 0}, {599.5f, 599.5f}, {600, 600}, {nan, 600}}) {
        GameSaveData from, to;
        from.m_fTowerCooltime = c.in;
        to.SetValue(from);
        EXPECT_EQ(to.m_fTowerCooltime, c.out) << "from " << c.in;
    }
}

// The bounds cut from above only: a transport level of 250 becomes 200 and a pet level of 99
// becomes 10, while -3 and -1 pass unchanged. Code that reads these levels must therefore cope
// with negative ones. The offline reward shares the limit for gold, and the lair timer is held to
// one day, 86,400 s.
TEST(GameSaveData, SetValueCutsEveryBoundedFieldAndCopiesTheRest) {
    GameSaveData from;
    from.m_lMoney = BC::MAX_MONEY + 1;
    from.m_lOfflineReward = UINT64_MAX;
    from.m_iStones = BC::MAX_STONES + 5;
    from.m_iScrolls = INT32_MAX;
    from.m_iTransportLevel = {250, 200, 5, -3, 0, 0, 0, 0, 201};
    from.m_iStorageLevel = 1001;
    from.m_iTowerLevel = 5001;
    from.m_iDay = BC::MAX_DAY + 1;
    from.m_iPetLevel = {11, 10, -1, 0, 99};
    from.m_fBDTimeLeft = 90000;
    // unbounded fields
    from.m_iWeaponLevel = 123456;
    from.m_lChests = UINT64_MAX;
    from.m_ulTreasures[23] = UINT64_MAX;
    from.m_fSkillTimer = {1, 2, 3, 4};
    from.m_iTutorial = -1;
    from.m_lLastSaveTick = -42;
    from.m_iBDRound = 77;
    from.m_sUserID = "other";

    GameSaveData to;
    // The user ID is not copied: the receiver keeps its own, so loading another record does not
    // change whose game it is.
    to.m_sUserID = "mine";
    to.SetValue(from);

    EXPECT_EQ(to.m_lMoney, BC::MAX_MONEY);
    EXPECT_EQ(to.m_lOfflineReward, BC::MAX_MONEY);
    EXPECT_EQ(to.m_iStones, BC::MAX_STONES);
    EXPECT_EQ(to.m_iScrolls, BC::MAX_SCROLLS);
    EXPECT_EQ(to.m_iTransportLevel, (std::array<std::int32_t, 9>{200, 200, 5, -3, 0, 0, 0, 0, 200}));
    EXPECT_EQ(to.m_iStorageLevel, 1000);
    EXPECT_EQ(to.m_iTowerLevel, 5000);
    EXPECT_EQ(to.m_iDay, BC::MAX_DAY);
    EXPECT_EQ(to.m_iPetLevel, (std::array<std::int32_t, 5>{10, 10, -1, 0, 10}));
    EXPECT_EQ(to.m_fBDTimeLeft, 86400.0f);

    EXPECT_EQ(to.m_iWeaponLevel, 123456);
    EXPECT_EQ(to.m_lChests, UINT64_MAX);
    EXPECT_EQ(to.m_ulTreasures[23], UINT64_MAX);
    EXPECT_EQ(to.m_fSkillTimer, (std::array<float, 4>{1, 2, 3, 4}));
    EXPECT_EQ(to.m_iTutorial, -1);
    EXPECT_EQ(to.m_lLastSaveTick, -42);
    EXPECT_EQ(to.m_iBDRound, 77);
    EXPECT_EQ(to.m_sUserID, "mine");

    // The arrays are the receiver's own: changing the source afterwards changes nothing.
    from.m_iTransportLevel[2] = 9;
    EXPECT_EQ(to.m_iTransportLevel[2], 5);
}

} // namespace
} // namespace hs
