// The store's verdict on itself when it first has its keys: a store that cannot be trusted
// as a whole is set aside and the newest copy that verifies takes its place, and a file of
// the first schema is carried over to the current one.

#include "backends/desktop/data_dir.hpp"
#include "backends/desktop/sqlite_prefs_store.hpp"
#include "platform/log.hpp"

#include <algorithm>
#include <sqlite3.h>

namespace hs::desktop {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

fs::path withSuffix(const fs::path& p, std::string_view suffix) {
    fs::path out = p;
    out += std::string(suffix);
    return out;
}

bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The copy being checked, with its companions, gone.
void removeWithCompanions(const fs::path& file) {
    std::error_code ec;
    fs::remove(file, ec);
    for (const char* companion : kCompanions)
        fs::remove(withSuffix(file, companion), ec);
}

} // namespace

// Marks each loaded row trusted or not under the tagger's keys, counts the failures, and returns
// why the whole store is refused, or an empty string if it is accepted. An accepted store may
// still have failed rows, so callers look at the count as well.
std::string SqlitePrefsStore::verdict(PrefsTagger& tagger, std::size_t& failed) {
    failed = 0;
    std::size_t loaded = 0;
    for (auto& [key, entry] : m_entries) {
        // Values set in this session before the keys came are the player's, not the file's.
        if (entry.inFile != InFile::AsLoaded)
            continue;
        ++loaded;
        entry.trusted = tagger.verify(key, entry.value, entry.tag);
        failed += !entry.trusted;
    }
    // With no loaded rows there is nothing to refuse, so an empty store passes here; restoreFrom
    // asks loadedCount first because a copy without rows is no use to it.
    if (loaded == 0)
        return {};
    // A version 1 file has no identity to check; its rows alone decide.
    if (!m_identity.empty() && !(m_identityTag && tagger.verifyIdentity(*m_identityTag)))
        return "its store identity failed its integrity check";
    if (!m_options.essentialKey.empty()) {
        auto it = m_entries.find(m_options.essentialKey);
        if (it == m_entries.end() || it->second.inFile != InFile::AsLoaded || !it->second.trusted)
            return "its entry '" + platform::printable(m_options.essentialKey) +
                   "' is missing or failed its integrity check";
    }
    // More than half must fail: with 6 loaded rows, 3 failures give 6 > 6 and the store stays, 4
    // give 8 > 6 and it is refused.
    if (failed * 2 > loaded)
        return std::to_string(failed) + " of its " + std::to_string(loaded) +
               " entries failed their integrity check";
    return {};
}

std::size_t SqlitePrefsStore::loadedCount() const {
    std::size_t n = 0;
    for (const auto& [key, entry] : m_entries)
        n += entry.inFile == InFile::AsLoaded;
    return n;
}

// Runs when keys arrive and there is no writer yet: judges the loaded store, replaces it if
// refused, carries a version 1 file over, then starts the writer and installs the taggers. A
// replacement or upgrade changes m_entries, m_identity or m_schema, which the later steps read, so
// the order matters.
void SqlitePrefsStore::checkFirstKeys(const std::vector<std::string>& keys) {
    {
        PrefsTagger probe(keys, m_identity);
        if (!probe.ok()) {
            platform::log::error(m_path.string() + ": HMAC-SHA256 is not available from OpenSSL");
            return;
        }
        std::size_t failed = 0;
        const std::string reason = verdict(probe, failed);
        bool clean = failed == 0;
        if (!reason.empty() || (!m_damagedAtOpen.empty() && m_createdFresh)) {
            // Values set before the keys came outlive the file they were meant for.
            std::vector<std::pair<std::string, Value>> pending;
            for (Entries::value_type* e : m_dirty)
                pending.emplace_back(e->first, e->second.value);
            // m_dirty points into m_entries, so the values are copied out first and both are
            // emptied together; the connection is closed before its file is deleted or moved.
            m_dirty.clear();
            m_entries.clear();
            m_db.reset();
            std::string why = reason;
            if (reason.empty()) {
                // Damaged at open: the fresh file made in its place holds nothing yet.
                why = m_damagedAtOpen;
                removeWithCompanions(m_path);
            } else {
                moveAside(why, false);
            }
            std::string tried;
            for (const fs::path& copy : restoreCandidates()) {
                std::string refused;
                if (restoreFrom(copy, keys, refused)) {
                    m_restoredFrom = copy;
                    break;
                }
                tried += "\n  " + copy.filename().string() + ": " + refused;
            }
            std::string notice = "The save " + m_path.filename().string() + " could not be trusted (" + why +
                                 ") and was kept as " +
                                 (m_setAside ? m_setAside->filename().string() : std::string("it was"));
            if (m_restoredFrom) {
                notice += ". The game was restored from " + m_restoredFrom->filename().string() + ".";
            } else {
                createFresh();
                notice += ". No earlier copy could be trusted, so a new game starts.";
            }
            // A restored copy is a backup already; a new game has nothing to back up.
            clean = false;
            platform::log::warning(m_path.string() + ": " + notice +
                                   (tried.empty() ? std::string() : "\nCopies that did not verify:" + tried));
            m_notice = std::move(notice);
            for (const auto& [key, value] : pending) {
                if (const auto* i = std::get_if<std::int32_t>(&value))
                    SetInt(key, *i);
                else if (const auto* f = std::get_if<float>(&value))
                    SetFloat(key, *f);
                else
                    SetString(key, std::get<std::string>(value));
            }
        } else {
            std::vector<std::string_view> failedKeys;
            for (const auto& [key, entry] : m_entries)
                if (entry.inFile == InFile::AsLoaded && !entry.trusted)
                    failedKeys.push_back(key);
            logFailed(failedKeys);
        }
        // A restored version 1 file was read again after its check, so its rows are verified once
        // more here: upgradeSchema carries over only those marked trusted. The tagger has no
        // identity, as such a file has none.
        if (m_schema == 1) {
            PrefsTagger legacy(keys);
            verdict(legacy, failed);
            if (!upgradeSchema(keys))
                clean = false;
        }
        // A backup is made only from a store that had rows and no failures, so a doubtful or empty
        // one does not push a good copy out of the rotation.
        startWriter(clean && loadedCount() > 0);
    }
    // Built only now because a restore, a fresh file or the upgrade may have changed m_identity
    // since the probe was made. This object keeps one tagger and the writer gets its own.
    auto tagger = std::make_unique<PrefsTagger>(keys, m_identity);
    auto writerTagger = std::make_shared<PrefsTagger>(keys, m_identity);
    if (!m_identityTag)
        writeIdentityTag(*tagger);
    // Rows restored or carried over verify under the same keys: mark what reads.
    for (auto& [key, entry] : m_entries)
        if (entry.inFile == InFile::AsLoaded)
            entry.trusted = tagger->verify(key, entry.value, entry.tag);
    m_writer->setTagger(std::move(writerTagger));
    // Set last, since handOver takes a non-null m_tagger as the sign that the writer can be used.
    m_tagger = std::move(tagger);
}

// Lists the copies to try, newest first within each kind: numbered backups from the lowest number
// upward, then set-aside files by descending name.
std::vector<fs::path> SqlitePrefsStore::restoreCandidates() const {
    std::vector<std::pair<int, fs::path>> backups;
    std::vector<fs::path> setAsideFiles;
    const std::string name = m_path.filename().string();
    const std::string backupPrefix = name + ".previous-";
    const std::string damagedPrefix = name + ".damaged-";
    std::error_code ec;
    for (fs::directory_iterator it(m_path.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        if (file.rfind(backupPrefix, 0) == 0) {
            const std::string n = file.substr(backupPrefix.size());
            // At most five digits keeps std::stoi in range, and the digit check drops companions
            // such as a name ending in "previous-1-wal". Sorting by number puts 2 before 10, which
            // text order would not.
            if (!n.empty() && n.size() < 6 &&
                std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; }))
                backups.emplace_back(std::stoi(n), it->path());
        } else if (file.rfind(damagedPrefix, 0) == 0) {
            const bool companion = std::any_of(std::begin(kCompanions), std::end(kCompanions),
                                               [&](const char* c) { return endsWith(file, c); });
            // The file just set aside has been refused already, so it is not offered again.
            if (!companion && !(m_setAside && it->path() == *m_setAside))
                setAsideFiles.push_back(it->path());
        }
    }
    std::sort(backups.begin(), backups.end());
    // The stamp in the name sorts by time; a "-2" taken in the same second sorts after its
    // first, as it came after it.
    std::sort(setAsideFiles.begin(), setAsideFiles.end(), std::greater<>());
    std::vector<fs::path> out;
    for (auto& backup : backups)
        out.push_back(std::move(backup.second));
    for (auto& file : setAsideFiles)
        out.push_back(std::move(file));
    return out;
}

// Tries one copy: duplicates it to a temporary name, opens and judges it there, renames it to
// m_path and opens it again in place. The old database must be closed and out of the way first. On
// false, why holds the reason.
bool SqlitePrefsStore::restoreFrom(const fs::path& copy, const std::vector<std::string>& keys,
                                   std::string& why) {
    // The check runs on a copy: opening a database may write to it (its journal is rolled
    // back or its WAL folded in), and the file must stay as it was found.
    const fs::path temp = withSuffix(m_path, ".restore.tmp");
    removeWithCompanions(temp);
    std::error_code ec;
    fs::copy_file(copy, temp, ec);
    // The "-shm" file is left out because SQLite rebuilds that index from the WAL.
    for (const char* companion : {"-wal", "-journal"})
        if (!ec && fs::exists(withSuffix(copy, companion)))
            fs::copy_file(withSuffix(copy, companion), withSuffix(temp, companion), ec);
    if (ec) {
        why = "could not be copied: " + ec.message();
        removeWithCompanions(temp);
        return false;
    }
    // loadRows only adds to the map, so rows from a copy tried earlier have to go first.
    m_entries.clear();
    const OpenResult opened = openExisting(temp, why);
    if (opened == OpenResult::Ok) {
        PrefsTagger tagger(keys, m_identity);
        std::size_t failed = 0;
        const std::string reason = verdict(tagger, failed);
        // Stricter than verdict alone: a single failed row refuses a copy, while the store in
        // place may keep up to half its rows failed.
        if (loadedCount() == 0)
            why = "holds no game";
        else if (!reason.empty())
            why = reason;
        else if (failed > 0)
            why = std::to_string(failed) + " entries failed their integrity check";
        else
            why.clear();
    }
    // Closing folds the WAL into the file, so the copy moves into place alone.
    m_db.reset();
    if (opened != OpenResult::Ok || !why.empty()) {
        m_entries.clear();
        removeWithCompanions(temp);
        return false;
    }
    fs::rename(temp, m_path, ec);
    if (ec) {
        why = "could not be moved into place: " + ec.message();
        m_entries.clear();
        removeWithCompanions(temp);
        return false;
    }
    removeWithCompanions(temp);
    m_entries.clear();
    if (openExisting(m_path, why) != OpenResult::Ok) {
        why = "did not open in place: " + why;
        m_db.reset();
        m_entries.clear();
        return false;
    }
    return true;
}

// Gives a version 1 store an identity and new tags in one transaction. Members change only after
// COMMIT, so on false this object still describes a version 1 store.
bool SqlitePrefsStore::upgradeSchema(const std::vector<std::string>& keys) {
    // Only a version 1 file whose entries all verified is carried over; rows that failed are
    // dropped with it, since they would read as missing anyway.
    std::string id(16, '\0');
    sqlite3_randomness(static_cast<int>(id.size()), id.data());
    PrefsTagger tagger(keys, id);
    Tag idTag;
    if (!tagger.ok() || !tagger.tagIdentity(idTag))
        return false;
    // New tags are worked out before the file is touched, so a tagging failure needs no rollback.
    // The key pointers stay good because m_entries gains and loses no element in this method.
    std::vector<std::pair<const std::string*, Tag>> retagged;
    for (const auto& [key, entry] : m_entries) {
        if (entry.inFile != InFile::AsLoaded || !entry.trusted)
            continue;
        Tag tag;
        if (!tagger.tag(key, entry.value, tag))
            return false;
        retagged.emplace_back(&key, tag);
    }
    auto exec = [&](const char* sql) {
        return sqlite3_exec(m_db.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    // Table, identity, tags and version number commit together, so an interrupted upgrade leaves a
    // version 1 file. Taking the write lock at once makes a busy file fail here and not halfway.
    bool ok = exec("BEGIN IMMEDIATE") && exec("CREATE TABLE store_identity (id BLOB NOT NULL, tag BLOB)");
    sqlite3_stmt* raw = nullptr;
    if (ok && sqlite3_prepare_v2(m_db.get(), "INSERT INTO store_identity (id, tag) VALUES (?1, ?2)", -1, &raw,
                                 nullptr) == SQLITE_OK) {
        Stmt insert(raw);
        sqlite3_bind_blob(raw, 1, id.data(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
        sqlite3_bind_blob(raw, 2, idTag.data(), static_cast<int>(idTag.size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(raw) == SQLITE_DONE;
    } else {
        ok = false;
    }
    raw = nullptr;
    if (ok && sqlite3_prepare_v2(m_db.get(), "UPDATE prefs SET tag = ?1 WHERE key = ?2", -1, &raw, nullptr) ==
                  SQLITE_OK) {
        Stmt update(raw);
        for (const auto& [key, tag] : retagged) {
            sqlite3_bind_blob(raw, 1, tag.data(), static_cast<int>(tag.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(raw, 2, key->data(), static_cast<int>(key->size()), SQLITE_TRANSIENT);
            ok = ok && sqlite3_step(raw) == SQLITE_DONE;
            sqlite3_reset(raw);
        }
    } else {
        ok = false;
    }
    ok = ok && exec("PRAGMA user_version = 2") && exec("COMMIT");
    if (!ok) {
        // Read before the ROLLBACK, which would replace the message.
        const std::string error = sqliteError();
        exec("ROLLBACK");
        platform::log::warning(m_path.string() + ": could not carry the save over to the current format (" +
                               error + "); it is read as it is and tried again at the next start");
        return false;
    }
    // checkFirstKeys verifies the rows again under the new identity, so memory needs the new tags
    // too.
    for (const auto& [key, tag] : retagged)
        m_entries.find(*key)->second.tag = tag;
    m_schema = 2;
    m_identity = std::move(id);
    m_identityTag = idTag;
    platform::log::info(m_path.string() + ": carried over to the current save format");
    return true;
}

// Tags the identity under the tagger's keys, in the file first and in m_identityTag only once that
// worked. It uses the connection the writer also has, so the writer must be idle. A version 1
// store has no identity and gets false.
bool SqlitePrefsStore::writeIdentityTag(PrefsTagger& tagger) {
    Tag tag;
    if (m_identity.empty() || !tagger.tagIdentity(tag))
        return false;
    sqlite3_stmt* raw = nullptr;
    // The UPDATE needs no WHERE: readIdentity accepts only a file with exactly one row.
    if (sqlite3_prepare_v2(m_db.get(), "UPDATE store_identity SET tag = ?1", -1, &raw, nullptr) != SQLITE_OK)
        return false;
    Stmt update(raw);
    sqlite3_bind_blob(raw, 1, tag.data(), static_cast<int>(tag.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(raw) != SQLITE_DONE) {
        platform::log::warning(m_path.string() + ": could not tag the store's identity: " + sqliteError());
        return false;
    }
    m_identityTag = tag;
    return true;
}

// The writer works on this object's connection and its callback captures this, so it must be gone
// before either is; a null callback means no backup.
void SqlitePrefsStore::startWriter(bool backup) {
    m_writer = std::make_unique<PrefsWriter>(
        m_path, m_db.get(), backup ? std::function<void()>([this] { writeBackup(); }) : nullptr);
}

} // namespace hs::desktop
