// Buying and selling treasures.

#include "support/economy_rig.hpp"

#include <gtest/gtest.h>

namespace hs::test {
namespace {

using Treasures = EconomyTest;
using BC = BalanceController;

// Checks what trading treasures does to the money, the stored treasure values, the achievement
// unlocks, the store writes and the analytics events. The tests set up the save data directly,
// drive the controller through BuyTreasure and SellTreasure, then read the effects back from the
// save data and the recording fakes. Those fakes accumulate, so a test clears them right before
// the step whose calls it wants to see.
TEST_F(Treasures, BuyingUnlocksAtOneFiveFifteenAndTwentyFour) {
    data().m_lMoney = BC::MAX_MONEY;
    std::vector<std::pair<int, std::vector<std::string>>> expected = {
        {1, {"achievement_assets_purchased"}},
        {2, {}},
        {5, {"achievement_i_like_treasures"}},
        {15, {"achievement_treasure_hunter"}},
        {24, {"achievement_treasure_collector"}}};
    int bought = 0;
    for (const auto& [count, unlocks] : expected) {
        while (bought < count) {
            // Clearing here leaves just the purchase that reached the count on record: for 5, the
            // calls made by the third and fourth purchases are gone again.
            service.calls.clear();
            ASSERT_TRUE(bc->BuyTreasure(bought));
            ++bought;
        }
        for (const auto& id : unlocks)
            EXPECT_TRUE(service.has("unlock " + id)) << id << " at " << count;
        if (unlocks.empty()) {
            EXPECT_TRUE(service.of("unlock").empty()) << "at " << count;
        }
    }
}

TEST_F(Treasures, BuyingBackTheFifthAsksForItsAchievementAgain) {
    data().m_lMoney = BC::MAX_MONEY;
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(bc->BuyTreasure(i));
    // The sale takes the number owned from five to four, so the next purchase reaches five a
    // second time.
    ASSERT_TRUE(bc->SellTreasure(2));
    service.calls.clear();
    ASSERT_TRUE(bc->BuyTreasure(2));
    EXPECT_EQ(service.of("unlock"), std::vector<std::string>{"achievement_i_like_treasures"});
}

// The last treasure and the last cart each run the art-collection check at rank 1.
TEST_F(Treasures, TheLastTreasureOrTheLastCartCompletesTheArtCollection) {
    data().m_lMoney = BC::MAX_MONEY;
    bc->m_iTowerRank = 1;
    data().m_iTransportLevel[8] = 1;
    for (int i = 0; i < 23; ++i)
        ASSERT_TRUE(bc->BuyTreasure(i));
    service.calls.clear();
    ASSERT_TRUE(bc->BuyTreasure(23));
    EXPECT_TRUE(service.has("unlock achievement_arts_collector"));

    // Now the cart is the missing piece: with 24 treasures owned and slot 8 back at level 0, the
    // upgrade has to trigger the check.
    data().m_iTransportLevel[8] = 0;
    service.calls.clear();
    ASSERT_TRUE(bc->UpgradeTransport(8, 0));
    EXPECT_TRUE(service.has("unlock achievement_arts_collector"));
}

TEST_F(Treasures, PurchaseAndSaleEvents) {
    data().m_lMoney = 5000;
    ASSERT_TRUE(bc->BuyTreasure(3)); // 4000
    EXPECT_EQ(data().m_lMoney, 1000u);
    // The price paid is kept as the treasure's value, and the sale below returns it in full: 1000
    // + 4000 = 5000.
    EXPECT_EQ(bc->GetTreasureValue(3), 4000u);
    EXPECT_EQ(store.WriteCount("Treasure3"), 1);
    ASSERT_TRUE(bc->SellTreasure(3));
    EXPECT_EQ(data().m_lMoney, 5000u);
    EXPECT_EQ(analytics.events,
              (std::vector<std::string>{"first buy_treasure", "activity buy_treasure_3",
                                        "first sell_treasure", "activity sell_treasure_3"}));
    // Bought again: back at the table price.
    ASSERT_TRUE(bc->BuyTreasure(3));
    EXPECT_EQ(bc->GetTreasureValue(3), 4000u);
}

TEST_F(Treasures, RefusalsChangeNothing) {
    data().m_lMoney = 1500;
    ASSERT_TRUE(bc->BuyTreasure(0));
    // The successful purchase above wrote and reported too; without this the zero counts below
    // would fail.
    clearRecords();
    const GameSaveData before = data();
    EXPECT_FALSE(bc->BuyTreasure(0));  // owned
    EXPECT_FALSE(bc->BuyTreasure(1));  // 2000 > 500
    EXPECT_FALSE(bc->SellTreasure(5)); // not owned
    EXPECT_FALSE(bc->BuyTreasure(24)); // no such treasure
    EXPECT_FALSE(bc->SellTreasure(-1));
    EXPECT_EQ(data(), before);
    EXPECT_EQ(store.TotalWrites(), 0);
    EXPECT_TRUE(analytics.events.empty());
}

TEST_F(Treasures, SellingAtTheGoldLimitLosesTheExcess) {
    // A non-zero value marks the treasure as owned, so no purchase is needed.
    data().m_ulTreasures[7] = 123;
    data().m_lMoney = BC::MAX_MONEY;
    ASSERT_TRUE(bc->SellTreasure(7));
    EXPECT_EQ(data().m_lMoney, BC::MAX_MONEY);
    EXPECT_EQ(bc->GetTreasureValue(7), 0u);
}

} // namespace
} // namespace hs::test
