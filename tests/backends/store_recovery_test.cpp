// A store that cannot be trusted as a whole gives way to the newest copy that can: the game
// that comes back is the last good one, whatever was done to the file.

#include "backends/desktop/prefs_tag.hpp"
#include "backends/desktop/sqlite_prefs_store.hpp"
#include "platform/log.hpp"
#include "support/recording_log.hpp"
#include "support/scratch_dir.hpp"

#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace hs::desktop {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

const std::vector<std::string> kKeys = {"aB3dE5gH", "q-9#x!0Z", "mmmmmmmm", "Zz12Zz12", "key five"};

class StoreRecoveryTest : public ::testing::Test {
protected:
    void SetUp() override { m_previousSink = platform::log::setSink(&m_log); }
    void TearDown() override { platform::log::setSink(m_previousSink); }

    std::unique_ptr<SqlitePrefsStore> open(const fs::path& file,
                                           const std::vector<std::string>& keys = kKeys) {
        SqlitePrefsStoreOptions options;
        options.essentialKey = "Level";
        options.now = [this] {
            // Each open a second later, so set-aside files sort as they were made.
            return std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000 + m_tick++));
        };
        auto store = std::make_unique<SqlitePrefsStore>(file, options);
        store->SetKeys(keys);
        return store;
    }
    std::unique_ptr<SqlitePrefsStore> open() { return open(m_file); }

    // A game saved at `level` in one session: ten entries, the weapon level among them.
    void play(int level, const fs::path& file) {
        auto store = open(file);
        store->SetInt("Level", level);
        for (int i = 0; i < 9; ++i)
            store->SetString("Treasure" + std::to_string(i), std::to_string(level * 100 + i));
        ASSERT_TRUE(store->tryFlush());
    }
    void play(int level) { play(level, m_file); }

    static void editFile(const fs::path& file, const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }

    test::ScratchDir m_scratch{"hs_recovery_test"};
    fs::path m_dir = m_scratch.path();
    fs::path m_file = m_dir / "hoardspire.db";
    test::RecordingSink m_log;
    platform::LogSink* m_previousSink = nullptr;
    int m_tick = 0;
};

// Three sessions: the file holds level 3, previous-1 level 2 (the copy made when the file
// holding it was opened cleanly), previous-2 level 1. Each fault, on its own, must bring back
// the newest copy that verifies.
TEST_F(StoreRecoveryTest, EachFaultBringsBackTheLastGoodGame) {
    const struct {
        const char* what;
        std::function<void(const fs::path&)> damage;
        int level;            // the game that comes back
        const char* restored; // from where; "" when the file itself is kept
    } cases[] = {
        {"weapon level deleted",
         [](const fs::path& file) { editFile(file, "DELETE FROM prefs WHERE key = 'Level'"); }, 2,
         "previous-1"},
        {"weapon level changed",
         [](const fs::path& file) { editFile(file, "UPDATE prefs SET value = 80 WHERE key = 'Level'"); }, 2,
         "previous-1"},
        {"most values changed",
         [](const fs::path& file) {
             editFile(file, "UPDATE prefs SET value = x'39393939' WHERE key <> 'Level'");
         },
         2, "previous-1"},
        {"identity replaced",
         [](const fs::path& file) { editFile(file, "UPDATE store_identity SET id = randomblob(16)"); }, 2,
         "previous-1"},
        {"file truncated", [](const fs::path& file) { fs::resize_file(file, 1000); }, 2, "previous-1"},
        {"bytes flipped in the file and the newest backup",
         [](const fs::path& file) {
             for (const fs::path& f : {file, fs::path(file.string() + ".previous-1")}) {
                 std::fstream out(f, std::ios::in | std::ios::out | std::ios::binary);
                 out.seekp(0);
                 out << std::string(100, '\x5A');
             }
         },
         1, "previous-2"},
        {"one treasure changed (the rest is trusted)",
         [](const fs::path& file) {
             editFile(file, "UPDATE prefs SET value = x'39' WHERE key = 'Treasure4'");
         },
         3, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : fs::directory_iterator(m_dir))
            fs::remove(e.path());
        for (int level = 1; level <= 3; ++level)
            play(level);
        c.damage(m_file);
        m_log.lines.clear();

        auto store = open();
        EXPECT_EQ(store->GetInt("Level", 0), c.level);
        EXPECT_EQ(store->GetString("Treasure1", "none"), std::to_string(c.level * 100 + 1));
        const std::string notice = store->TakeRestoreNotice();
        if (*c.restored) {
            ASSERT_TRUE(store->restoredFrom().has_value());
            EXPECT_THAT(store->restoredFrom()->string(), HasSubstr(c.restored));
            EXPECT_THAT(notice, HasSubstr(std::string("restored from hoardspire.db.") + c.restored));
            ASSERT_TRUE(store->setAsidePath().has_value());
            EXPECT_TRUE(fs::exists(*store->setAsidePath()));
            EXPECT_THAT(m_log.all(), HasSubstr("restored from"));
        } else {
            EXPECT_FALSE(store->restoredFrom().has_value());
            EXPECT_THAT(notice, IsEmpty());
            EXPECT_FALSE(store->HasKey("Treasure4"));
        }
        EXPECT_THAT(store->TakeRestoreNotice(), IsEmpty()) << "the notice is given once";

        // The game goes on from there and the next start is clean.
        store->SetInt("Level", 9);
        ASSERT_TRUE(store->tryFlush());
        store.reset();
        m_log.lines.clear();
        auto next = open();
        EXPECT_EQ(next->GetInt("Level", 0), 9);
        EXPECT_FALSE(next->restoredFrom().has_value());
    }
}

TEST_F(StoreRecoveryTest, WithNoCopyThatVerifiesANewGameStartsAndSaysSo) {
    play(4);
    editFile(m_file, "DELETE FROM prefs WHERE key = 'Level'");
    auto store = open();
    EXPECT_FALSE(store->HasKey("Treasure1"));
    EXPECT_FALSE(store->restoredFrom().has_value());
    EXPECT_THAT(store->TakeRestoreNotice(), HasSubstr("a new game starts"));
    ASSERT_TRUE(store->setAsidePath().has_value());
    // The damaged game is kept whole beside the new one.
    EXPECT_TRUE(fs::exists(*store->setAsidePath()));
}

// A store with no entries is a new game, not a damaged one.
TEST_F(StoreRecoveryTest, AnEmptyStoreIsANewGame) {
    { auto store = open(); }
    auto store = open();
    EXPECT_THAT(store->TakeRestoreNotice(), IsEmpty());
    EXPECT_FALSE(store->setAsidePath().has_value());
}

// Backups are taken only from a store whose every entry verified, so a damaged session can
// never push the last good copy out.
TEST_F(StoreRecoveryTest, ABackupIsTakenOnlyFromACleanLoad) {
    play(1);
    play(2); // previous-1: level 1
    editFile(m_file, "UPDATE prefs SET value = x'39' WHERE key = 'Treasure4'");
    for (int i = 0; i < 3; ++i) {
        auto store = open(); // level 2 with one entry failing: not clean
        EXPECT_EQ(store->GetInt("Level", 0), 2);
        store->SetString("Treasure5", "x");
        ASSERT_TRUE(store->tryFlush());
    }
    auto copy = open(fs::path(m_file.string() + ".previous-1"));
    EXPECT_EQ(copy->GetInt("Level", 0), 1);
    EXPECT_FALSE(fs::exists(m_file.string() + ".previous-2"));
}

// Every row is bound to its own store: a genuine row from another player's save does not
// verify in this one.
TEST_F(StoreRecoveryTest, ARowCopiedFromAnotherSaveDoesNotVerify) {
    const fs::path other = m_dir / "other.db";
    play(5, other);
    {
        auto store = open(other);
        store->SetString("Money", "900000000000000000");
        ASSERT_TRUE(store->tryFlush());
    }
    play(3);
    {
        auto store = open();
        store->SetString("Money", "120");
        ASSERT_TRUE(store->tryFlush());
    }
    editFile(m_file, "ATTACH '" + other.string() +
                         "' AS o; UPDATE prefs SET value = (SELECT value FROM o.prefs WHERE key = 'Money'), "
                         "tag = (SELECT tag FROM o.prefs WHERE key = 'Money') WHERE key = 'Money'");
    m_log.lines.clear();
    auto store = open();
    EXPECT_EQ(store->GetInt("Level", 0), 3);
    EXPECT_FALSE(store->HasKey("Money"));
    EXPECT_THAT(m_log.all(), HasSubstr("'Money'"));
}

// A store written before stores had an identity is read under its old tags once and carried
// over: afterwards it has an identity and every row its new tag.
TEST_F(StoreRecoveryTest, AnOlderStoreIsCarriedOverOnce) {
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(m_file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
                               " value, tag BLOB NOT NULL) WITHOUT ROWID; PRAGMA user_version = 1",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        PrefsTagger legacy(kKeys);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO prefs VALUES (?1, ?2, ?3, ?4)", -1, &insert, nullptr);
        const std::pair<const char*, PrefsValue> rows[] = {
            {"Level", std::int32_t{7}}, {"Money", std::string("4500")}, {"TowerCooltime", 12.5f}};
        for (const auto& [key, value] : rows) {
            PrefsTag tag;
            ASSERT_TRUE(legacy.tag(key, value, tag));
            sqlite3_bind_text(insert, 1, key, -1, SQLITE_STATIC);
            if (const auto* i = std::get_if<std::int32_t>(&value)) {
                sqlite3_bind_int(insert, 2, kKindInt);
                sqlite3_bind_int(insert, 3, *i);
            } else if (const auto* f = std::get_if<float>(&value)) {
                sqlite3_bind_int(insert, 2, kKindFloat);
                sqlite3_bind_double(insert, 3, *f);
            } else {
                const std::string& s = std::get<std::string>(value);
                sqlite3_bind_int(insert, 2, kKindString);
                sqlite3_bind_blob(insert, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            }
            sqlite3_bind_blob(insert, 4, tag.data(), static_cast<int>(tag.size()), SQLITE_TRANSIENT);
            ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_close(db);
    }
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        auto store = open();
        EXPECT_EQ(store->GetInt("Level", 0), 7);
        EXPECT_EQ(store->GetString("Money", ""), "4500");
        EXPECT_EQ(store->GetFloat("TowerCooltime", 0.0f), 12.5f);
        EXPECT_THAT(store->TakeRestoreNotice(), IsEmpty());
    }
    // The file is of the current format now: one identity, version 2.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(m_file.c_str(), &db), SQLITE_OK);
    for (const auto& [sql, expected] :
         {std::pair{"SELECT count(*) FROM store_identity", 1}, std::pair{"PRAGMA user_version", 2}}) {
        sqlite3_stmt* q = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, sql, -1, &q, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(q, 0), expected) << sql;
        sqlite3_finalize(q);
    }
    sqlite3_close(db);
}

} // namespace
} // namespace hs::desktop
