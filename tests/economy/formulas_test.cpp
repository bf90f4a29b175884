// Damage, prices, rates and the three upgrade purchases.

#include "support/economy_rig.hpp"

#include <gtest/gtest.h>
#include <set>

namespace hs::test {
namespace {

using Formulas = EconomyTest;

// The prices fit 10 x level^2.5, rounded: level 2 gives 56.57, so 57. Large prices are then cut,
// not rounded, to whole thousands: level 50 gives 176,777 and costs 176,000. The arithmetic is in
// floats, so a change of precision or of power function can move a price at the high levels.
TEST_F(Formulas, WeaponDamageAndPriceTables) {
    struct Case {
        int level;
        std::uint64_t damage;
    };
    for (Case c : {Case{1, 4}, {2, 9}, {3, 14}, {10, 65}, {20, 175}, {21, 189}, {100, 2677}, {1000, 229275}})
        EXPECT_EQ(bc->GetWeaponDamage(c.level), c.damage) << "level " << c.level;

    struct Price {
        int level;
        std::uint64_t cost;
    };
    // 3364 = 58^2: its power 58^5 lies exactly between two floats and rounds to the even
    // one; at 8737 and 12173 the nearest float is below what the C library's powf gives.
    for (Price c : {Price{1, 10},
                    {2, 57},
                    {3, 156},
                    {10, 3162},
                    {20, 17889},
                    {50, 176000},
                    {100, 1000000},
                    {3364, 6563567000},
                    {8737, 71351943000},
                    {12173, 163491069000}})
        EXPECT_EQ(bc->GetWeaponUpgradeCost(c.level), c.cost) << "level " << c.level;
}

// GetTransportUpgradeCost takes the level to be reached, GetCurrentTransportUpgradeCost reads the
// owned level and adds the one itself; both must agree. With n as the level reached, the type 0
// prices fit 40n^2 + 180n: from 10 to 11 that is 4840 + 1980 = 6820.
TEST_F(Formulas, TransportPricesOfReachingTheNextLevel) {
    struct Case {
        int type, current;
        std::uint64_t cost;
    };
    for (Case c : {Case{0, 0, 220},
                   {0, 1, 520},
                   {0, 2, 900},
                   {0, 10, 6820},
                   {0, 199, 1636000},
                   {1, 0, 520},
                   {8, 0, 2545000},
                   {8, 199, 100009000000}}) {
        EXPECT_EQ(bc->GetTransportUpgradeCost(c.type, c.current + 1), c.cost)
            << "type " << c.type << " from " << c.current;
        data().m_iTransportLevel[static_cast<std::size_t>(c.type)] = c.current;
        EXPECT_EQ(bc->GetCurrentTransportUpgradeCost(c.type), c.cost);
    }
    EXPECT_EQ(bc->GetTransportPerSecond(3, 2), 300u);
    EXPECT_EQ(bc->GetTransportPerSecond(3, 0), 0u);
}

// Sizes follow 20,000 x level - 10,000. Prices fit 3200 x level^2 + 58,000 x level, the larger
// ones cut to whole thousands: level 3 gives 28,800 + 174,000 = 202,800 and costs 202,000.
TEST_F(Formulas, StorageSizesAndPrices) {
    struct Case {
        int level;
        std::uint64_t size, cost;
    };
    for (Case c : {Case{1, 10000, 61200}, {2, 30000, 128000}, {3, 50000, 202000}, {10, 190000, 900000}}) {
        EXPECT_EQ(bc->GetStorageSize(c.level), c.size) << "level " << c.level;
        EXPECT_EQ(bc->GetStorageUpgradeCost(c.level), c.cost) << "level " << c.level;
    }
}

// A transport adds 0.01 from level 40 and 0.02 from level 80, with no more at 200. The sum ends at
// the first level 0: 85 and 45 give 0.03, and the two 90s behind the gap count for nothing. Nine
// full transports reach the top of 0.18.
TEST_F(Formulas, TouchBonusStopsAtTheFirstTransportNotOwned) {
    data().m_iTransportLevel = {85, 45, 0, 90, 90, 0, 0, 0, 0};
    EXPECT_FLOAT_EQ(bc->GetCurrentTransportTouchBonus(), 0.03f);
    data().m_iTransportLevel = {39, 40, 79, 80, 200, 1, 1, 1, 1};
    EXPECT_FLOAT_EQ(bc->GetCurrentTransportTouchBonus(), 0.06f);
    data().m_iTransportLevel.fill(200);
    EXPECT_FLOAT_EQ(bc->GetCurrentTransportTouchBonus(), 0.18f);
}

// A strike is the base damage, 4 at weapon level 1, or a quarter less or more. A running skill
// multiplies it by 10 (timer 0) or 50 (timer 2), and the level of pet 2 is added to that factor,
// not to the damage: 4 x (10 + 3) = 52, 4 x (50 + 10) = 240.
TEST_F(Formulas, StrikeDamageSpreadAndSkillFactors) {
    struct Case {
        int skillTimer; // -1: none
        int pet2Level;
        std::set<std::uint64_t> expected;
    };
    for (const Case& c : {Case{-1, 0, {3, 4, 5}}, Case{0, 3, {39, 52, 65}}, Case{2, 0, {150, 200, 250}},
                          Case{2, 10, {180, 240, 300}}}) {
        data().m_fSkillTimer.fill(0);
        if (c.skillTimer >= 0)
            data().m_fSkillTimer[static_cast<std::size_t>(c.skillTimer)] = 5;
        data().m_iPetLevel[2] = c.pet2Level;
        std::set<std::uint64_t> seen;
        // The sets are compared exactly, so there must be enough rolls for all three values to
        // turn up.
        for (int i = 0; i < 300; ++i)
            seen.insert(bc->GetCurrentWeaponDamage());
        EXPECT_EQ(seen, c.expected) << "skill timer " << c.skillTimer;
    }
    // Both drop timers running: the x10 factor is the one applied.
    data().m_fSkillTimer = {5, 0, 5, 0};
    data().m_iPetLevel[2] = 0;
    // The most that factor 10 allows is 4 x 10 x 1.25 = 50, while factor 50 would give at least
    // 150.
    for (int i = 0; i < 50; ++i)
        EXPECT_LE(bc->GetCurrentWeaponDamage(), 50u);
}

TEST_F(Formulas, CriticalRollHitsAboutOneStrikeInTen) {
    int criticals = 0;
    for (int i = 0; i < 10000; ++i)
        criticals += bc->CalcCritical() ? 1 : 0;
    // The expected count is 1000 with a standard deviation of 30, so the limits lie five
    // deviations out and a chance failure is very unlikely.
    EXPECT_GT(criticals, 850);
    EXPECT_LT(criticals, 1150);
    bc->m_fCriticalRate = 1.0f; // the draw includes 1, so a rate of 1 always hits
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(bc->CalcCritical());
}

TEST_F(Formulas, RefusedUpgradesChangeNothing) {
    data().m_lMoney = 1'000'000'000;
    data().m_iWeaponLevel = 6;
    data().m_iTransportLevel[0] = 200;
    data().m_iStorageLevel = 1000;
    bc->data_saved.SetValue(data());
    const GameSaveData before = data();

    // The caller passes the level it believes is current, and a purchase goes through only if that
    // matches the record.
    EXPECT_FALSE(bc->UpgradeWeapon(5));         // stale level
    EXPECT_FALSE(bc->UpgradeTransport(0, 200)); // top level
    EXPECT_FALSE(bc->UpgradeTransport(1, 1));   // stale level
    EXPECT_FALSE(bc->UpgradeTransport(9, 0));   // no such type
    EXPECT_FALSE(bc->UpgradeStorage(1000));     // top level
    EXPECT_FALSE(bc->UpgradeStorage(999));      // stale level
    data().m_lMoney = 10;
    EXPECT_FALSE(bc->UpgradeWeapon(6)); // too little gold (costs 882)
    // The gold is put back because the whole record is compared with the copy taken above.
    data().m_lMoney = 1'000'000'000;

    EXPECT_EQ(data(), before);
    EXPECT_EQ(store.TotalWrites(), 0);
    EXPECT_TRUE(analytics.events.empty());
    EXPECT_TRUE(service.of("unlock").empty());
}

// Level 21 brings the second model, index 1, and with it the achievement and the analytics events.
// The analytics event carries the level before the purchase, 20, and the leaderboard the level
// after it, 21.
TEST_F(Formulas, WeaponUpgradeToANewModel) {
    data().m_iWeaponLevel = 20;
    data().m_lMoney = 20000;
    ASSERT_TRUE(bc->UpgradeWeapon(20));

    EXPECT_EQ(data().m_iWeaponLevel, 21);
    EXPECT_EQ(data().m_lMoney, 20000u - 17889u);
    EXPECT_EQ(hero.weapons, std::vector<int>{1});
    EXPECT_TRUE(service.has("unlock achievement_new_weapon"));
    EXPECT_EQ(service.of("rank"), std::vector<std::string>{"leaderboard_weapon_level 21"});
    EXPECT_EQ(analytics.events,
              (std::vector<std::string>{"first upgrade_weapon", "activity upgrade_weapon_20"}));
    EXPECT_EQ(store.WriteCount("Money"), 1);
    EXPECT_EQ(store.WriteCount("Level"), 1);

    // An ordinary level: no model change, no events, still a save and a ranking report.
    clearRecords();
    data().m_lMoney = 100000;
    ASSERT_TRUE(bc->UpgradeWeapon(21));
    EXPECT_TRUE(hero.weapons.empty());
    EXPECT_TRUE(analytics.events.empty());
    EXPECT_FALSE(service.has("unlock achievement_new_weapon"));
    EXPECT_EQ(service.of("rank"), std::vector<std::string>{"leaderboard_weapon_level 22"});
    EXPECT_EQ(store.WriteCount("Level"), 1);
}

// The price of 520 leaves 80. The selling rate is rebuilt from all transports: 20 from the type 0
// cart owned from the start plus 40 from this one. The event name ends in the type and the level
// before the purchase.
TEST_F(Formulas, FirstCartOfTypeOne) {
    data().m_lMoney = 600;
    const int icons = hud.transportIcons;
    ASSERT_TRUE(bc->UpgradeTransport(1, 0));

    EXPECT_EQ(data().m_lMoney, 80u);
    EXPECT_EQ(data().m_iTransportLevel[1], 1);
    EXPECT_EQ(data().m_lSellPerSecond, 60u);
    EXPECT_EQ(hud.transportIcons, icons + 1);
    EXPECT_TRUE(service.has("unlock achievement_buy_a_cart"));
    EXPECT_EQ(analytics.events,
              (std::vector<std::string>{"first upgrade_transport", "activity upgrade_transport_1_0"}));
    EXPECT_EQ(store.WriteCount("Transport1"), 1);
}

TEST_F(Formulas, StorageUpgradeFromLevelOne) {
    // Gold equal to the price is enough and leaves 0.
    data().m_lMoney = 61200;
    ASSERT_TRUE(bc->UpgradeStorage(1));
    EXPECT_EQ(data().m_lMoney, 0u);
    EXPECT_EQ(data().m_iStorageLevel, 2);
    EXPECT_TRUE(service.has("unlock achievement_warehouse_expansion"));
    EXPECT_EQ(analytics.events,
              (std::vector<std::string>{"first upgrade_storage", "activity upgrade_storage_1"}));

    clearRecords();
    data().m_lMoney = 128000;
    ASSERT_TRUE(bc->UpgradeStorage(2));
    EXPECT_TRUE(service.of("unlock").empty());
}

TEST_F(Formulas, ShortCostsUseTheShortNumberForm) {
    data().m_iStorageLevel = 3; // 202000
    EXPECT_EQ(bc->GetCurrentStorageUpgradeCostShort(), bc->MakeNumberShort(202000));
    EXPECT_EQ(bc->GetWeaponUpgradeCostShort(2), "57");
}

} // namespace
} // namespace hs::test
