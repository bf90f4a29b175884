#pragma once
// The desktop's tamper-evident preferences store: one SQLite file, one tagged row per key.

#include "backends/desktop/prefs_tag.hpp"
#include "backends/desktop/prefs_writer.hpp"
#include "backends/desktop/sqlite_handles.hpp"
#include "platform/prefs_store.hpp"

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
#include <utility>
#include <vector>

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
    // How long opening waits for another copy of the game to let go of the file before it is
    // refused as in use: two copies started together must not both give up.
    std::chrono::milliseconds busyTimeout{4000};
    // The entry without which a store that holds other entries is damaged (the game's weapon
    // level); empty: only the share of failing entries decides.
    std::string essentialKey = {};
};

// Keeps the game's key/value save in memory, loaded once at open; Flush() hands the keys
// changed since the last one to the store's own thread (PrefsWriter), which writes them in
// one durable SQLite transaction while the game goes on.
//
// File format, schema version 2 (PRAGMA user_version = 2):
//
//   CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,
//                       value, tag BLOB NOT NULL) WITHOUT ROWID
//   CREATE TABLE store_identity (id BLOB NOT NULL, tag BLOB)      -- exactly one row
//
// - key: the game's key, its bytes exactly as given.
// - kind: 0 = 32-bit integer, 1 = single-precision float, 2 = string.
// - value (declared without a type, so SQLite keeps what is bound): an INTEGER in the
//   32-bit range for kind 0; a REAL holding a float exactly for kind 1 (NULL stands for
//   NaN, which SQLite cannot store as a REAL); a BLOB of the string's bytes for kind 2.
// - tag: 32 bytes, HMAC-SHA256 of the message below under the integrity keys.
// - store_identity.id: 16 random bytes made with the file; its tag (NULL until the store
//   first has keys) is HMAC-SHA256 of "HSSTORE2", the id's length (4 bytes little endian)
//   and the id.
//
// Tag message: the 8 ASCII bytes "HSPREFS2", the identity's length (4 bytes little endian)
// and its bytes, then the key's length as 4 bytes little endian and its bytes, then the kind
// as one byte, then the value's length (4 bytes little endian) and its bytes: an integer as
// 4 bytes little endian two's complement, a float as its IEEE-754 bit pattern as 4 bytes
// little endian (every NaN as 0x7FC00000), a string as its bytes. The length prefixes keep
// one field from running into the next; the identity binds each row to its own file, so a
// row copied from another player's save does not verify here.
// HMAC key: each integrity key, in the order given, as its length (4 bytes little endian)
// followed by its bytes. The integrity keys are never written to the file or the log.
//
// Schema version 1 (the same prefs table, no identity; tag message "HSPREFS1" without the
// identity) is read once and carried over: when its entries verify under the keys, the file
// gets an identity and every row its new tag in one transaction.
//
// A row whose tag does not verify, or that is malformed, reads as missing; the others load.
// The file must hold exactly these tables (no other tables, views or triggers).
//
// Opening: a file that SQLite cannot open, that is not a database, that fails
// PRAGMA integrity_check or that carries another schema is renamed aside to
// <file>.damaged-YYYYMMDD-HHMMSS (local time; "-2", "-3", ... when taken), together with its
// -wal/-shm/-journal companions; the reason and the new place are logged and a fresh store
// is used. Nothing is deleted. A file held by another running copy of the game is not
// touched: the constructor waits up to options.busyTimeout for it, then throws StoreError
// saying the file is in use (also when the other copy is still creating it).
//
// Damage is decided for the whole store when the keys are first given, before anything is
// written: a store with entries whose identity fails, whose essential entry is missing or
// fails, or in which more than half of the entries fail is damaged too, and set aside the
// same way. Then the newest copy that verifies in full under the keys takes its place: the
// backups (<file>.previous-1 first), then earlier set-aside files, newest first; each is
// checked on a copy, so the copies themselves stay as they are. Only when none verifies does
// the store start empty. What happened is logged and kept for restoreNotice().
//
// What Flush() promises: the changed values are copied to the store thread's queue before it
// returns (reads see them already); the store thread writes them soon after (within
// PrefsWriter::kGatherTime plus one commit), together with any later saves that queued up
// meanwhile, each batch one transaction, so the file only ever
// steps from a whole save to a later whole save. They are durable once waitForWrites() or
// tryFlush() returns true, and at the latest when the store is destroyed: the destructor
// waits for everything queued, so every orderly exit keeps every save. A crash or power cut
// loses at most the saves queued after the last commit and never damages the file. A write
// that fails (disk full, file made read-only) is logged with the file's name, keeps its
// values queued for the next save, and is reported by the next waitForWrites() / tryFlush()
// (false) and by writeError(); values that still cannot be written when the store closes
// are logged by key.
//
// Backups: after a file with entries has loaded cleanly (every entry verified when the keys
// were first given), a consistent copy of it is written through SQLite's backup interface to
// <file>.previous-1, the older copies moving up to <file>.previous-N (N = options.backups). The store thread
// makes the copy before its first write, so opening does not wait for it.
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
    // fail are logged (by key) and read as missing. An empty list is refused (logged). Waits
    // first for what was handed over to be written under the keys it was saved with.
    void SetKeys(const std::vector<std::string>& keys) override;

    void SetInt(std::string_view key, std::int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const override;
    float GetFloat(std::string_view key, float defaultValue) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    bool HasKey(std::string_view key) const override;

    // Hands the changed entries to the store thread (see "What Flush() promises" above);
    // costs a copy of them, never a disk wait. Without integrity keys nothing is handed over
    // (logged) and the entries stay pending.
    void Flush() override;
    // Blocks until everything handed over is written; true when it all is in the file.
    bool waitForWrites();
    bool WaitForWrites() override { return waitForWrites(); }
    // Flush(), then waitForWrites(): true when these changes and every earlier one are durable.
    bool tryFlush();
    // Why the last write on the store thread failed, while its values still wait to be
    // written; empty otherwise.
    std::string writeError() const;

    const std::filesystem::path& path() const { return m_path; }
    // Where a damaged file found at open was moved; nothing when none was.
    const std::optional<std::filesystem::path>& setAsidePath() const { return m_setAside; }
    // The copy that replaced a damaged store; nothing when none did.
    const std::optional<std::filesystem::path>& restoredFrom() const { return m_restoredFrom; }
    // What was done to a damaged store, for the player; empty when nothing was.
    std::string TakeRestoreNotice() override { return std::exchange(m_notice, {}); }
    // Entries set since the last Flush() (not yet handed over).
    std::size_t pendingCount() const { return m_dirty.size(); }
    // Entries handed over and not yet in the file.
    std::size_t unwrittenCount() const { return m_writer ? m_writer->unwrittenCount() : 0; }
    PrefsWriteStats writeStats() const { return m_writer ? m_writer->stats() : PrefsWriteStats{}; }

private:
    using Value = PrefsValue;
    using Tag = PrefsTag;
    // Where the value of an entry is as far as this thread knows.
    enum class InFile {
        No,         // set this session and not handed over yet, or a row that failed to load
        AsLoaded,   // the file's row as found at open, tagged `tag`
        HandedOver, // handed to the store thread: in the file or on its way there
    };
    struct Entry {
        Value value;
        Tag tag{}; // the tag of the row as loaded, when AsLoaded
        InFile inFile = InFile::No;
        bool trusted = false; // reads see `value`
        bool dirty = false;   // to be handed over by the next flush
    };
    using Entries = std::map<std::string, Entry, std::less<>>;
    using Db = SqliteDb;
    using Stmt = SqliteStmt;

    enum class OpenResult { Ok, Damaged, NotOurs };
    OpenResult openExisting(const std::filesystem::path& file, std::string& reason);
    bool readIdentity(std::string& reason);
    void startConnection();
    int useWal(); // an SQLite result code
    int queryInt(const char* sql, std::int64_t& out);
    void createSchema();
    void createFresh();
    // The file this session is creating has content it did not write.
    bool createdByAnother() const;
    bool loadRows(std::string& reason);
    void moveAside(const std::string& reason, bool log = true);
    void moveStrayCompanions();
    void writeBackup();
    // The first keys: the whole store's verdict, recovery, carrying a version 1 file over.
    void checkFirstKeys(const std::vector<std::string>& keys);
    // Why the loaded entries cannot be trusted as a whole under the tagger; empty when they
    // can. Marks each entry trusted or not.
    std::string verdict(PrefsTagger& tagger, std::size_t& failed);
    bool restoreFrom(const std::filesystem::path& copy, const std::vector<std::string>& keys,
                     std::string& why);
    std::vector<std::filesystem::path> restoreCandidates() const;
    bool upgradeSchema(const std::vector<std::string>& keys);
    bool writeIdentityTag(PrefsTagger& tagger);
    void startWriter(bool backup);
    void logFailed(const std::vector<std::string_view>& failed) const;
    std::size_t loadedCount() const;
    std::string sqliteError() const;
    // The refusal of a file another running copy holds.
    StoreError inUse() const;

    template <class T> void put(std::string_view key, T&& value);
    // Flush(); false when there are no keys to tag with.
    bool handOver();
    const Entry* trustedEntry(std::string_view key) const;

    std::filesystem::path m_path;
    SqlitePrefsStoreOptions m_options;
    std::optional<std::filesystem::path> m_setAside;
    std::optional<std::filesystem::path> m_restoredFrom;
    // Why the file found at open was set aside; empty when it was not.
    std::string m_damagedAtOpen;
    std::string m_notice;
    int m_schema = 0;                 // of the open file: 1 or 2
    std::string m_identity;           // empty in a version 1 file
    std::optional<Tag> m_identityTag; // nothing while the file has none
    bool m_createdFresh = false;      // this session made the file, still empty
    // Declared before the writer: it finishes its writes and finalizes its statements
    // first, then the connection closes.
    Db m_db;
    std::unique_ptr<PrefsTagger> m_tagger; // this thread's, for checking loaded rows
    Entries m_entries;
    std::vector<Entries::value_type*> m_dirty;
    std::vector<PrefsWriter::Change> m_changes; // scratch of Flush, kept to avoid reallocating
    std::unique_ptr<PrefsWriter> m_writer;
};

} // namespace hs::desktop
