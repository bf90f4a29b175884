// The game record written through the economy's store mapping into the real SQLite file,
// read back after the file was closed, and what a damaged file gives the game.
#include "backends/desktop/sqlite_prefs_store.hpp"
#include "economy/game_save_data.hpp"
#include "platform/log.hpp"
#include "support/recording_log.hpp"
#include "support/scratch_dir.hpp"

#include <fstream>
#include <gtest/gtest.h>

namespace hs {
namespace {

namespace fs = std::filesystem;

// Each store made by open() gets this same list, so entries written by one store are read back by
// a later one under equal keys.
const std::vector<std::string> kKeys = {"k1k1k1k1", "k2k2k2k2", "k3k3k3k3", "k4k4k4k4", "k5k5k5k5"};

class SaveRoundTripTest : public ::testing::Test {
protected:
    // setSink hands back the sink it replaced. TearDown must put that one back, because m_log dies
    // with the fixture and the logger would otherwise keep a dangling pointer.
    void SetUp() override { m_previous = platform::log::setSink(&m_log); }
    void TearDown() override { platform::log::setSink(m_previous); }
    // Each call builds a new store on the same path. The tests end the scope of one store before
    // opening the next, so nothing held in memory can stand in for the file.
    std::unique_ptr<desktop::SqlitePrefsStore> open() {
        auto store = std::make_unique<desktop::SqlitePrefsStore>(m_dir / "hoardspire.db");
        store->SetKeys(kKeys);
        return store;
    }
    // A record far from the start values in every field, with the awkward values: the
    // largest gold, a treasure above 2^53, a negative tick count, fractional timers.
    static GameSaveData played() {
        GameSaveData d;
        d.Reset();
        d.m_lChests = 123456789012345ULL;
        d.m_lMoney = 900'000'000'000'000'000ULL;
        d.m_iStones = 77;
        d.m_iScrolls = 3;
        d.m_iWeaponLevel = 1701;
        // Levels fall by one per slot (200, 199, 198, ...), so two slots stored in the wrong order
        // would not compare equal.
        for (int i = 0; i < SAVE_TRANSPORTS; ++i)
            d.m_iTransportLevel[static_cast<std::size_t>(i)] = 200 - i;
        d.m_iStorageLevel = 999;
        // Slot 0 holds 2^53 + 1, the first whole number a double cannot represent. A trip through
        // floating point would bring it back changed.
        for (int i = 0; i < SAVE_PROPERTIES; ++i)
            d.m_ulTreasures[static_cast<std::size_t>(i)] =
                9'007'199'254'740'993ULL + static_cast<std::uint64_t>(i);
        d.m_iTowerLevel = 4999;
        // The fractional timers in this record are exact in binary, so they can be compared with
        // EXPECT_EQ and no tolerance.
        d.m_fTowerCooltime = 599.75f;
        d.m_iDay = 123456;
        d.m_fSkillTimer = {9.5f, 0.0f, 1.25f, 10.0f};
        d.m_iTutorial = 0x2F;
        d.m_lLastSaveTick = -5;
        d.m_bDisableBatterySave = true;
        d.m_bHideBalloon = true;
        // The two mute flags differ on purpose: with equal values, a mix-up between their entries
        // would go unnoticed.
        d.m_bBGMMuted = true;
        d.m_bSoundMuted = false;
        // Both kinds of quote would break a statement or a text format that pastes the value in
        // unescaped, and the Hangul takes several bytes per character in UTF-8.
        d.m_sUserID = "player \"한글\" 'id'";
        d.m_iPetLevel = {10, 3, 0, 0, 0};
        d.m_iBDRound = 495;
        d.m_fBDTimeLeft = 86399.5f;
        d.m_lOfflineReward = 42;
        return d;
    }

    // Declaration order matters here: m_dir is initialized from m_scratch.
    test::ScratchDir m_scratch{"hs_save_trip"};
    fs::path m_dir = m_scratch.path();
    test::RecordingSink m_log;
    platform::LogSink* m_previous = nullptr;
};

// Compares field by field, so a failure names the field that was lost. m_lLastSaveTick is not
// among the compared fields.
void expectSameStoredFields(const GameSaveData& a, const GameSaveData& b) {
    EXPECT_EQ(a.m_lChests, b.m_lChests);
    EXPECT_EQ(a.m_lMoney, b.m_lMoney);
    EXPECT_EQ(a.m_iStones, b.m_iStones);
    EXPECT_EQ(a.m_iScrolls, b.m_iScrolls);
    EXPECT_EQ(a.m_iWeaponLevel, b.m_iWeaponLevel);
    EXPECT_EQ(a.m_iTransportLevel, b.m_iTransportLevel);
    EXPECT_EQ(a.m_iStorageLevel, b.m_iStorageLevel);
    EXPECT_EQ(a.m_ulTreasures, b.m_ulTreasures);
    EXPECT_EQ(a.m_iTowerLevel, b.m_iTowerLevel);
    EXPECT_EQ(a.m_fTowerCooltime, b.m_fTowerCooltime);
    EXPECT_EQ(a.m_iDay, b.m_iDay);
    EXPECT_EQ(a.m_fSkillTimer, b.m_fSkillTimer);
    EXPECT_EQ(a.m_iTutorial, b.m_iTutorial);
    EXPECT_EQ(a.m_bDisableBatterySave, b.m_bDisableBatterySave);
    EXPECT_EQ(a.m_bHideBalloon, b.m_bHideBalloon);
    EXPECT_EQ(a.m_bBGMMuted, b.m_bBGMMuted);
    EXPECT_EQ(a.m_bSoundMuted, b.m_bSoundMuted);
    EXPECT_EQ(a.m_sUserID, b.m_sUserID);
    EXPECT_EQ(a.m_iPetLevel, b.m_iPetLevel);
    EXPECT_EQ(a.m_iBDRound, b.m_iBDRound);
    EXPECT_EQ(a.m_fBDTimeLeft, b.m_fBDTimeLeft);
    EXPECT_EQ(a.m_lOfflineReward, b.m_lOfflineReward);
}

TEST_F(SaveRoundTripTest, AFullSaveThenChangedEntriesComeBackAfterReopening) {
    GameSaveData saved = played();
    {
        auto store = open();
        // With no earlier record to compare against, everything is written.
        saved.SavePlayData(*store, nullptr);
        store->Flush();
    }
    GameSaveData changed = saved;
    changed.m_lMoney = 1;
    // One slot of the array changes while its neighbours keep their values, so the save has to
    // find differences per slot.
    changed.m_ulTreasures[23] = 5;
    changed.m_iDay = 123457;
    {
        auto store = open();
        changed.SavePlayData(*store, &saved); // only the three changed entries
        store->Flush();
    }
    // This third store has saved nothing itself. The record it gives must combine the untouched
    // entries of the first save with the three of the second.
    auto store = open();
    GameSaveData loaded;
    loaded.LoadPlayData(*store);
    expectSameStoredFields(loaded, changed);
}

TEST_F(SaveRoundTripTest, ADamagedFileIsKeptAsideAndLoadsAsNoGame) {
    {
        auto store = open();
        played().SavePlayData(*store, nullptr);
        store->Flush();
    }
    {
        // Truncating replaces the whole database with a short text, header included. The store
        // above is already closed, so it cannot write over the damage.
        std::ofstream damage(m_dir / "hoardspire.db", std::ios::binary | std::ios::trunc);
        damage << "this is not a database any more";
    }
    auto store = open();
    GameSaveData loaded;
    loaded.LoadPlayData(*store);
    // Weapon level 0 is how the economy learns there is no game: it starts a new one.
    EXPECT_EQ(loaded.m_iWeaponLevel, 0);
    EXPECT_EQ(loaded.m_lMoney, 0u);
    bool keptAside = false;
    // Looks for the file by the start of its name, so the test does not depend on what follows the
    // prefix.
    for (const auto& entry : fs::directory_iterator(m_dir))
        keptAside |= entry.path().filename().string().starts_with("hoardspire.db.damaged-");
    EXPECT_TRUE(keptAside);
}

} // namespace
} // namespace hs
