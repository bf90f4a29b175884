/*
 * Keeps key-value preferences in memory and in an SQLite file whose rows each carry an integrity
 * tag. Opening checks the file and loads its rows; getters give only entries marked trusted, and
 * SetKeys supplies the keys that verify the loaded tags. Setters change the map and queue the
 * entry in m_dirty, and Flush hands that queue to the writer, which exists only once the first
 * keys were accepted. The queue points into the map, and the writer is given the same connection,
 * so direct use of it later needs the writer idle.
 */
#include "backends/desktop/sqlite_prefs_store.hpp"

#include "backends/desktop/data_dir.hpp"
#include "platform/log.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <openssl/rand.h>
#include <sqlite3.h>

namespace hs::desktop {

namespace fs = std::filesystem;

namespace {

constexpr int kSchemaVersion = 2;
constexpr std::size_t kIdentityBytes = 16;
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// SQLite's primary result code says whose fault a failure is: a busy or locked file belongs
// to another running copy, a write-protected one to the user; neither is damage.
bool isDamage(int rc) {
    // Extended codes carry the primary one in the low byte: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
    // 0xff is 5, SQLITE_BUSY. Running out of memory is not the file's fault either.
    const int primary = rc & 0xff;
    return primary != SQLITE_BUSY && primary != SQLITE_LOCKED && primary != SQLITE_NOMEM &&
           primary != SQLITE_READONLY;
}

bool isBusy(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// openExisting also searches exception texts for these words to recognise a busy file, so inUse
// must go on including them.
constexpr const char* kInUse = "is in use by another running copy of the game";

fs::path withSuffix(const fs::path& p, std::string_view suffix) {
    fs::path out = p;
    out += std::string(suffix);
    return out;
}

} // namespace

// Leaves an open database at m_path or throws StoreError. A file that is busy or write-protected
// stops the start and stays where it is; a damaged one is moved aside and an empty store takes its
// place until the keys come.
SqlitePrefsStore::SqlitePrefsStore(fs::path file, SqlitePrefsStoreOptions options)
    : m_path(std::move(file)), m_options(std::move(options)) {
    if (!m_options.now)
        m_options.now = [] { return std::chrono::system_clock::now(); };
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as a file that is there and
    // nothing is created through it.
    if (fs::exists(fs::symlink_status(m_path, ec))) {
        std::string reason;
        switch (openExisting(m_path, reason)) {
        case OpenResult::Ok:
            break;
        case OpenResult::NotOurs:
            throw StoreError(m_path.string() + " " + reason);
        case OpenResult::Damaged:
            m_db.reset();
            m_entries.clear();
            moveAside(reason);
            // Kept for checkFirstKeys, which looks for an earlier copy when this is set and the
            // file is a fresh one.
            m_damagedAtOpen = reason;
            createFresh();
            break;
        }
    } else {
        moveStrayCompanions();
        createFresh();
    }
    // The store thread starts with the keys: until then nothing can be written, and the
    // whole store's verdict may still replace the file.
}

// The writer member goes first (it is declared last): it writes what was handed over.
SqlitePrefsStore::~SqlitePrefsStore() = default;

StoreError SqlitePrefsStore::inUse() const {
    return StoreError(m_path.string() + " " + kInUse + " (close the other copy and start again)");
}

std::string SqlitePrefsStore::sqliteError() const {
    return m_db ? sqlite3_errmsg(m_db.get()) : "out of memory";
}

// Nothing here writes to the file: a file that turns out to be damaged must be set aside
// exactly as it was found, so checkpoint-on-close stays off until it has passed the checks.
void SqlitePrefsStore::startConnection() {
    const auto wait = std::clamp<std::chrono::milliseconds::rep>(m_options.busyTimeout.count(), 0, INT32_MAX);
    sqlite3_busy_timeout(m_db.get(), static_cast<int>(wait));
    sqlite3_db_config(m_db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Exclusive locking must come before the switch to WAL so the WAL index stays in memory.
    sqlite3_exec(m_db.get(), "PRAGMA locking_mode=EXCLUSIVE; PRAGMA trusted_schema=OFF", nullptr, nullptr,
                 nullptr);
}

// Switches a checked database to WAL, then lets closing fold the WAL back in. SQLite can answer
// with the mode it stayed in and no error, so another mode is only logged. Returns SQLite's result
// code, and callers decide what a failure means.
int SqlitePrefsStore::useWal() {
    std::string mode;
    int rc = sqlite3_exec(
        m_db.get(), "PRAGMA journal_mode=WAL",
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) = values[0] ? values[0] : "";
            return 0;
        },
        &mode, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    if (mode != "wal")
        platform::log::warning(m_path.string() + ": journal mode is '" + mode + "', not WAL");
    rc = sqlite3_exec(m_db.get(), "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    sqlite3_db_config(m_db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return rc;
}

// Reads the single integer a query yields. No row at all is reported as SQLITE_CORRUPT, since the
// queries used here give one row from a sound file.
int SqlitePrefsStore::queryInt(const char* sql, std::int64_t& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(m_db.get(), sql, -1, &raw, nullptr);
    Stmt stmt(raw);
    if (rc != SQLITE_OK)
        return rc;
    rc = sqlite3_step(raw);
    if (rc != SQLITE_ROW)
        return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
    out = sqlite3_column_int64(raw, 0);
    return SQLITE_OK;
}

// Opens and checks a file, then loads it into m_entries. Damaged means the caller may move the
// file away; NotOurs means it must stay. The checks run from the whole file down to its rows, and
// only a file that passes them is switched to WAL. Rows loaded before a failure are left for the
// caller to clear.
SqlitePrefsStore::OpenResult SqlitePrefsStore::openExisting(const fs::path& file, std::string& reason) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_EXRESCODE, nullptr);
    m_db.reset(raw);
    auto fail = [&](int code, std::string why) {
        const int primary = code & 0xff;
        reason = primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? kInUse : std::move(why);
        return isDamage(code) ? OpenResult::Damaged : OpenResult::NotOurs;
    };
    if (rc != SQLITE_OK)
        return fail(rc, "cannot be opened: " + sqliteError());
    // SQLite falls back to read-only access without an error when the file may not be written, so
    // it has to be asked.
    if (sqlite3_db_readonly(m_db.get(), "main") == 1)
        return fail(SQLITE_READONLY, "is write-protected, so the game could not save there");
    startConnection();

    // The whole file is checked before any entry is trusted; a tiny store makes this cheap.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(m_db.get(), "PRAGMA integrity_check", -1, &check, nullptr);
    Stmt checkStmt(check);
    if (rc != SQLITE_OK)
        return fail(rc, "cannot be read: " + sqliteError());
    rc = sqlite3_step(check);
    if (rc != SQLITE_ROW)
        return fail(rc, "cannot be read: " + sqliteError());
    // The check answers with one row "ok" or with rows of problems; the first is enough for the
    // reason. Line breaks become spaces to keep the message on one line.
    const auto* first = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    std::string verdict = first ? first : "";
    std::replace(verdict.begin(), verdict.end(), '\n', ' ');
    if (verdict != "ok")
        return fail(SQLITE_CORRUPT, "failed the integrity check (" + verdict + ")");
    checkStmt.reset();

    std::int64_t version = -1, objects = -1, foreign = -1;
    rc = queryInt("PRAGMA user_version", version);
    if (rc == SQLITE_OK)
        rc = queryInt("SELECT count(*) FROM sqlite_schema", objects);
    // Only our own objects may be in the file: a trigger or view would change what our
    // statements do.
    if (rc == SQLITE_OK)
        rc = queryInt(version == 1
                          ? "SELECT count(*) FROM sqlite_schema WHERE NOT ((type = 'table' AND name = "
                            "'prefs') OR (type = 'index' AND name LIKE 'sqlite_autoindex_prefs_%'))"
                          : "SELECT count(*) FROM sqlite_schema WHERE NOT ((type = 'table' AND name IN "
                            "('prefs', 'store_identity')) OR (type = 'index' AND name LIKE "
                            "'sqlite_autoindex_prefs_%'))",
                      foreign);
    if (rc != SQLITE_OK)
        return fail(rc, "cannot be read: " + sqliteError());

    // An empty database (a zero-length file is one) is made ours below.
    const bool empty = version == 0 && objects == 0;
    // Version 0 with tables, as another program's database may have, is not empty and is refused
    // as unknown. Version 2 with no tables is not empty either and fails in readIdentity.
    if (!empty) {
        if (version != 1 && version != kSchemaVersion)
            return fail(SQLITE_CORRUPT, "has schema version " + std::to_string(version) +
                                            ", which this game does not know (it knows 1 and " +
                                            std::to_string(kSchemaVersion) + ")");
        if (foreign != 0)
            return fail(SQLITE_CORRUPT, "holds tables, views or triggers that are not the game's");
        m_schema = static_cast<int>(version);
        // One object can open several files during a restore, so the last file's identity must not
        // linger: readIdentity sets the tag only if there is one.
        m_identity.clear();
        m_identityTag.reset();
        if (m_schema == kSchemaVersion && !readIdentity(reason))
            return OpenResult::Damaged;
        if (!loadRows(reason))
            return OpenResult::Damaged;
    }
    rc = useWal();
    if (rc != SQLITE_OK)
        return fail(rc, "cannot be switched to its journal: " + sqliteError());
    if (empty) {
        try {
            createSchema();
        } catch (const StoreError& e) {
            // The other copy that made the file is still writing its table into it.
            if (std::string_view(e.what()).find(kInUse) != std::string_view::npos)
                throw;
            return fail(SQLITE_CANTOPEN, e.what());
        }
    }
    return OpenResult::Ok;
}

// Adds the well-formed rows to m_entries with their tags, which are not verified here. A row of
// the wrong shape is counted and skipped; only an SQL failure refuses the file.
bool SqlitePrefsStore::loadRows(std::string& reason) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(m_db.get(), "SELECT key, kind, value, tag FROM prefs", -1, &raw, nullptr) !=
        SQLITE_OK) {
        reason = "does not have the game's table: " + sqliteError();
        return false;
    }
    Stmt select(raw);
    std::size_t malformed = 0;
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const int keyType = sqlite3_column_type(raw, 0);
        const int valueType = sqlite3_column_type(raw, 2);
        const std::int64_t kind = sqlite3_column_int64(raw, 1);
        const bool tagOk = sqlite3_column_type(raw, 3) == SQLITE_BLOB && sqlite3_column_bytes(raw, 3) == 32;
        if (keyType != SQLITE_TEXT || sqlite3_column_type(raw, 1) != SQLITE_INTEGER || !tagOk) {
            ++malformed;
            continue;
        }
        Entry entry;
        if (kind == kKindInt && valueType == SQLITE_INTEGER) {
            const std::int64_t v = sqlite3_column_int64(raw, 2);
            if (v < INT32_MIN || v > INT32_MAX) {
                ++malformed;
                continue;
            }
            entry.value = static_cast<std::int32_t>(v);
        } else if (kind == kKindFloat && (valueType == SQLITE_FLOAT || valueType == SQLITE_NULL)) {
            // SQLite stores NaN as NULL, so NULL in a float row is read back as NaN.
            const double d = valueType == SQLITE_NULL ? std::nan("") : sqlite3_column_double(raw, 2);
            const float f = static_cast<float>(d);
            // A genuine float survives the trip through double: 0.5 does, while the double 0.1
            // comes back changed and the row is refused.
            if (!std::isnan(d) && static_cast<double>(f) != d) {
                ++malformed;
                continue;
            }
            entry.value = std::isnan(d) ? std::bit_cast<float>(kCanonicalNaN) : f;
        } else if (kind == kKindString && valueType == SQLITE_BLOB) {
            // A zero-length blob comes back as a null pointer, which std::string must not be
            // given.
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(raw, 2));
            entry.value =
                std::string(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(raw, 2)));
        } else {
            ++malformed;
            continue;
        }
        std::memcpy(entry.tag.data(), sqlite3_column_blob(raw, 3), entry.tag.size());
        entry.inFile = InFile::AsLoaded;
        // The length is taken from SQLite and not from a terminator, so a key with a zero byte in
        // it stays whole.
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        m_entries.emplace(std::string(key, static_cast<std::size_t>(sqlite3_column_bytes(raw, 0))),
                          std::move(entry));
    }
    if (rc != SQLITE_DONE) {
        reason = "cannot be read: " + sqliteError();
        return false;
    }
    if (malformed > 0)
        platform::log::warning(m_path.string() + ": " + std::to_string(malformed) +
                               " malformed entries are ignored and read as missing");
    return true;
}

// Accepts exactly one identity row with a 16-byte id. Its tag may be NULL, as createSchema writes
// it before there are keys; m_identityTag then stays empty as openExisting left it.
bool SqlitePrefsStore::readIdentity(std::string& reason) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(m_db.get(), "SELECT id, tag FROM store_identity", -1, &raw, nullptr) !=
        SQLITE_OK) {
        reason = "has no store identity: " + sqliteError();
        return false;
    }
    Stmt select(raw);
    int rows = 0;
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        if (++rows > 1)
            break;
        if (sqlite3_column_type(raw, 0) != SQLITE_BLOB ||
            sqlite3_column_bytes(raw, 0) != static_cast<int>(kIdentityBytes)) {
            reason = "has a malformed store identity";
            return false;
        }
        m_identity.assign(static_cast<const char*>(sqlite3_column_blob(raw, 0)), kIdentityBytes);
        const int tagType = sqlite3_column_type(raw, 1);
        if (tagType == SQLITE_BLOB && sqlite3_column_bytes(raw, 1) == 32) {
            Tag tag;
            std::memcpy(tag.data(), sqlite3_column_blob(raw, 1), tag.size());
            m_identityTag = tag;
        } else if (tagType != SQLITE_NULL) {
            reason = "has a malformed store identity tag";
            return false;
        }
    }
    if (rows != 1) {
        reason = rows == 0 ? "has no store identity" : "has more than one store identity";
        return false;
    }
    return true;
}

// Makes both tables, the version number and the identity row in one transaction, so an interrupted
// start leaves an empty database and not half a schema. Needs an open connection. Throws on
// failure after rolling back, and members change only after COMMIT.
void SqlitePrefsStore::createSchema() {
    std::string id(kIdentityBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(id.data()), static_cast<int>(id.size())) != 1)
        throw StoreError(m_path.string() +
                         ": cannot create the save store: no random bytes for its identity");
    char* error = nullptr;
    int rc = sqlite3_exec(m_db.get(),
                          "BEGIN IMMEDIATE;"
                          "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
                          " value, tag BLOB NOT NULL) WITHOUT ROWID;"
                          "CREATE TABLE store_identity (id BLOB NOT NULL, tag BLOB);"
                          "PRAGMA user_version = 2;",
                          nullptr, nullptr, &error);
    if (rc == SQLITE_OK) {
        sqlite3_stmt* raw = nullptr;
        rc = sqlite3_prepare_v2(m_db.get(), "INSERT INTO store_identity (id, tag) VALUES (?1, NULL)", -1,
                                &raw, nullptr);
        Stmt insert(raw);
        if (rc == SQLITE_OK) {
            sqlite3_bind_blob(raw, 1, id.data(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
            rc = sqlite3_step(raw) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(m_db.get());
        }
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(m_db.get(), "COMMIT", nullptr, nullptr, &error);
    }
    if (rc != SQLITE_OK) {
        // Message and code are taken before ROLLBACK, which would overwrite them.
        std::string message = error ? error : sqliteError();
        sqlite3_free(error);
        const int extended = sqlite3_extended_errcode(m_db.get());
        sqlite3_exec(m_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        if (isBusy(extended) || isBusy(rc))
            throw inUse();
        throw StoreError(m_path.string() + ": cannot create the save store: " + message);
    }
    static_assert(kSchemaVersion == 2, "the CREATE TABLE above writes version 2");
    m_schema = kSchemaVersion;
    m_identity = std::move(id);
    m_identityTag.reset();
}

void SqlitePrefsStore::createFresh() {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(
        m_path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE, nullptr);
    m_db.reset(raw);
    if (rc != SQLITE_OK)
        throw isBusy(rc) ? inUse()
                         : StoreError(m_path.string() + ": cannot create the save store: " + sqliteError());
    startConnection();
    // Another copy that started at the same moment may have created the file first.
    const int walRc = useWal();
    if (isBusy(walRc))
        throw inUse();
    if (walRc != SQLITE_OK)
        throw StoreError(m_path.string() + ": cannot create the save store: " + sqliteError());
    createSchema();
    m_createdFresh = true;
}

// Moves the closed database and its companions to a name marked as damaged and keeps that name for
// the notice and for restoreCandidates. If the move fails it throws, so no new store is written
// over the old file.
void SqlitePrefsStore::moveAside(const std::string& reason, bool log) {
    fs::path target;
    try {
        target = setAside(m_path, "damaged", m_options.now(), kCompanions);
    } catch (const DataDirError& e) {
        throw StoreError(m_path.string() + " " + reason + ", and " + e.what());
    }
    m_setAside = target;
    if (log)
        platform::log::warning(m_path.string() + " " + reason + "; it was moved aside to " + target.string() +
                               " and an earlier copy is looked for once the keys are given");
}

// A journal or WAL without its database would be replayed into the fresh one.
void SqlitePrefsStore::moveStrayCompanions() {
    for (const char* companion : kCompanions) {
        const fs::path stray = withSuffix(m_path, companion);
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(stray, ec)))
            continue;
        try {
            const fs::path to = setAside(stray, "orphan", m_options.now());
            platform::log::warning(stray.string() + " had no database beside it; it was moved aside to " +
                                   to.string());
        } catch (const DataDirError& e) {
            throw StoreError(stray.string() + " has no database beside it, and " + e.what());
        }
    }
}

// Runs as the writer's callback and copies the live database into a temporary file; only a
// complete copy is rotated in, so a failed copy leaves the older backups alone.
void SqlitePrefsStore::writeBackup() {
    if (m_options.backups <= 0)
        return;
    const fs::path temp = withSuffix(m_path, ".previous.tmp");
    std::error_code ec;
    fs::remove(temp, ec); // an unfinished copy from an interrupted start
    sqlite3* raw = nullptr;
    bool ok =
        sqlite3_open_v2(temp.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    Db copy(raw);
    if (ok) {
        sqlite3_backup* backup = sqlite3_backup_init(copy.get(), "main", m_db.get(), "main");
        ok = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        // The finish call stands before the && so that the backup object is freed after a failed
        // step too; SQLite accepts null here.
        ok = sqlite3_backup_finish(backup) == SQLITE_OK && ok;
    }
    const std::string failure = copy ? sqlite3_errmsg(copy.get()) : "out of memory";
    copy.reset();
    if (!ok) {
        fs::remove(temp, ec);
        platform::log::warning(m_path.string() + ": could not write a backup copy: " + failure);
        return;
    }
    // Works from the oldest down, or one copy would overwrite the next. With 3 backups, previous-2
    // becomes previous-3, previous-1 becomes previous-2, and the new copy then takes previous-1.
    for (int n = m_options.backups; n >= 2; --n) {
        const fs::path older = withSuffix(m_path, ".previous-" + std::to_string(n - 1));
        if (fs::exists(older, ec))
            fs::rename(older, withSuffix(m_path, ".previous-" + std::to_string(n)), ec);
    }
    fs::rename(temp, withSuffix(m_path, ".previous-1"), ec);
    if (ec)
        platform::log::warning(m_path.string() + ": could not keep the backup copy: " + ec.message());
}

bool SqlitePrefsStore::HasKeys() const {
    return m_tagger != nullptr;
}

// The first keys go through checkFirstKeys, which may replace the whole file. Later keys swap the
// taggers and verify the entries again, without touching the rows. An empty list is refused and
// the keys in use stay.
void SqlitePrefsStore::SetKeys(const std::vector<std::string>& keys) {
    if (keys.empty()) {
        platform::log::error(m_path.string() + ": the store was given no integrity keys");
        return;
    }
    if (!m_writer) {
        checkFirstKeys(keys);
        return;
    }
    // Both are built and checked before either is installed, so a failure leaves the old keys
    // working.
    auto tagger = std::make_unique<PrefsTagger>(keys, m_identity);
    auto writerTagger = std::make_shared<PrefsTagger>(keys, m_identity);
    if (!tagger->ok() || !writerTagger->ok()) {
        platform::log::error(m_path.string() + ": HMAC-SHA256 is not available from OpenSSL");
        return;
    }
    // What was handed over goes out under the keys it was saved with, so the tags checked
    // below are the file's.
    m_writer->waitForWrites();
    m_writer->setTagger(std::move(writerTagger));
    m_tagger = std::move(tagger);
    // The store thread is idle until the next hand-over, which only this thread makes.
    writeIdentityTag(*m_tagger);
    std::vector<std::string_view> failed;
    for (auto& [key, entry] : m_entries) {
        // Entries set in this session and not written yet are ours; they get these keys' tags.
        if (entry.dirty || entry.inFile == InFile::No)
            continue;
        // An entry's own tag is the one loaded from the file; after a hand-over the writer knows
        // the tag it wrote. With no written tag there is nothing to check and the entry keeps its
        // mark.
        std::optional<Tag> tag;
        if (entry.inFile == InFile::AsLoaded)
            tag = entry.tag;
        else if (!(tag = m_writer->writtenTag(key)))
            continue;
        entry.trusted = m_tagger->verify(key, entry.value, *tag);
        if (!entry.trusted)
            failed.push_back(key);
    }
    logFailed(failed);
}

void SqlitePrefsStore::logFailed(const std::vector<std::string_view>& failed) const {
    if (failed.empty())
        return;
    std::string names;
    for (std::size_t i = 0; i < failed.size() && i < 8; ++i)
        names += (i ? ", '" : "'") + platform::printable(failed[i]) + "'";
    if (failed.size() > 8)
        names += ", ...";
    platform::log::warning(m_path.string() + ": " + std::to_string(failed.size()) +
                           " entries failed their integrity check and read as missing: " + names);
}

// Stores a value and queues its entry for the next hand-over, unless the file has it already or
// will. An equal value is still queued if the entry is untrusted, as its tag needs replacing. A
// string_view is kept as std::string, hence Stored, and a change of kind switches the variant's
// alternative.
template <class T> void SqlitePrefsStore::put(std::string_view key, T&& value) {
    auto it = m_entries.find(key);
    if (it == m_entries.end())
        it = m_entries.emplace(std::string(key), Entry{}).first;
    Entry& entry = it->second;
    using V = std::decay_t<T>;
    using Stored = std::conditional_t<std::is_same_v<V, std::string_view>, std::string, V>;
    if (auto* current = std::get_if<Stored>(&entry.value)) {
        bool same;
        // Compares bits because 0.0 == -0.0 would lose a change of sign, and NaN != NaN would
        // write the same value again each time.
        if constexpr (std::is_same_v<Stored, float>)
            same = floatBits(*current) == floatBits(value);
        else
            same = *current == value;
        // The file holds this value under the current keys, or will: nothing to write.
        if (same && entry.trusted && entry.inFile != InFile::No && !entry.dirty)
            return;
        if constexpr (std::is_same_v<Stored, std::string>)
            current->assign(value); // reuses the string's buffer
        else
            *current = value;
    } else {
        entry.value.template emplace<Stored>(value);
    }
    // A value set in this session is readable at once, even before there are keys.
    entry.trusted = true;
    // The flag keeps an entry in m_dirty once however often it is set before a flush. The pointer
    // counts on m_entries not moving its elements when others are added.
    if (!entry.dirty) {
        entry.dirty = true;
        m_dirty.push_back(&*it);
    }
}

void SqlitePrefsStore::SetInt(std::string_view key, std::int32_t value) {
    put(key, value);
}
void SqlitePrefsStore::SetFloat(std::string_view key, float value) {
    put(key, std::isnan(value) ? std::bit_cast<float>(kCanonicalNaN) : value);
}
void SqlitePrefsStore::SetString(std::string_view key, std::string_view value) {
    put(key, value);
}

// An entry that failed verification gets the same answer as one that does not exist: null.
const SqlitePrefsStore::Entry* SqlitePrefsStore::trustedEntry(std::string_view key) const {
    auto it = m_entries.find(key);
    return it != m_entries.end() && it->second.trusted ? &it->second : nullptr;
}

std::int32_t SqlitePrefsStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const Entry* e = trustedEntry(key);
    // A kind other than the one asked for gives null too, so GetInt on a key that holds a float
    // returns the default.
    const auto* v = e ? std::get_if<std::int32_t>(&e->value) : nullptr;
    return v ? *v : defaultValue;
}
float SqlitePrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    const Entry* e = trustedEntry(key);
    const auto* v = e ? std::get_if<float>(&e->value) : nullptr;
    return v ? *v : defaultValue;
}
std::string SqlitePrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Entry* e = trustedEntry(key);
    const auto* v = e ? std::get_if<std::string>(&e->value) : nullptr;
    return v ? *v : std::string(defaultValue);
}
bool SqlitePrefsStore::HasKey(std::string_view key) const {
    return trustedEntry(key) != nullptr;
}

void SqlitePrefsStore::Flush() {
    handOver();
}

// Gives the queued entries to the writer. Without keys it logs, returns false and keeps the queue
// for a later call; an empty queue is success even then.
bool SqlitePrefsStore::handOver() {
    if (m_dirty.empty())
        return true;
    if (!m_tagger) {
        platform::log::error(m_path.string() + ": not saved, the store has no integrity keys yet");
        return false;
    }
    m_changes.clear();
    for (Entries::value_type* e : m_dirty) {
        m_changes.push_back({e->first, &e->second.value});
        e->second.dirty = false;
        // From here SetKeys asks the writer for this entry's tag, since a loaded one belongs to
        // the old value.
        e->second.inFile = InFile::HandedOver;
    }
    m_writer->handOver(m_changes);
    m_dirty.clear();
    return true;
}

bool SqlitePrefsStore::waitForWrites() {
    return !m_writer || m_writer->waitForWrites();
}

// Waits even when handOver refused, so earlier writes are waited for in either case; true needs
// both to succeed.
bool SqlitePrefsStore::tryFlush() {
    const bool handedOver = handOver();
    return waitForWrites() && handedOver;
}

std::string SqlitePrefsStore::writeError() const {
    return m_writer ? m_writer->writeError() : std::string();
}

} // namespace hs::desktop
