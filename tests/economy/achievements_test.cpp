// Achievement and leaderboard rules: the identifier tables, the controller's range checks,
// the start-up pass over the whole state, the art collection and the fortune board.

#include "engine/scene.hpp"
#include "engine/services.hpp"
#include "platform/settings.hpp"
#include "support/economy_rig.hpp"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace hs {
namespace {

using test::EconomyRig;
using test::RecordingGameService;
using test::unlockLines;
using ACH = AchievementController;
using BC = BalanceController;

// Settings with an Android id for every entry: "CgkIabcdefghEAIQ" + two letters.
platform::Settings androidSettings() {
    // Entry i gets the pair of letters 'A' + i / 26 and 'a' + i % 26, so entry 2 ends in "Ac" and
    // entry 36 in "Bk" (36 / 26 = 1, 36 % 26 = 10). The pairs differ for every entry, so an
    // expected id in a test names exactly one row.
    platform::Settings s;
    for (int i = 0; i < ACH::MAX_ACHIEVEMENTS + ACH::MAX_LEADER_BOARDS; ++i) {
        std::string id = "CgkIabcdefghEAIQ";
        id += static_cast<char>('A' + i / 26);
        id += static_cast<char>('a' + i % 26);
        // Achievements and leaderboards share one running number: the boards follow the
        // achievements, and subtracting MAX_ACHIEVEMENTS turns the number back into a board index
        // starting at 0.
        if (i < ACH::MAX_ACHIEVEMENTS)
            s.set(ACH::AchievementSettingKey(i), id);
        else
            s.set(ACH::LeaderBoardSettingKey(i - ACH::MAX_ACHIEVEMENTS), id);
    }
    return s;
}

// Leaves Setup() to the tests, so a test that skips it sees the name table. The finder hands out
// the fixture's own service, whose call list is what the tests compare.
class AchievementControllerTest : public ::testing::Test {
protected:
    AchievementControllerTest() {
        controller.SetGooglePlayControllerFinder([this] { return &service; });
    }
    RecordingGameService service;
    AchievementController controller;
};

// Twelve calls, six recorded lines. The list is compared whole, so a refused call has to leave no
// line at all, and the accepted ones have to arrive in call order.
TEST_F(AchievementControllerTest, EachOperationTakesOnlyItsOwnRange) {
    controller.Unlock(ACH::NewWeapon);
    controller.Unlock(ACH::WorldBestRichman);
    controller.Unlock(ACH::MasterDiver); // 30: stepped, not unlocked
    controller.Unlock(static_cast<ACH::ACHIEVEMENT>(-1));
    controller.IncreaseStep(ACH::UseASkill); // 5: not stepped
    controller.IncreaseStep(ACH::MiddleGradeDiver);
    controller.IncreaseStep(ACH::GreatMagician);
    // One past GreatMagician, the last entry at 36, so this probes the upper end of the stepped
    // range. Board 5 below does the same for the leaderboards, which end at index 4.
    controller.IncreaseStep(static_cast<ACH::ACHIEVEMENT>(37));
    controller.ReportRanking(ACH::BLACK_DRAGON_FLOOR, 42);
    controller.ReportRanking(static_cast<ACH::LEADER_BOARD>(5), 1);
    // The id for this board reads "leaderboard_hoardspire_rank": the text comes from the table and
    // cannot be derived from the enumerator's spelling.
    controller.ShowRanking(ACH::HOARDSPIRE_HEIGHT);
    controller.ShowRanking(static_cast<ACH::LEADER_BOARD>(-1));
    EXPECT_EQ(service.calls, (std::vector<std::string>{
                                 "unlock achievement_new_weapon",
                                 "unlock achievement_world_best_richman",
                                 "step achievement_middle_grade_diver 1",
                                 "step achievement_great_magician 1",
                                 "rank leaderboard_blackdragon_floor 42",
                                 "show leaderboard_hoardspire_rank",
                             }));
}

TEST_F(AchievementControllerTest, AndroidTableComesFromTheSettings) {
    // The controller works from one table at a time, and bAndroid picks which. The later calls use
    // the same enumerators as before, but their ids now come from the settings.
    controller.Setup(androidSettings(), /*bAndroid=*/true);
    ASSERT_TRUE(controller.IsAndroidTable());
    controller.Unlock(ACH::BuyACart);                  // entry 2
    controller.IncreaseStep(ACH::GreatMagician);       // entry 36
    controller.ReportRanking(ACH::MAXIMUM_FORTUNE, 7); // entry 37 + 3
    // Worked ids: entry 2 is "Ac", entry 36 is "Bk", and board 3 is entry 40, where 40 / 26 = 1
    // and 40 % 26 = 14 give "Bo".
    EXPECT_EQ(service.calls,
              (std::vector<std::string>{"unlock CgkIabcdefghEAIQAc", "step CgkIabcdefghEAIQBk 1",
                                        "rank CgkIabcdefghEAIQBo 7"}));

    // Setup() can be called again and replaces the earlier choice. Empty settings are enough here,
    // because the name table needs no Android keys.
    controller.Setup(platform::Settings{}, /*bAndroid=*/false);
    EXPECT_EQ(controller.GetAchievementId(ACH::BuyACart), "achievement_buy_a_cart");
}

// Each case spoils a single key of otherwise good settings: one is missing, one is too short, and
// one has the usual 18 characters but holds a space. The error has to name that key, so that
// whoever edits the settings can find the entry.
TEST_F(AchievementControllerTest, BadAndroidIdsAreRefusedByKey) {
    const struct {
        const char* key;
        std::optional<std::string> value; // nullopt: missing
    } cases[] = {
        {"achievement.android.Tycoon", std::nullopt},
        {"leaderboard.android.WEAPON_LEVEL", "CgkIabcdefghEAIQ"}, // 16 characters
        {"achievement.android.Diver", "CgkIabcdefg EAIQAb"},      // a space
    };
    for (const auto& c : cases) {
        platform::Settings s = androidSettings();
        // The settings are rebuilt without the key under test, and the bad value is put in
        // afterwards. With nullopt nothing is put in, which makes the missing-key case.
        platform::Settings bad;
        for (const auto& [k, v] : s.all())
            if (k != c.key)
                bad.set(k, v);
        if (c.value)
            bad.set(c.key, *c.value);
        // A new controller for each case, so the checks after the failure cannot be met by state
        // left from an earlier case.
        AchievementController fresh;
        try {
            fresh.Setup(bad, true);
            ADD_FAILURE() << c.key << " accepted";
        } catch (const platform::SettingsError& e) {
            EXPECT_NE(std::string(e.what()).find(c.key), std::string::npos) << e.what();
        }
        // A failed Setup() must not leave the controller half switched: it still reports the name
        // table and still answers with the name table's ids.
        EXPECT_FALSE(fresh.IsAndroidTable()) << c.key;
        EXPECT_EQ(fresh.GetAchievementId(ACH::Tycoon), "achievement_tycoon");
    }
}

// Reads the real settings file, so a missing or malformed id there fails this test when Setup()
// throws. HS_TEST_SOURCE_DIR has to be defined by the build as the source root.
TEST(AchievementSettings, ShippedSettingsHoldFortyTwoDistinctAndroidIds) {
    const std::string path = std::string(HS_TEST_SOURCE_DIR) + "/assets/settings.ini";
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    std::stringstream text;
    text << in.rdbuf();
    const platform::Settings settings = platform::Settings::parse(text.str(), path);

    AchievementController controller;
    controller.Setup(settings, true);
    // The set swallows duplicates: 37 achievements and 5 boards give 42 entries, and an id pasted
    // twice would leave 41.
    std::set<std::string> ids;
    for (int i = 0; i < ACH::MAX_ACHIEVEMENTS; ++i)
        ids.emplace(controller.GetAchievementId(i));
    for (int i = 0; i < ACH::MAX_LEADER_BOARDS; ++i)
        ids.emplace(controller.GetLeaderBoardId(i));
    EXPECT_EQ(ids.size(), 42u);
}

// The finder reads `available` by reference, so the test can make the gateway appear after
// Start(). An unlock sent while there is none is lost and not queued: Diver is absent from the
// expected list even though a service turns up later.
TEST(AchievementGateway, IsLookedUpAgainWhileMissing) {
    RecordingGameService service;
    GooglePlayControllerFace* available = nullptr;
    AchievementController controller;
    controller.SetGooglePlayControllerFinder([&] { return available; });
    controller.Start();
    controller.Unlock(ACH::Diver); // nobody to tell: dropped
    available = &service;
    controller.Unlock(ACH::GoldenChest);
    EXPECT_EQ(service.calls, (std::vector<std::string>{"unlock achievement_golden_chest"}));
}

// The platform and settings have to be in the host before runSetUp(), where the controller picks
// its table. The gateway object is created after the controller and is still found, so the lookup
// does not depend on creation order.
TEST(AchievementScene, OnAndroidUsesTheSettingsAndFindsTheGatewayByName) {
    engine::HeadlessServices host;
    host.settings = androidSettings();
    host.device.runtimePlatform = engine::RuntimePlatform::Android;
    engine::Scene scene(host.services());
    auto& controller = scene.createObject("AchievementController").addComponent<AchievementController>();
    auto& gateway = scene.createObject("GooglePlayController").addComponent<RecordingGameService>();
    scene.runSetUp();

    EXPECT_TRUE(controller.IsAndroidTable());
    EXPECT_EQ(controller.m_GooglePlayController, &gateway);
    // The console passes its argument as text; "1" has to become board 1. That is entry 37 + 1 =
    // 38, and 38 / 26 = 1 with 38 % 26 = 12 gives the ending "Bm".
    scene.console().call("AchievementController.ShowRanking", {"1"}); // ADVENTURE_DAYS, entry 38
    EXPECT_EQ(gateway.calls, (std::vector<std::string>{"show CgkIabcdefghEAIQBm"}));
}

// The start-up pass on a new game changed by `setup` sends exactly these unlocks.
struct CheckAllCase {
    const char* name;
    std::function<void(BC&)> setup;
    // In call order, since the lists are compared element by element. Within a family the highest
    // tier comes first, and the lower tiers it includes follow.
    std::vector<ACH::ACHIEVEMENT> expected;
};

TEST(CheckAllAchievement, UnlocksWhatTheStateJustifies) {
    // Any non-zero value marks a treasure as owned. 100 is small enough that even 24 of them stay
    // far below the first fortune tier of 10^8.
    auto owned = [](BC& b, int n) {
        for (int i = 0; i < n; ++i)
            b.data.m_ulTreasures[static_cast<std::size_t>(i)] = 100;
    };
    const CheckAllCase cases[] = {
        {"new game", [](BC&) {}, {}},
        {"fortune 99 999 999", [](BC& b) { b.data.m_lMoney = 99'999'999; }, {}},
        {"fortune exactly 10^8", [](BC& b) { b.data.m_lMoney = 100'000'000; }, {ACH::Millionaire}},
        {"fortune 5 x 10^12 from all three parts",
         [](BC& b) {
             // 4 000 000 000 000 + 999 999 000 000 + 1 000 000 is exactly 5 x 10^12, so leaving
             // out any of the three parts keeps the sum below it.
             b.data.m_lMoney = 4'000'000'000'000;
             b.m_lTotalTreasureMoney = 999'999'000'000;
             b.m_lTotalTowerMoney = 1'000'000;
         },
         {ACH::Trillionaire, ACH::Magnate, ACH::DeepPocket, ACH::Billionaire, ACH::Millionaire}},
        {"fortune past the 64-bit range",
         [](BC& b) {
             // The two parts together exceed UINT64_MAX; a plain unsigned sum would wrap round to
             // MAX_MONEY - 6. The full fortune list is expected all the same.
             b.data.m_lMoney = BC::MAX_MONEY;
             b.m_lTotalTreasureMoney = UINT64_MAX - 5;
         },
         {ACH::Tycoon, ACH::Trillionaire, ACH::Magnate, ACH::DeepPocket, ACH::Billionaire, ACH::Millionaire}},
        {"3 treasures", [&](BC& b) { owned(b, 3); }, {ACH::AssetsPurchased}},
        // At start the treasure total is not rebuilt yet: their values do not count.
        {"treasure worth 10^8 before the first step",
         [](BC& b) { b.data.m_ulTreasures[0] = 100'000'000; },
         {ACH::AssetsPurchased}},
        {"15 treasures",
         [&](BC& b) { owned(b, 15); },
         {ACH::TreasureHunter, ACH::ILikeTreasures, ACH::AssetsPurchased}},
        {"24 treasures",
         [&](BC& b) { owned(b, 24); },
         {ACH::TreasureCollector, ACH::TreasureHunter, ACH::ILikeTreasures, ACH::AssetsPurchased}},
        {"rank 4", [](BC& b) { b.m_iTowerRank = 4; }, {ACH::WorldTop5, ACH::WorldTop10, ACH::TowerRanker}},
        {"rank 1 with the art collection",
         [&](BC& b) {
             owned(b, 24);
             // Entry 8 is the last cart, which the art collection needs. It does not bring
             // BuyACart by itself: that unlock is absent here and comes from entry 1 in the
             // upgrades case.
             b.data.m_iTransportLevel[8] = 1;
             b.m_iTowerRank = 1;
         },
         {ACH::TreasureCollector, ACH::TreasureHunter, ACH::ILikeTreasures, ACH::AssetsPurchased,
          ACH::WorldBestRichman, ACH::WorldTop3, ACH::WorldTop5, ACH::WorldTop10, ACH::TowerRanker,
          ACH::ArtsCollector}},
        {"day 1000", [](BC& b) { b.data.m_iDay = 1000; }, {ACH::Breakthrough1000Days}},
        {"day 999", [](BC& b) { b.data.m_iDay = 999; }, {}},
        {"day 100 000",
         [](BC& b) { b.data.m_iDay = 100'000; },
         {ACH::Breakthrough100000Days, ACH::Breakthrough10000Days, ACH::Breakthrough1000Days}},
        {"upgrades, tower and a scroll",
         [](BC& b) {
             // NewWeapon begins at level 21; the last case holds the level at 20 and expects
             // nothing.
             b.data.m_iWeaponLevel = 21;
             b.data.m_iStorageLevel = 2;
             b.data.m_iTransportLevel[1] = 1;
             b.data.m_iTowerLevel = 1;
             b.data.m_iScrolls = 1;
         },
         {ACH::NewWeapon, ACH::WarehouseExpansion, ACH::BuyACart, ACH::FirstHoardspire, ACH::GotAScroll}},
        {"weapon 20, storage 1", [](BC& b) { b.data.m_iWeaponLevel = 20; }, {}},
    };
    for (const CheckAllCase& c : cases) {
        EconomyRig rig;
        c.setup(rig.balance());
        // Drops whatever was recorded while the rig was built, so the comparison sees the pass
        // alone.
        rig.service.calls.clear();
        rig.balance().CheckAllAchievement();
        std::vector<std::string> expected;
        for (auto e : c.expected)
            expected.push_back("unlock " + std::string(ACH::AchievementNameId(e)));
        EXPECT_EQ(rig.service.calls, expected) << c.name;
    }
}

TEST(CheckArtCollection, NeedsAllTreasuresTheLastCartAndRankOne) {
    const struct {
        const char* name;
        // `argument` is the treasure count handed to CheckArtCollection(); -1 asks it to count the
        // owned treasures itself. A given count is taken as it is: with 24 owned but 23 passed,
        // nothing is unlocked.
        int owned, cart8, rank, argument;
        bool unlocked;
    } cases[] = {
        {"24th treasure bought at rank 2", 24, 1, 2, 24, false},
        {"24th treasure bought at rank 1", 24, 1, 1, 24, true},
        {"counted here, rank 1", 24, 1, 1, -1, true},
        {"counted here, 23 owned", 23, 1, 1, -1, false},
        {"no last cart", 24, 0, 1, -1, false},
        {"a count that is not 24", 24, 1, 1, 23, false},
    };
    for (const auto& c : cases) {
        EconomyRig rig;
        BC& b = rig.balance();
        for (int i = 0; i < c.owned; ++i)
            b.data.m_ulTreasures[static_cast<std::size_t>(i)] = 1;
        b.data.m_iTransportLevel[8] = c.cart8;
        b.m_iTowerRank = c.rank;
        rig.service.calls.clear();
        b.CheckArtCollection(c.argument);
        EXPECT_EQ(rig.service.calls,
                  c.unlocked ? unlockLines({ACH::ArtsCollector}) : std::vector<std::string>{})
            << c.name;
    }
}

// Through the real purchase: the 24th treasure checks the collection with the rank as it is.
TEST(CheckArtCollection, BuyingTheLastTreasureNeedsRankOne) {
    // Declared outside the loop because each rig's controller keeps a plain pointer to it, so it
    // has to outlive them all.
    PropertyScript property;
    property.m_PropertyInfoLocale =
        std::make_unique<std::array<PropertyScript::ScriptLocale, MAX_LANGUAGES>>();
    // Every language gets the same price, so the result does not depend on which language is
    // current.
    for (auto& locale : *property.m_PropertyInfoLocale)
        for (PropertyInfo& row : locale.m_PropertyInfo)
            row.m_lCost = 1000;
    for (int rank : {2, 1}) {
        EconomyRig rig;
        BC& b = rig.balance();
        b.m_PropertyScript = &property;
        for (int i = 0; i < SAVE_PROPERTIES - 1; ++i)
            b.data.m_ulTreasures[static_cast<std::size_t>(i)] = 1000;
        b.data.m_iTransportLevel[8] = 1;
        b.m_iTowerRank = rank;
        // Exactly the price of one treasure: the purchase has to succeed with nothing left over.
        b.data.m_lMoney = 1000;
        rig.service.calls.clear();
        ASSERT_TRUE(b.BuyTreasure(SAVE_PROPERTIES - 1));
        // Unlike the start-up pass, a purchase reports only the tier just reached, so the lower
        // treasure tiers are not expected again. ArtsCollector follows it, and only at rank 1.
        std::vector<std::string> expected = unlockLines({ACH::TreasureCollector});
        if (rank == 1)
            expected.push_back(unlockLines({ACH::ArtsCollector})[0]);
        EXPECT_EQ(rig.service.calls, expected) << "rank " << rank;
    }
}

// The score is the fortune divided by 10 000 with the remainder dropped: 5000 + 20 000 = 25 000
// reports 2. Below 10 000 no call is made, so a score of 0 is not sent.
TEST(ReportFortuneRanking, ReportsTenThousandsFromTenThousandOn) {
    const struct {
        std::uint64_t money, tower;
        std::vector<std::string> expected;
    } cases[] = {
        {9999, 0, {}},
        {10000, 0, {"rank leaderboard_maximum_fortune 1"}},
        {5000, 20000, {"rank leaderboard_maximum_fortune 2"}},
        {BC::MAX_MONEY, 0, {"rank leaderboard_maximum_fortune 90000000000000"}},
    };
    for (const auto& c : cases) {
        EconomyRig rig;
        rig.balance().data.m_lMoney = c.money;
        rig.balance().m_lTotalTowerMoney = c.tower;
        rig.service.calls.clear();
        rig.balance().ReportFortuneRanking();
        EXPECT_EQ(rig.service.calls, c.expected) << c.money << " + " << c.tower;
    }
}

TEST(CheckAllAchievement, RunsOnceAfterCreation) {
    EconomyRig rig;
    // Set after the rig is built, so only a pass made by Start() can see day 1000. The exact list
    // also fails if the unlock is sent twice.
    rig.balance().data.m_iDay = 1000;
    rig.service.calls.clear();
    rig.balance().Start();
    EXPECT_EQ(rig.service.calls, unlockLines({ACH::Breakthrough1000Days}));
}

} // namespace
} // namespace hs
