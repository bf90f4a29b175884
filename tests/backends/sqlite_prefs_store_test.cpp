/*
 * Drives the SQLite-backed preference store through real files: values are set and flushed, the
 * store is closed, and the file is reopened, often after being edited or damaged in between. The
 * fixture supplies a scratch folder, a recorded log and a helper that opens a store and hands it
 * its keys, since saved values read as missing until then. A file belongs to one open store at a
 * time, so tests destroy one store before opening the next on the same path. Results are judged by
 * the values read back, the log lines and the files left in the folder.
 */
#include "backends/desktop/sqlite_prefs_store.hpp"
#include "platform/log.hpp"
#include "support/recording_log.hpp"
#include "support/scratch_dir.hpp"

#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <regex>
#include <sqlite3.h>
#include <thread>
#include <variant>

namespace hs::desktop {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

using test::RecordingSink;

// Order counts as well as text: one test swaps the first two keys and expects the store to be
// refused. The strings are also searched for in the log and in the raw file, so a key must not be
// something that turns up there by itself.
const std::vector<std::string> kKeys = {"aB3dE5gH", "q-9#x!0Z", "mmmmmmmm", "Zz12Zz12", "key five"};

// Binary mode keeps the bytes as they are, which the comparison of a damaged file with its
// set-aside copy relies on. A file that cannot be opened gives an empty string, not an error.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A scratch folder per test with the store file in it; log lines recorded.
class SqlitePrefsStoreTest : public ::testing::Test {
protected:
    // The sink goes in before a test opens its first store. TearDown has to put the earlier one
    // back, because m_log dies with the fixture and must not stay registered.
    void SetUp() override { m_previousSink = platform::log::setSink(&m_log); }
    void TearDown() override { platform::log::setSink(m_previousSink); }

    std::unique_ptr<SqlitePrefsStore> open(const std::vector<std::string>& keys = kKeys, int backups = 2) {
        SqlitePrefsStoreOptions options;
        options.backups = backups;
        // The clock stands still at 1,800,000,000 seconds, so two files set aside by one test get
        // the same time stamp. The tests of the stamped names depend on that.
        options.now = [] {
            return std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));
        };
        auto store = std::make_unique<SqlitePrefsStore>(m_file, options);
        store->SetKeys(keys);
        return store;
    }

    // Runs SQL on the closed store file with a connection of its own, as an outside editor.
    void editFile(const char* sql) {
        // The store must be closed by now, as it keeps the file to itself. If there is no file,
        // sqlite3_open makes one, which the "unknown table" case uses to build a database from
        // nothing.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(m_file.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        // sqlite3_exec runs all statements in the text, separated by semicolons, and stops at the
        // first error. The row-renaming edit needs this, as it deletes one row before it changes
        // another.
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
        EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (error ? error : "");
        // SQLite allocates the message, so it is released with sqlite3_free, which accepts the
        // null left after a success.
        sqlite3_free(error);
        sqlite3_close(db);
    }

    std::vector<fs::path> filesStartingWith(const std::string& prefix) const {
        // The paths are gathered before returning, so a caller can delete the files without
        // disturbing a directory walk that is still going on.
        std::vector<fs::path> found;
        // rfind with position 0 tests the start of the name only. The prefix "hoardspire.db"
        // therefore also finds the -wal, .previous- and .damaged- files, while
        // "hoardspire.db.damaged" finds just the ones set aside.
        for (const auto& e : fs::directory_iterator(m_dir))
            if (e.path().filename().string().rfind(prefix, 0) == 0)
                found.push_back(e.path());
        return found;
    }

    // Members are initialised in the order declared: m_dir takes its path from m_scratch and
    // m_file is built from m_dir, so these three must stay in this order.
    test::ScratchDir m_scratch{"hs_store_test"};
    fs::path m_dir = m_scratch.path();
    fs::path m_file = m_dir / "hoardspire.db";
    RecordingSink m_log;
    platform::LogSink* m_previousSink = nullptr;
};

using Value = std::variant<std::int32_t, float, std::string>;
// The type held in the variant is the kind under test; it picks both the setter and the getter.
struct Case {
    std::string key;
    Value value;
};

// Awkward keys and values: limits, float bit patterns SQLite could lose, quotes that would
// break SQL built from text, non-ASCII, embedded NUL, empty.
const std::vector<Case>& awkwardCases() {
    // Built once and shared by reference. The lengths 7 and 4 in the last entry keep the bytes
    // after the embedded NUL; without them the strings would end at "nul" and "a".
    static const std::vector<Case> cases = {
        {"Level", std::int32_t{42}},
        {"IntMin", std::numeric_limits<std::int32_t>::min()},
        {"IntMax", std::numeric_limits<std::int32_t>::max()},
        {"TowerCooltime", 599.75f},
        {"NegZero", -0.0f},
        {"Denormal", std::numeric_limits<float>::denorm_min()},
        {"Infinity", -std::numeric_limits<float>::infinity()},
        {"NaN", std::numeric_limits<float>::quiet_NaN()},
        {"Money", std::string("900000000000000000")},
        {"Empty", std::string()},
        {"Quote's \"key\"; DROP TABLE prefs;--", std::string("it's \"quoted\"'); DELETE FROM prefs;--")},
        {"\xED\x94\x8C\xEB\xA0\x88\xEC\x9D\xB4\xEC\x96\xB4",
         std::string("\xE9\xBE\x8D \xF0\x9F\x90\x89 caf\xC3\xA9")},
        {std::string("nul\0key", 7), std::string("a\0b\xFF", 4)},
    };
    return cases;
}

void setValue(platform::PrefsStore& store, const Case& c) {
    if (const auto* i = std::get_if<std::int32_t>(&c.value))
        store.SetInt(c.key, *i);
    else if (const auto* f = std::get_if<float>(&c.value))
        store.SetFloat(c.key, *f);
    else
        store.SetString(c.key, std::get<std::string>(c.value));
}

// Compares floats by bit pattern (NaN equal to NaN, -0 not equal to +0).
void expectValue(const platform::PrefsStore& store, const Case& c) {
    // The helper runs in loops over many keys, so the trace adds the key to a failure message that
    // would otherwise show only the values.
    SCOPED_TRACE(c.key);
    EXPECT_TRUE(store.HasKey(c.key));
    if (const auto* i = std::get_if<std::int32_t>(&c.value)) {
        // The defaults passed here and below (7, 7.0f and "default") are not among the table's
        // values, so a missing key cannot pass by luck.
        EXPECT_EQ(store.GetInt(c.key, 7), *i);
    } else if (const auto* f = std::get_if<float>(&c.value)) {
        const float got = store.GetFloat(c.key, 7.0f);
        // Only being a NaN is asked for, not the same NaN bits. For the rest the bits decide:
        // -0.0f is 0x80000000 and 0.0f is 0, though == calls them equal.
        if (std::isnan(*f))
            EXPECT_TRUE(std::isnan(got));
        else
            EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(*f)) << got;
    } else {
        EXPECT_EQ(store.GetString(c.key, "default"), std::get<std::string>(c.value));
    }
}

// Values are read three ways: while still pending, and after a flush and a close from the file
// alone. The inner block ends the first store's life so that the second can open the file.
TEST_F(SqlitePrefsStoreTest, EveryKindRoundTripsThroughTheFileExactly) {
    {
        auto store = open();
        EXPECT_TRUE(store->HasKeys());
        for (const Case& c : awkwardCases())
            setValue(*store, c);
        for (const Case& c : awkwardCases()) // readable before the flush too
            expectValue(*store, c);
        EXPECT_TRUE(store->tryFlush());
        EXPECT_EQ(store->pendingCount(), 0u);
    }
    auto reopened = open();
    EXPECT_EQ(reopened->setAsidePath(), std::nullopt);
    for (const Case& c : awkwardCases())
        expectValue(*reopened, c);
    EXPECT_TRUE(m_log.lines.empty()) << m_log.all();
}

// A read has to match the kind as well as the key, and nothing is converted: "100" saved as a
// string does not become the number 100, so GetInt returns its default of -1.
TEST_F(SqlitePrefsStoreTest, MissingKeysAndKindMismatchesReadAsTheDefault) {
    {
        auto store = open();
        store->SetInt("Stone", 5);
        store->SetString("Money", "100");
        store->SetInt("Swapped", 1);
        store->SetString("Swapped", "now a string"); // the later kind replaces the earlier
        store->Flush();
    }
    auto store = open();
    EXPECT_FALSE(store->HasKey("Level"));
    EXPECT_EQ(store->GetInt("Level", -1), -1);
    EXPECT_EQ(store->GetFloat("Level", 2.5f), 2.5f);
    EXPECT_EQ(store->GetString("Level", "0"), "0");
    EXPECT_EQ(store->GetString("Stone", "none"), "none");
    EXPECT_EQ(store->GetInt("Money", -1), -1);
    EXPECT_EQ(store->GetInt("Swapped", -1), -1);
    EXPECT_EQ(store->GetString("Swapped", ""), "now a string");
}

// Each edit is what a player with an SQLite editor might try on the "Stone" row.
TEST_F(SqlitePrefsStoreTest, ATamperedRowReadsAsMissingWhileTheOthersLoad) {
    // A tag must fit key, kind and value together. The copied-tag edit shows why the key is part
    // of it: Level was saved as 3, so value 3 with Level's tag is a genuine pair, yet it must not
    // count under Stone.
    const struct {
        const char* what;
        const char* sql;
    } edits[] = {
        {"value raised", "UPDATE prefs SET value = 999999 WHERE key = 'Stone'"},
        {"value of another type", "UPDATE prefs SET value = 999999.0 WHERE key = 'Stone'"},
        {"kind changed", "UPDATE prefs SET kind = 1 WHERE key = 'Stone'"},
        {"tag copied from another row",
         "UPDATE prefs SET value = 3, tag = (SELECT tag FROM prefs WHERE key = 'Level') WHERE key = 'Stone'"},
        {"row renamed onto another key", "DELETE FROM prefs WHERE key = 'Level';"
                                         "UPDATE prefs SET key = 'Level' WHERE key = 'Stone'"},
        {"tag cut short", "UPDATE prefs SET tag = substr(tag, 1, 31) WHERE key = 'Stone'"},
        {"tag removed", "UPDATE prefs SET tag = x'' WHERE key = 'Stone'"},
        {"key made a blob", "UPDATE prefs SET key = CAST('Stone' AS BLOB) WHERE key = 'Stone'"},
    };
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.what);
        // Each edit starts from a newly written file, so the changes of one round cannot add up
        // with those of the next.
        fs::remove(m_file);
        {
            auto store = open(kKeys, 0);
            store->SetInt("Level", 3);
            store->SetInt("Stone", 20);
            store->SetString("Money", "12345");
            store->SetFloat("Skill0", 1.5f);
            store->Flush();
        }
        editFile(edit.sql);
        // Drops what was logged while the good file was written, so the check below sees only the
        // lines from opening the edited one.
        m_log.lines.clear();
        auto store = open(kKeys, 0);
        EXPECT_FALSE(store->HasKey("Stone"));
        EXPECT_EQ(store->GetInt("Stone", 0), 0);
        EXPECT_EQ(store->GetString("Money", "0"), "12345");
        EXPECT_EQ(store->GetFloat("Skill0", 0.0f), 1.5f);
        // The rename deleted Level's own row and put Stone's in its place, so here Level fails
        // along with Stone. In the other rounds Level must still load as 3.
        if (std::string_view(edit.what) != "row renamed onto another key")
            EXPECT_EQ(store->GetInt("Level", 0), 3);
        else
            EXPECT_FALSE(store->HasKey("Level"));
        EXPECT_EQ(store->setAsidePath(), std::nullopt); // an untrusted entry is not a damaged file
        EXPECT_THAT(m_log.all(), HasSubstr("hoardspire.db"));

        // Writing the key again makes it good.
        store->SetInt("Stone", 21);
        store->Flush();
        // Closing first frees the file for the store opened in the next line, which proves that
        // the new value came from disk.
        store.reset();
        EXPECT_EQ(open(kKeys, 0)->GetInt("Stone", 0), 21);
    }
}

// Keys that changed (a typo, an update that rotated one) make the whole store fail: it is
// kept aside untouched and a new game starts; the right keys bring the game back.
TEST_F(SqlitePrefsStoreTest, WrongOrReorderedKeysSetTheStoreAsideAndTheRightKeysBringItBack) {
    {
        auto store = open();
        for (const Case& c : awkwardCases())
            setValue(*store, c);
        store->Flush();
    }
    // The two smallest mistakes: one letter changed in the last key, and the right five keys with
    // the first two swapped.
    std::vector<std::string> wrong = kKeys;
    wrong[4] = "key fivf";
    std::vector<std::string> reordered = kKeys;
    std::swap(reordered[0], reordered[1]);
    // The first round meets the file written with the right keys. The second meets the new game
    // that the first round saved under the wrong ones, so it too must fail and be set aside.
    for (const auto& keys : {wrong, reordered}) {
        m_log.lines.clear();
        auto store = open(keys, 2);
        for (const Case& c : awkwardCases()) {
            EXPECT_FALSE(store->HasKey(c.key));
            EXPECT_EQ(store->GetInt(c.key, -5), -5);
        }
        EXPECT_THAT(m_log.all(), HasSubstr("failed its integrity check"));
        EXPECT_THAT(store->TakeRestoreNotice(), HasSubstr("a new game starts"));
        EXPECT_TRUE(store->setAsidePath().has_value());
        // The new game is played and saved under the wrong keys.
        store->SetInt("Level", 1);
        store->Flush();
    }
    // The keys never reach the log, and the right keys bring the first game back from where
    // it was kept.
    for (const std::string& k : kKeys)
        EXPECT_THAT(m_log.all(), Not(HasSubstr(k)));
    // The file now in place was saved under the reordered keys and fails under the right ones. The
    // store has to go on to the files set aside earlier and take one that passes.
    auto store = open(kKeys, 2);
    for (const Case& c : awkwardCases())
        expectValue(*store, c);
    ASSERT_TRUE(store->restoredFrom().has_value());
    EXPECT_THAT(store->restoredFrom()->filename().string(), HasSubstr("hoardspire.db.damaged-"));
}

TEST_F(SqlitePrefsStoreTest, TheKeysAreNotInTheFile) {
    {
        auto store = open();
        store->SetString("Player", "someone");
        store->Flush();
    }
    // Finding "someone" first proves that the row was written in readable form, so the absence of
    // the keys says something.
    const std::string bytes = readBytes(m_file);
    EXPECT_THAT(bytes, HasSubstr("someone"));
    for (const std::string& k : kKeys)
        EXPECT_THAT(bytes, Not(HasSubstr(k)));
}

TEST_F(SqlitePrefsStoreTest, OnlyFlushedValuesReachTheDisk) {
    auto store = open();
    store->SetInt("Level", 9);
    store->SetString("Money", "500");
    ASSERT_TRUE(store->tryFlush());
    store->SetString("Money", "700"); // not flushed
    store->SetInt("Day", 3);          // not flushed
    // Money counts as pending again although an older value is on disk, and Day is new, which
    // makes 2.
    EXPECT_EQ(store->pendingCount(), 2u);

    // What a power cut leaves behind: the files as they are now, the store still open.
    const fs::path crash = m_dir / "crash";
    // Committed data can still sit in the -wal file while the store is open, so it is copied along
    // with the database. The copy gets a folder of its own because the original is still held.
    fs::create_directory(crash);
    for (const char* name : {"hoardspire.db", "hoardspire.db-wal"})
        if (fs::exists(m_dir / name))
            fs::copy_file(m_dir / name, crash / name);
    {
        SqlitePrefsStore copy(crash / "hoardspire.db", SqlitePrefsStoreOptions{0, {}});
        copy.SetKeys(kKeys);
        EXPECT_EQ(copy.GetInt("Level", 0), 9);
        EXPECT_EQ(copy.GetString("Money", "0"), "500");
        EXPECT_FALSE(copy.HasKey("Day"));
    }

    store.reset(); // closing does not save pending values either
    auto reopened = open();
    EXPECT_EQ(reopened->GetInt("Level", 0), 9);
    EXPECT_EQ(reopened->GetString("Money", "0"), "500");
    EXPECT_FALSE(reopened->HasKey("Day"));
}

TEST_F(SqlitePrefsStoreTest, AFlushWithoutKeysSavesNothingAndKeepsTheValuesPending) {
    // A value set before the keys arrive is not lost: the failed flush leaves it pending, SetKeys
    // does not wipe it, and the next flush saves it.
    SqlitePrefsStore store(m_file);
    EXPECT_FALSE(store.HasKeys());
    store.SetInt("Level", 4);
    EXPECT_FALSE(store.tryFlush());
    EXPECT_THAT(m_log.all(), HasSubstr("no integrity keys"));
    EXPECT_EQ(store.pendingCount(), 1u);
    store.SetKeys(kKeys);
    EXPECT_EQ(store.GetInt("Level", 0), 4);
    EXPECT_TRUE(store.tryFlush());
}

TEST_F(SqlitePrefsStoreTest, ValuesBeforeTheKeysAreGivenReadAsMissing) {
    {
        auto store = open();
        store->SetInt("Level", 4);
        store->Flush();
    }
    // Without keys the rows cannot be checked, so they read as missing. SetKeys makes them
    // readable on the same store, without opening the file again.
    SqlitePrefsStore store(m_file);
    EXPECT_FALSE(store.HasKey("Level"));
    store.SetKeys(kKeys);
    EXPECT_EQ(store.GetInt("Level", 0), 4);
}

// A damaged file is kept, byte for byte, under a stamped name, and a fresh store is used.
TEST_F(SqlitePrefsStoreTest, AnUnreadableFileIsSetAsideAndAFreshStoreStarts) {
    // The 400 values alone come to 40,000 bytes, more than nine pages of 4096. The store closes
    // when the lambda returns, so the damage is done to a file nobody holds.
    auto goodStore = [&] {
        fs::remove(m_file);
        auto store = open(kKeys, 0);
        // Enough rows for several pages, so a cut or an overwrite hits real structure.
        for (int i = 0; i < 400; ++i)
            store->SetString("Treasure" + std::to_string(i),
                             std::string(100, static_cast<char>('a' + i % 26)));
        store->Flush();
    };
    auto overwrite = [&](std::size_t at, std::size_t count) {
        // Opening for both reading and writing keeps the old contents; with out alone the file
        // would be emptied before the bytes are written.
        std::fstream f(m_file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(at));
        f << std::string(count, '\xA5');
    };
    const struct {
        const char* what;
        std::function<void()> damage;
        const char* reason;
    } cases[] = {
        {"garbage", [&] { std::ofstream(m_file, std::ios::binary) << std::string(5000, 'x') << "garbage"; },
         "not a database"},
        {"truncated",
         [&] {
             // The first half still begins with a proper SQLite header, so the damage lies in the
             // missing pages and not in the file's type.
             goodStore();
             fs::resize_file(m_file, fs::file_size(m_file) / 2);
         },
         ""},
        {"corrupt page",
         [&] {
             goodStore();
             // Byte 12,288 is the start of the fourth page when pages are 4096 bytes.
             overwrite(3 * 4096, 200);
         },
         ""},
        {"newer schema",
         [&] {
             goodStore();
             editFile("PRAGMA user_version = 7");
         },
         "schema version 7"},
        {"foreign schema",
         [&] {
             // The game's own rows are whole here; one extra table is enough for the file to be
             // refused.
             goodStore();
             editFile("CREATE TABLE other (x)");
         },
         "not the game's"},
        {"unknown table", [&] { editFile("CREATE TABLE t (x); PRAGMA user_version = 1"); }, "not the game's"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // This also clears the file set aside in the round before. With the clock standing still,
        // a leftover would push the next one to a name ending in "-2", which the pattern below
        // rejects.
        for (const fs::path& p : filesStartingWith("hoardspire.db"))
            fs::remove(p);
        c.damage();
        // Read before the store opens, because opening moves the damaged file to another name.
        const std::string oldBytes = readBytes(m_file);
        m_log.lines.clear();

        auto store = open(kKeys, 0);
        ASSERT_TRUE(store->setAsidePath().has_value());
        const fs::path aside = *store->setAsidePath();
        EXPECT_TRUE(
            std::regex_match(aside.filename().string(), std::regex(R"(hoardspire\.db\.damaged-\d{8}-\d{6})")))
            << aside;
        // Comparing inside EXPECT_TRUE keeps a failure from printing the whole contents of both
        // files.
        EXPECT_TRUE(readBytes(aside) == oldBytes) << "the set-aside file differs from the damaged one";
        EXPECT_THAT(m_log.all(), HasSubstr(aside.string()));
        EXPECT_THAT(m_log.all(), HasSubstr(c.reason));
        EXPECT_FALSE(store->HasKey("Treasure1"));

        store->SetInt("Level", 1);
        EXPECT_TRUE(store->tryFlush());
        store.reset();
        auto fresh = open(kKeys, 0);
        EXPECT_EQ(fresh->GetInt("Level", 0), 1);
        // setAsidePath speaks of the present opening only, so a store that opens a good file
        // reports nothing even though an older damaged file was set aside.
        EXPECT_EQ(fresh->setAsidePath(), std::nullopt);
    }
}

TEST_F(SqlitePrefsStoreTest, ASecondDamagedFileInTheSameSecondGetsItsOwnName) {
    std::ofstream(m_file, std::ios::binary) << "first bad file, and long enough to be looked at......";
    // The unnamed store lives until the end of this statement. The path is copied out of it, and
    // the file is then free to be overwritten with the second batch of bad bytes.
    const fs::path first = *open()->setAsidePath();
    std::ofstream(m_file, std::ios::binary) << "second bad file, and long enough to be looked at.....";
    const fs::path second = *open()->setAsidePath();
    EXPECT_NE(first, second);
    EXPECT_EQ(second.string(), first.string() + "-2");
    EXPECT_THAT(readBytes(first), HasSubstr("first"));
    EXPECT_THAT(readBytes(second), HasSubstr("second"));
}

TEST_F(SqlitePrefsStoreTest, AnEmptyFileBecomesAStore) {
    // Leaves a file of zero bytes, which SQLite takes as a new database, so it must not be treated
    // as damaged.
    std::ofstream(m_file, std::ios::binary).flush();
    auto store = open();
    EXPECT_EQ(store->setAsidePath(), std::nullopt);
    store->SetInt("Level", 2);
    EXPECT_TRUE(store->tryFlush());
}

TEST_F(SqlitePrefsStoreTest, AFileInUseByAnotherCopyOfTheGameIsLeftAlone) {
    auto running = open();
    running->SetInt("Level", 8);
    running->Flush();
    try {
        SqlitePrefsStoreOptions options;
        // The second store waits this long for the file before it gives up; a short wait keeps the
        // test quick.
        options.busyTimeout = std::chrono::milliseconds(50);
        SqlitePrefsStore second(m_file, options);
        FAIL() << "a second store opened the file in use";
    } catch (const StoreError& e) {
        EXPECT_THAT(e.what(), HasSubstr("in use by another running copy"));
        EXPECT_THAT(e.what(), HasSubstr(m_file.string()));
    }
    // A busy file must not be mistaken for a damaged one: moving it away would pull it from under
    // the running game, which has to be able to go on saving.
    EXPECT_TRUE(filesStartingWith("hoardspire.db.damaged").empty());
    running->SetInt("Level", 9);
    EXPECT_TRUE(running->tryFlush());
}

// Two copies of the game started together on an empty folder: one plays, the other waits its
// time out and says the file is in use, never that a database is locked, and never do both
// give up. The race is run many times so the unlucky orders come up.
TEST_F(SqlitePrefsStoreTest, TwoCopiesStartedTogetherOnAnEmptyFolderLetOnePlay) {
    for (int round = 0; round < 20; ++round) {
        // A new name each round, so that both copies find no file and race to create it.
        const fs::path file = m_dir / ("race-" + std::to_string(round) + ".db");
        std::array<std::unique_ptr<SqlitePrefsStore>, 2> stores;
        std::array<std::string, 2> errors;
        std::atomic<int> ready{0};
        auto start = [&](std::size_t i) {
            ++ready;
            // Both threads spin here until the other has arrived, so the two constructors start as
            // close together as possible.
            while (ready.load() < 2) {
            }
            try {
                SqlitePrefsStoreOptions options;
                options.busyTimeout = std::chrono::milliseconds(100);
                // Each thread writes only its own slot, so the arrays need no lock, and join comes
                // before they are read. The winner stays open in stores until the round ends, so
                // the loser cannot get the file while it waits.
                stores[i] = std::make_unique<SqlitePrefsStore>(file, options);
            } catch (const StoreError& e) {
                errors[i] = e.what();
            }
        };
        std::thread other(start, 1);
        start(0);
        other.join();
        const int opened = (stores[0] ? 1 : 0) + (stores[1] ? 1 : 0);
        ASSERT_EQ(opened, 1) << "round " << round << ": " << errors[0] << " / " << errors[1];
        const std::string& refusal = stores[0] ? errors[1] : errors[0];
        EXPECT_THAT(refusal, HasSubstr("in use by another running copy")) << "round " << round;
        EXPECT_THAT(refusal, HasSubstr(file.string()));
        EXPECT_THAT(refusal, Not(HasSubstr("locked")));
    }
}

// A copy is taken on opening, before new values are written. The fourth opening copies level 3 to
// previous-1 and moves level 2 to previous-2; level 1 drops out, as only two copies are kept.
TEST_F(SqlitePrefsStoreTest, EachGoodOpenKeepsRotatingCopies) {
    for (int level = 1; level <= 3; ++level) {
        auto store = open();
        store->SetInt("Level", level);
        store->Flush();
    }
    auto latest = open(); // copies the file holding level 3
    EXPECT_EQ(latest->GetInt("Level", 0), 3);
    latest.reset();
    EXPECT_FALSE(fs::exists(m_dir / "hoardspire.db.previous-3"));
    for (const auto& [name, level] :
         {std::pair{"hoardspire.db.previous-1", 3}, {"hoardspire.db.previous-2", 2}}) {
        // Each copy is a complete store: opened under its own name with the same keys, it passes
        // the check and gives its level.
        SqlitePrefsStore copy(m_dir / name, SqlitePrefsStoreOptions{0, {}});
        copy.SetKeys(kKeys);
        EXPECT_EQ(copy.GetInt("Level", 0), level) << name;
    }
}

} // namespace
} // namespace hs::desktop
