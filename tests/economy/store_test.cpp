// The record in the local store: fresh install, incremental writes, bounds and tampered
// entries on load, the language entry.

#include "support/economy_rig.hpp"

#include <algorithm>
#include <gtest/gtest.h>

namespace hs::test {
namespace {

using Store = EconomyTest;
using BC = BalanceController;

// Checks how the game record travels between memory and the key-value store. A save writes the
// entries that changed since the last one, plus the clock and the ads timers, and a load cuts
// values to their bounds or replaces unreadable ones with defaults. The tests change the record or
// the store entries by hand, then either look at the write log or call restart() to load the store
// again. Expected key lists are in alphabetical order, so the log goes through sorted and the
// order of writing does not matter.
std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST_F(Store, FreshStoreStartsANewGameAndWritesEveryKey) {
    EXPECT_EQ(store.keys(), testStoreKeys());
    EXPECT_EQ(data().m_lMoney, 200u);
    EXPECT_EQ(data().m_iStones, 20);
    EXPECT_EQ(data().m_iWeaponLevel, 1);
    EXPECT_EQ(data().m_iTransportLevel[0], 1);
    EXPECT_EQ(data().m_iStorageLevel, 1);
    EXPECT_EQ(data().m_iDay, 1);
    // One transport of the first kind gives this rate of 20. It is derived from the transport
    // levels, as the round trip below shows.
    EXPECT_EQ(data().m_lSellPerSecond, 20u);
    EXPECT_TRUE(bc->m_bShowOpening);
    EXPECT_EQ(bc->m_iTowerRank, BC::TOWER_UNRANKED);

    // 60 record entries, "Ticks" and three ads timers; no language while it is automatic.
    EXPECT_EQ(store.EntryCount(), 64u);
    // 64-bit amounts such as Money are kept as decimal text, while levels are kept as ints, so
    // each has to be read with the matching getter.
    EXPECT_EQ(store.GetString("Money", ""), "200");
    EXPECT_EQ(store.GetInt("Level", 0), 1);
    EXPECT_TRUE(store.HasKey("BDrgaonRound"));
    EXPECT_TRUE(store.HasKey("BDrgaonTimeLeft"));
    EXPECT_TRUE(store.HasKey("Treasure23"));
    EXPECT_FALSE(store.HasKey("GameLanguage"));
    EXPECT_GE(store.FlushCount(), 1);
}

TEST_F(Store, AnUnchangedSaveWritesOnlyTheClockAndTheAdsTimers) {
    // The new game was already written during setup, so this save finds no changed record entry
    // and writes just the four keys that go out regardless.
    bc->SavePlayData(true);
    EXPECT_EQ(sorted(store.WrittenKeys()), (std::vector<std::string>{"Ads0", "Ads1", "Ads2", "Ticks"}));

    store.ClearWriteLog();
    data().m_lMoney += 5;
    // Array elements have keys of their own, so this must write Treasure4 and none of the other
    // treasures.
    data().m_ulTreasures[4] = 9;
    data().m_fSkillTimer[1] = 3;
    data().m_bHideBalloon = true;
    bc->SavePlayData(true);
    EXPECT_EQ(sorted(store.WrittenKeys()),
              (std::vector<std::string>{"Ads0", "Ads1", "Ads2", "HideBalloon", "Money", "Skill1", "Ticks",
                                        "Treasure4"}));

    // A known player id differs from the mirror's (the mirror never takes it): every save.
    data().m_sUserID = "g123";
    // Five writes are the four regular keys plus Player. The second pass shows that the id is
    // written again although it did not change in between.
    for (int i = 0; i < 2; ++i) {
        store.ClearWriteLog();
        bc->SavePlayData(true);
        EXPECT_EQ(store.WriteCount("Player"), 1);
        EXPECT_EQ(store.TotalWrites(), 5);
    }

    store.ClearWriteLog();
    // With false the save writes nothing, even though the player id still counts as changed.
    bc->SavePlayData(false);
    EXPECT_EQ(store.TotalWrites(), 0);
}

TEST_F(Store, TicksHoldThePlayClock) {
    bc->m_lStartTick = 5'000'000'000;
    bc->m_fPlayTime = 2.5f;
    // The clock is the start tick plus the play time at ten million ticks a second: 5000000000 +
    // 2.5 x 10000000 = 5025000000. The save also puts the deferred timer back to two seconds, so
    // the next automatic save counts from here.
    bc->SavePlayData(true);
    EXPECT_EQ(store.GetString("Ticks", ""), "5025000000");
    EXPECT_EQ(bc->m_fDeferredSaveTimer, 2.0f);
}

TEST_F(Store, RoundTripThroughARestart) {
    data().m_lMoney = 123'456'789'012;
    data().m_lChests = 777;
    data().m_iScrolls = 3;
    data().m_iTransportLevel = {5, 4, 3, 2, 1, 0, 0, 0, 0};
    // This is above the signed 64-bit maximum of about 9.2 x 10^18, so it survives only if it is
    // written and read as unsigned.
    data().m_ulTreasures[10] = 18'000'000'000'000'000'000ULL;
    data().m_iTowerLevel = 12;
    data().m_fTowerCooltime = 123.5f;
    data().m_fSkillTimer = {0, 4, 7, 0};
    data().m_iTutorial = 0b1011;
    data().m_bBGMMuted = true;
    data().m_sUserID = "g1";
    data().m_iPetLevel = {1, 2, 3, 0, 0};
    data().m_iBDRound = 17;
    data().m_fBDTimeLeft = 4000;
    data().m_lOfflineReward = 55;
    bc->m_fAdsTimer = {12, 0, 300};
    bc->m_lStartTick = 99;
    bc->SavePlayData(true);
    GameSaveData saved = data();

    restart();
    // The sell rate is worked out again from the transport levels on load: 100 + 160 + 240 + 300 +
    // 300 = 1100. The saved copy still holds the old rate and has to be corrected before the
    // comparison.
    saved.m_lSellPerSecond = 5 * 20 + 4 * 40 + 3 * 80 + 2 * 150 + 300;
    saved.m_lLastSaveTick = 99;
    EXPECT_EQ(data(), saved);
    EXPECT_EQ(bc->m_fAdsTimer, (std::array<float, 3>{12, 0, 300}));
}

TEST_F(Store, OutOfRangeValuesAreCutOnLoad) {
    // A dive sets 610 seconds, so ordinary play reaches this cut to 600 too.
    store.SetFloat("TowerCooltime", 610);
    store.SetString("Money", "900000000000000001");
    // A number too long for 64 bits is cut to the limit like other large values. Text that is not
    // a number reads as zero instead, as the next test shows.
    store.SetString("OffReward", "99999999999999999999999"); // beyond 64 bits
    store.SetInt("Transport2", 500);
    store.SetInt("Storage", 5000);
    store.SetInt("Pet0", 12);
    store.SetFloat("BDrgaonTimeLeft", 1e9f);
    store.SetInt("Stone", -4); // negatives are kept
    restart();
    EXPECT_EQ(data().m_fTowerCooltime, 600.0f);
    EXPECT_EQ(data().m_lMoney, BC::MAX_MONEY);
    EXPECT_EQ(data().m_lOfflineReward, BC::MAX_MONEY);
    EXPECT_EQ(data().m_iTransportLevel[2], 200);
    EXPECT_EQ(data().m_iStorageLevel, 1000);
    EXPECT_EQ(data().m_iPetLevel[0], 10);
    EXPECT_EQ(data().m_fBDTimeLeft, 86400.0f);
    EXPECT_EQ(data().m_iStones, -4);

    // A negative cool-time also becomes the full 600 seconds and not zero.
    store.SetFloat("TowerCooltime", -1);
    restart();
    EXPECT_EQ(data().m_fTowerCooltime, 600.0f);
}

TEST_F(Store, ATamperedEntryReadsAsItsDefaultWhileTheOthersLoad) {
    data().m_iStones = 999;
    data().m_lMoney = 5555;
    data().m_ulTreasures[2] = 3000;
    bc->SavePlayData(true);
    // Both entries are spoiled after the save, because a later write would replace them with good
    // values.
    store.MarkUntrusted("Stone");
    store.SetString("Treasure2", "12x4"); // trusted but not a number
    restart();
    // The default on load is 0, not the 20 stones that a new game grants, so a lost entry does not
    // turn into a gift.
    EXPECT_EQ(data().m_iStones, 0);
    EXPECT_EQ(data().m_ulTreasures[2], 0u);
    EXPECT_EQ(data().m_lMoney, 5555u);
    EXPECT_EQ(data().m_iWeaponLevel, 1);
}

TEST_F(Store, ATamperedLevelStartsANewGameThatOverwritesTheStore) {
    data().m_lMoney = 5555;
    bc->SavePlayData(true);
    // Level decides whether there is a saved game at all. Once it cannot be trusted, the other
    // entries are not used either: the new game writes its own values over them, and the 5555 gold
    // is gone from the store too.
    store.MarkUntrusted("Level");
    restart();
    EXPECT_EQ(data().m_lMoney, 200u);
    EXPECT_EQ(store.GetInt("Level", 0), 1);
    EXPECT_EQ(store.GetString("Money", ""), "200");
}

TEST_F(Store, GameLanguageIsStoredOnlyOnceThePlayerChose) {
    for (int i = 0; i < 3; ++i)
        bc->SavePlayData(true);
    EXPECT_EQ(store.WriteCount("GameLanguage"), 0);

    ScriptTool::ChanegLanguage(ENGLISH); // already current: still automatic
    bc->SavePlayData(true);
    EXPECT_EQ(store.WriteCount("GameLanguage"), 0);

    // Switching away and back ends on the same language but counts as a choice, so the next save
    // writes the entry.
    ScriptTool::ChanegLanguage(KOREAN);
    ScriptTool::ChanegLanguage(ENGLISH);
    bc->SavePlayData(true);
    EXPECT_EQ(store.GetInt("GameLanguage", -1), 1);

    // The language lives in static members that outlast restart(), so without this reset the check
    // would see the old value and not the loaded one.
    ScriptTool::ResetForTesting();
    restart();
    EXPECT_EQ(ScriptTool::m_iLanguage, ENGLISH);
    EXPECT_FALSE(ScriptTool::m_bAutoLanguage);

    // A value no language has is treated as never chosen.
    store.SetInt("GameLanguage", 9);
    ScriptTool::ResetForTesting();
    restart();
    EXPECT_EQ(ScriptTool::m_iLanguage, ENGLISH);
    EXPECT_TRUE(ScriptTool::m_bAutoLanguage);
}

} // namespace
} // namespace hs::test
