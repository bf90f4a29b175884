#pragma once
// The desktop's tamper-evident preferences store: one SQLite file, one tagged row per key.

#include "platform/prefs_store.hpp"

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace hs::desktop {

// The store file cannot be used and cannot be replaced without losing something (it is in
// use by another running copy, it is write-protected, or a fresh one cannot be created).
// The message names the file and the reason.
struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct SqlitePrefsStoreOptions {
    // Rotating copies of the last good file kept beside it (<file>.previous-1 is the newest).
    int backups = 2;
    // The wall clock that names a damaged file set aside; tests pin it. Empty: the system clock.
    std::function<std::chrono::system_clock::time_point()> now;
};

// Keeps the game's key/value save in memory, loaded once at open, and writes the keys
// changed since the last Flush() in one durable SQLite transaction.
//
// File format, schema version 1 (PRAGMA user_version = 1):
//
//   CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,
//                       value, tag BLOB NOT NULL) WITHOUT ROWID
//
// - key: the game's key, its bytes exactly as given.
// - kind: 0 = 32-bit integer, 1 = single-precision float, 2 = string.
// - value (declared without a type, so SQLite keeps what is bound): an INTEGER in the
//   32-bit range for kind 0; a REAL holding a float exactly for kind 1 (NULL stands for
//   NaN, which SQLite cannot store as a REAL); a BLOB of the string's bytes for kind 2.
// - tag: 32 bytes, HMAC-SHA256 of the message below under the integrity keys.
//
// Tag message: the 8 ASCII bytes "HSPREFS1", then the key's length as 4 bytes little
// endian and its bytes, then the kind as one byte, then the value's length (4 bytes little
// endian) and its bytes: an integer as 4 bytes little endian two's complement, a float as
// its IEEE-754 bit pattern as 4 bytes little endian (every NaN as 0x7FC00000), a string as
// its bytes. The length prefixes keep one field from running into the next.
// HMAC key: each integrity key, in the order given, as its length (4 bytes little endian)
// followed by its bytes. The integrity keys are never written to the file or the log.
//
// A row whose tag does not verify, or that is malformed, reads as missing; the others load.
// The file must hold exactly this table (no other tables, views or triggers).
//
// Opening: a file that SQLite cannot open, that is not a database, that fails
// PRAGMA integrity_check or that carries another schema is renamed aside to
// <file>.damaged-YYYYMMDD-HHMMSS (local time; "-2", "-3", ... when taken), together with its
// -wal/-shm/-journal companions; the reason and the new place are logged and a fresh store
// is used. Nothing is deleted. A file held by another running copy of the game is not
// touched: the constructor throws StoreError instead.
//
// Durability: the journal is a WAL with synchronous=FULL, so every commit fsyncs the WAL
// once before it returns and a Flush() that succeeded survives a power cut. (NORMAL would
// skip that fsync, and a power cut could roll back the last saves.) The connection runs in
// exclusive locking mode: the WAL index lives in this process's memory (no -shm file) and a
// second copy of the game cannot write into the same save at the same time.
//
// Backups: after a good file with entries has been opened, a consistent copy of it is
// written through SQLite's backup interface to <file>.previous-1, the older copies moving
// up to <file>.previous-N (N = options.backups).
class SqlitePrefsStore : public platform::PrefsStore {
public:
    // Opens or creates the store file; its folder must exist. Throws StoreError when the
    // file is in use or write-protected, or when no fresh store can be made.
    explicit SqlitePrefsStore(std::filesystem::path file, SqlitePrefsStoreOptions options = {});
    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    bool HasKeys() const override;
    // Replaces the integrity keys and checks every loaded entry against them; entries that
    // fail are logged (by key) and read as missing. An empty list is refused (logged).
    void SetKeys(const std::vector<std::string>& keys) override;

    void SetInt(std::string_view key, std::int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const override;
    float GetFloat(std::string_view key, float defaultValue) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    bool HasKey(std::string_view key) const override;

    // Writes the changed entries; a failure is logged and they stay pending for the next one.
    void Flush() override;
    // Flush() that says whether the changes reached the disk.
    bool tryFlush();

    const std::filesystem::path& path() const { return m_path; }
    // Where a damaged file found at open was moved; nothing when none was.
    const std::optional<std::filesystem::path>& setAsidePath() const { return m_setAside; }
    // Entries set since the last successful flush.
    std::size_t pendingCount() const { return m_dirty.size(); }

private:
    using Value = std::variant<std::int32_t, float, std::string>;
    using Tag = std::array<std::uint8_t, 32>;
    struct Entry {
        Value value;
        Tag tag{};            // the tag of the row in the file, when `stored`
        bool stored = false;  // the file holds a row for this key with `tag`
        bool trusted = false; // reads see `value`
        bool dirty = false;   // to be written by the next flush
    };
    using Entries = std::map<std::string, Entry, std::less<>>;

    struct DbCloser {
        void operator()(sqlite3* db) const;
    };
    struct StmtFinalizer {
        void operator()(sqlite3_stmt* stmt) const;
    };
    using Db = std::unique_ptr<sqlite3, DbCloser>;
    using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;
    class Mac;

    enum class OpenResult { Ok, Damaged, NotOurs };
    OpenResult openExisting(std::string& reason);
    void startConnection();
    int useWal(); // an SQLite result code
    int queryInt(const char* sql, std::int64_t& out);
    void createSchema();
    void createFresh();
    bool loadRows(std::string& reason);
    void prepareWriteStatements();
    void moveAside(const std::string& reason);
    void moveStrayCompanions();
    void writeBackup();
    std::string sqliteError() const;

    template <class T> void put(std::string_view key, T&& value);
    const Entry* trustedEntry(std::string_view key) const;

    std::filesystem::path m_path;
    SqlitePrefsStoreOptions m_options;
    std::optional<std::filesystem::path> m_setAside;
    // Declared before the statements: they are finalized first, then the connection closes.
    Db m_db;
    Stmt m_begin, m_commit, m_rollback, m_upsert;
    std::unique_ptr<Mac> m_mac;
    Entries m_entries;
    std::vector<Entries::value_type*> m_dirty;
    std::vector<Tag> m_newTags; // scratch of tryFlush, kept to avoid reallocating
};

} // namespace hs::desktop
