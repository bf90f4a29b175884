// The save store's thread: saves handed over are coalesced and written whole, nothing handed
// over is lost when the store closes, a failed write is reported and kept, and a process that
// stops without closing the store leaves a file with a whole, acknowledged save in it.

#include "backends/desktop/prefs_writer.hpp"
#include "backends/desktop/sqlite_prefs_store.hpp"
#include "platform/log.hpp"
#include "support/recording_log.hpp"
#include "support/scratch_dir.hpp"

#include <csignal>
#include <cstring>
#include <future>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace hs::desktop {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

const std::vector<std::string> kKeys = {"aB3dE5gH", "q-9#x!0Z", "mmmmmmmm", "Zz12Zz12", "key five"};

class PrefsWriterTest : public ::testing::Test {
protected:
    void SetUp() override { m_previousSink = platform::log::setSink(&m_log); }
    void TearDown() override { platform::log::setSink(m_previousSink); }

    std::unique_ptr<SqlitePrefsStore> open(const std::vector<std::string>& keys = kKeys) {
        auto store = std::make_unique<SqlitePrefsStore>(m_file, SqlitePrefsStoreOptions{0, {}});
        store->SetKeys(keys);
        return store;
    }

    // A file with the store's table, for a writer driven without a store around it.
    SqliteDb openTable() {
        sqlite3* raw = nullptr;
        EXPECT_EQ(sqlite3_open(m_file.c_str(), &raw), SQLITE_OK);
        SqliteDb db(raw);
        EXPECT_EQ(sqlite3_exec(raw,
                               "PRAGMA journal_mode=WAL; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL,"
                               " kind INTEGER NOT NULL, value, tag BLOB NOT NULL) WITHOUT ROWID",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        return db;
    }

    // The rows in the file whose tags verify under kKeys, as key -> value.
    std::map<std::string, PrefsValue> verifiedRows(sqlite3* db) {
        std::map<std::string, PrefsValue> rows;
        PrefsTagger tagger(kKeys);
        sqlite3_stmt* raw = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT key, kind, value, tag FROM prefs", -1, &raw, nullptr),
                  SQLITE_OK);
        SqliteStmt select(raw);
        while (sqlite3_step(raw) == SQLITE_ROW) {
            const std::string key(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)));
            PrefsValue value;
            if (sqlite3_column_int(raw, 1) == kKindInt)
                value = sqlite3_column_int(raw, 2);
            else
                value = std::string(static_cast<const char*>(sqlite3_column_blob(raw, 2)),
                                    static_cast<std::size_t>(sqlite3_column_bytes(raw, 2)));
            PrefsTag tag;
            std::memcpy(tag.data(), sqlite3_column_blob(raw, 3), tag.size());
            EXPECT_TRUE(tagger.verify(key, value, tag)) << key;
            rows[key] = value;
        }
        return rows;
    }

    static void handOver(PrefsWriter& writer, const std::vector<std::pair<std::string, PrefsValue>>& save) {
        std::vector<PrefsWriter::Change> changes;
        for (const auto& [key, value] : save)
            changes.push_back({key, &value});
        writer.handOver(changes);
    }

    test::ScratchDir m_scratch{"hs_writer_test"};
    fs::path m_file = m_scratch.path() / "hoardspire.db";
    test::RecordingSink m_log;
    platform::LogSink* m_previousSink = nullptr;
};

// Saves queued behind a busy store thread go out as one transaction holding the last value of
// each key. The first job stands in for a slow commit so the queue is certain to build up.
TEST_F(PrefsWriterTest, SavesQueuedBehindAWriteGoOutAsOneTransactionOfTheLastValues) {
    SqliteDb db = openTable();
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    PrefsWriter writer(m_file, db.get(), [released] { released.wait(); });
    writer.setTagger(std::make_shared<PrefsTagger>(kKeys));

    handOver(writer, {{"Money", std::string("100")}, {"Level", 1}});
    handOver(writer, {{"Money", std::string("200")}, {"Stone", 5}});
    handOver(writer, {{"Money", std::string("300")}});
    EXPECT_EQ(writer.unwrittenCount(), 3u);
    release.set_value();
    ASSERT_TRUE(writer.waitForWrites());

    const PrefsWriteStats stats = writer.stats();
    EXPECT_EQ(stats.savesHandedOver, 3u);
    EXPECT_EQ(stats.savesWritten, 3u);
    EXPECT_EQ(stats.commits, 1u);
    EXPECT_EQ(stats.entriesWritten, 3u);
    EXPECT_EQ(writer.unwrittenCount(), 0u);
    const std::map<std::string, PrefsValue> expected = {
        {"Level", 1}, {"Money", std::string("300")}, {"Stone", 5}};
    EXPECT_EQ(verifiedRows(db.get()), expected);
    EXPECT_TRUE(writer.writtenTag("Money").has_value());
}

// A batch that cannot be written stays queued, is reported to the next wait and in the log,
// and goes out with the next values once it can; a newer value of a key wins over it.
TEST_F(PrefsWriterTest, AFailedBatchIsReportedAndKeptUntilItCanBeWritten) {
    SqliteDb db = openTable();
    PrefsWriter writer(m_file, db.get(), nullptr);
    handOver(writer, {{"Money", std::string("100")}, {"Level", 1}}); // no keys to tag with yet
    EXPECT_FALSE(writer.waitForWrites());
    EXPECT_THAT(writer.writeError(), HasSubstr("no integrity keys"));
    EXPECT_THAT(m_log.all(), HasSubstr(m_file.string()));
    EXPECT_THAT(m_log.all(), HasSubstr("saving 2 entries failed"));
    EXPECT_EQ(writer.unwrittenCount(), 2u);
    EXPECT_FALSE(writer.writtenTag("Money").has_value());

    writer.setTagger(std::make_shared<PrefsTagger>(kKeys));
    handOver(writer, {{"Money", std::string("150")}});
    ASSERT_TRUE(writer.waitForWrites());
    EXPECT_THAT(writer.writeError(), IsEmpty());
    const std::map<std::string, PrefsValue> expected = {{"Level", 1}, {"Money", std::string("150")}};
    EXPECT_EQ(verifiedRows(db.get()), expected);
    EXPECT_GE(writer.stats().failedCommits, 1u); // the wait may have tried it once more
    EXPECT_EQ(writer.stats().savesWritten, 2u);
}

// Many saves handed over without waiting: reads see each at once, and closing the store
// waits until the last value of every key is in the file.
TEST_F(PrefsWriterTest, ClosingTheStoreWritesEverySaveHandedOver) {
    {
        auto store = open();
        store->SetInt("Early", 7); // only in the first save
        for (int i = 1; i <= 200; ++i) {
            store->SetInt("Level", i);
            store->SetString("Money", std::to_string(i * 1000));
            store->Flush();
            ASSERT_EQ(store->GetInt("Level", 0), i);
        }
        store->SetInt("NotSaved", 1); // set, never flushed: stays out of the file
    }
    auto store = open();
    EXPECT_EQ(store->GetInt("Early", 0), 7);
    EXPECT_EQ(store->GetInt("Level", 0), 200);
    EXPECT_EQ(store->GetString("Money", ""), "200000");
    EXPECT_FALSE(store->HasKey("NotSaved"));
    EXPECT_THAT(m_log.all(), Not(HasSubstr("failed")));
}

// New keys in the same session read what the file holds: values already written under the
// old keys read as missing, as they would after reopening with the new keys.
TEST_F(PrefsWriterTest, NewKeysCheckWhatThisSessionWroteUnderTheOldOnes) {
    auto store = open();
    store->SetInt("Level", 4);
    store->Flush(); // not waited for: SetKeys lets it go out under the keys it was saved with
    std::vector<std::string> other = kKeys;
    other[0] = "otherkey";
    store->SetKeys(other);
    EXPECT_FALSE(store->HasKey("Level"));
    EXPECT_THAT(m_log.all(), HasSubstr("'Level'"));
    store->SetInt("Level", 5);
    ASSERT_TRUE(store->tryFlush());
    store.reset();
    EXPECT_EQ(open(other)->GetInt("Level", 0), 5);
}

// Files may not grow past `bytes` while it lives, as on a full disk; the signal that would
// end the process is ignored so the write fails with an error instead.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};

rlim_t largestFileIn(const fs::path& dir) {
    std::uintmax_t largest = 0;
    for (const auto& e : fs::directory_iterator(dir))
        largest = std::max(largest, e.file_size());
    return static_cast<rlim_t>(largest);
}

TEST_F(PrefsWriterTest, AWriteTheDiskRefusesIsReportedAndSavedOnceThereIsRoom) {
    auto store = open();
    store->SetInt("Level", 1);
    ASSERT_TRUE(store->tryFlush());
    {
        FileSizeLimit full(largestFileIn(m_scratch.path()));
        store->SetString("Money", std::string(3000, '9'));
        store->Flush();
        EXPECT_FALSE(store->waitForWrites());
        EXPECT_THAT(store->writeError(), Not(IsEmpty()));
        EXPECT_THAT(m_log.all(), HasSubstr(m_file.string() + ": saving 1 entries failed"));
        EXPECT_EQ(store->unwrittenCount(), 1u);
        EXPECT_EQ(store->GetString("Money", ""), std::string(3000, '9'));
    }
    EXPECT_TRUE(store->waitForWrites()); // asking again tries again
    EXPECT_THAT(store->writeError(), IsEmpty());
    store.reset();
    EXPECT_EQ(open()->GetString("Money", ""), std::string(3000, '9'));
}

TEST_F(PrefsWriterTest, ValuesTheDiskStillRefusesAtCloseAreLoggedByKeyAndTheFileStaysGood) {
    auto store = open();
    store->SetInt("Level", 1);
    ASSERT_TRUE(store->tryFlush());
    {
        FileSizeLimit full(largestFileIn(m_scratch.path()));
        store->SetString("Money", std::string(3000, '9'));
        store->Flush();
        store.reset();
    }
    EXPECT_THAT(m_log.all(), HasSubstr(m_file.string() + ": 1 entries could not be saved before the store "
                                                         "closed and are lost: 'Money'"));
    store = open();
    EXPECT_EQ(store->setAsidePath(), std::nullopt);
    EXPECT_EQ(store->GetInt("Level", 0), 1);
    EXPECT_FALSE(store->HasKey("Money"));
}

// A process that ends without closing the store (a crash, a kill) loses at most the saves
// after the last one acknowledged, and the file holds one whole save: every key of it from
// the same save, none damaged.
TEST_F(PrefsWriterTest, AStopWithoutClosingKeepsAWholeAcknowledgedSave) {
    constexpr int kAcknowledged = 20;
    constexpr int kSaves = 300;
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        SqlitePrefsStore store(m_file, SqlitePrefsStoreOptions{0, {}});
        store.SetKeys(kKeys);
        for (int i = 1; i <= kSaves; ++i) {
            for (const char* key : {"A", "B", "C"})
                store.SetString(key,
                                std::to_string(i) + std::string(static_cast<std::size_t>(i % 7) * 300, '.'));
            store.SetInt("Save", i);
            const bool ok = i <= kAcknowledged ? store.tryFlush() : (store.Flush(), true);
            if (!ok)
                _exit(3);
        }
        _exit(0); // no destructor: whatever the store thread has not committed is gone
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    auto store = open();
    EXPECT_EQ(store->setAsidePath(), std::nullopt);
    const int save = store->GetInt("Save", 0);
    EXPECT_GE(save, kAcknowledged);
    EXPECT_LE(save, kSaves);
    for (const char* key : {"A", "B", "C"})
        EXPECT_EQ(store->GetString(key, ""),
                  std::to_string(save) + std::string(static_cast<std::size_t>(save % 7) * 300, '.'))
            << key;
    EXPECT_THAT(m_log.all(), Not(HasSubstr("integrity")));
}

} // namespace
} // namespace hs::desktop
