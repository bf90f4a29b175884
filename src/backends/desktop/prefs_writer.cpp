/*
 * Carries saved values from the owner's thread to a store thread that writes them to SQLite in
 * batches. handOver merges changes into a pending map; run swaps that map out under the lock, has
 * write tag and upsert the rows with the lock released, then records the outcome and wakes any
 * waiter. Requests are numbered, and waitForWrites waits until the last number tried reaches the
 * one it saw. Once the thread runs, the connection, the statements and the new tags are used by it
 * alone, so they need no lock.
 */
#include "backends/desktop/prefs_writer.hpp"

#include "backends/desktop/sqlite_prefs_store.hpp"
#include "platform/log.hpp"

#include <cmath>
#include <cstdio>
#include <sqlite3.h>
#include <utility>

namespace hs::desktop {

namespace {

// Names at most eight keys, to keep the log line short: with nine entries the last one becomes ",
// ...".
std::string keyList(const std::map<std::string, PrefsValue, std::less<>>& entries) {
    std::string names;
    std::size_t n = 0;
    for (const auto& entry : entries) {
        if (n == 8) {
            names += ", ...";
            break;
        }
        names += (n++ ? ", '" : "'") + platform::printable(entry.first) + "'";
    }
    return names;
}

} // namespace

PrefsWriter::PrefsWriter(std::filesystem::path file, sqlite3* db, std::function<void()> firstJob)
    : m_path(std::move(file)), m_db(db), m_firstJob(std::move(firstJob)) {
    auto prepare = [&](const char* sql) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK)
            throw StoreError(m_path.string() +
                             ": cannot prepare the save statements: " + sqlite3_errmsg(m_db));
        return SqliteStmt(raw);
    };
    // IMMEDIATE takes SQLite's write lock at the start, so a competing writer shows up here and
    // not halfway through the rows.
    m_begin = prepare("BEGIN IMMEDIATE");
    m_commit = prepare("COMMIT");
    m_rollback = prepare("ROLLBACK");
    m_upsert = prepare("INSERT OR REPLACE INTO prefs (key, kind, value, tag) VALUES (?1, ?2, ?3, ?4)");
    // Started after the last prepare, so a statement that fails to prepare can throw with no
    // thread left to join.
    m_thread = std::thread([this] { run(); });
}

PrefsWriter::~PrefsWriter() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_work.notify_one();
    m_thread.join();
    // Read without the lock: after the join no other thread touches these members.
    if (!m_pending.empty())
        platform::log::error(m_path.string() + ": " + std::to_string(m_pending.size()) +
                             " entries could not be saved before the store closed and are lost: " +
                             keyList(m_pending) + " (" + m_error + ")");
}

void PrefsWriter::setTagger(std::shared_ptr<PrefsTagger> tagger) {
    std::lock_guard lock(m_mutex);
    m_tagger = std::move(tagger);
}

void PrefsWriter::handOver(std::span<const Change> changes) {
    if (changes.empty())
        return;
    {
        std::lock_guard lock(m_mutex);
        for (const Change& c : changes) {
            auto it = m_pending.find(c.key);
            if (it == m_pending.end())
                m_pending.emplace(std::string(c.key), *c.value);
            else
                it->second = *c.value; // a string of the same key reuses its buffer
        }
        // Counts saves, not entries: two saves of the same key taken in one batch write one row
        // but add two to savesWritten.
        ++m_pendingSaves;
        ++m_stats.savesHandedOver;
        ++m_requested;
        m_wanted = true;
    }
    m_work.notify_one();
}

bool PrefsWriter::waitForWrites() {
    std::unique_lock lock(m_mutex);
    if (!m_pending.empty() && !m_wanted) {
        // Left over from a failed batch: asking is what tries it again.
        ++m_requested;
        m_wanted = true;
        m_work.notify_one();
    }
    // With three hand-overs made, target is 3. A batch taken after the second sets m_tried to 2,
    // so the wait goes on until the batch holding the third has been tried. With nothing
    // outstanding the numbers are already equal and the wait returns at once.
    const std::uint64_t target = m_requested;
    // A waiter cuts the store thread's gathering short.
    ++m_waiters;
    m_work.notify_one();
    m_done.wait(lock, [&] { return m_tried >= target; });
    --m_waiters;
    // A failed batch is merged back before m_tried advances, so its entries are seen here and the
    // answer is false.
    return m_pending.empty() && m_inFlight == 0;
}

std::string PrefsWriter::writeError() const {
    std::lock_guard lock(m_mutex);
    return m_error;
}

std::size_t PrefsWriter::unwrittenCount() const {
    std::lock_guard lock(m_mutex);
    // A key counts twice while its older value is being written and a newer one waits.
    return m_pending.size() + m_inFlight;
}

PrefsWriteStats PrefsWriter::stats() const {
    std::lock_guard lock(m_mutex);
    return m_stats;
}

std::optional<PrefsTag> PrefsWriter::writtenTag(std::string_view key) const {
    std::lock_guard lock(m_mutex);
    if (m_pending.find(key) != m_pending.end())
        return std::nullopt;
    auto it = m_writtenTags.find(key);
    return it == m_writtenTags.end() ? std::nullopt : std::optional<PrefsTag>(it->second);
}

void PrefsWriter::run() {
    if (m_firstJob)
        m_firstJob();
    Batch batch;
    std::unique_lock lock(m_mutex);
    for (;;) {
        // After a failure the entries are pending but m_wanted is false, so the thread sleeps
        // until a new request or the close instead of retrying in a tight loop.
        m_work.wait(lock, [&] { return m_stopping || (m_wanted && !m_pending.empty()); });
        // Group commit: saves that follow within the gathering time go into the same
        // transaction, so a game running far faster than real time does not pay one fsync
        // per save. Nobody waits meanwhile: a waiter or the close ends the gathering.
        if (!m_stopping && m_waiters == 0)
            m_work.wait_for(lock, kGatherTime, [&] { return m_stopping || m_waiters > 0; });
        if (m_pending.empty())
            break; // stopping with everything written
        // Taken before the write: if the close arrives while a batch is being written and that
        // batch fails, last is still false and the loop gives it one more try.
        const bool last = m_stopping;
        batch.swap(m_pending);
        const std::uint64_t saves = std::exchange(m_pendingSaves, 0);
        const std::uint64_t upTo = m_requested;
        m_wanted = false;
        m_inFlight = batch.size();
        // This copy keeps the tagger alive through the unlocked write even if setTagger replaces
        // it meanwhile.
        const std::shared_ptr<PrefsTagger> tagger = m_tagger;
        lock.unlock();

        std::string error;
        const bool ok = write(tagger.get(), batch, error);
        if (!ok)
            platform::log::error(m_path.string() + ": saving " + std::to_string(batch.size()) +
                                 " entries failed, they are kept and written at the next save: " + error);

        lock.lock();
        m_inFlight = 0;
        if (ok) {
            std::size_t i = 0;
            // write filled m_newTags in the map's key order, so walking the same batch pairs each
            // tag with its key.
            for (const auto& entry : batch)
                m_writtenTags.insert_or_assign(entry.first, m_newTags[i++]);
            ++m_stats.commits;
            m_stats.savesWritten += saves;
            m_stats.entriesWritten += batch.size();
            m_error.clear(); // a failed batch's values were in this one
            batch.clear();
        } else {
            ++m_stats.failedCommits;
            // If the batch held a=1 and b=2 and a=3 was handed over meanwhile, the queue ends up
            // with a=3 and b=2.
            m_pending.merge(batch); // moves only the keys nothing newer was handed over for
            batch.clear();
            m_pendingSaves += saves;
            m_error = error;
        }
        // Advances after a failure too; otherwise a waiter would block for as long as the file
        // could not be written.
        m_tried = upTo;
        m_done.notify_all();
        if (last && !ok)
            break; // the destructor reports what is left
    }
}

// Returns true only once COMMIT has succeeded. All tags are computed before BEGIN, so a missing
// tagger or a failed tag returns with no transaction open and no row touched.
bool PrefsWriter::write(PrefsTagger* tagger, const Batch& batch, std::string& error) {
    if (!tagger) {
        error = "the store has no integrity keys";
        return false;
    }
    m_newTags.resize(batch.size());
    std::size_t n = 0;
    for (const auto& [key, value] : batch) {
        if (!tagger->tag(key, value, m_newTags[n++])) {
            error = "computing an integrity tag failed";
            return false;
        }
    }

    auto step = [](sqlite3_stmt* stmt) {
        const int rc = sqlite3_step(stmt);
        // Reset after failure as well as success, because SQLite refuses new bindings on a
        // statement that is still in mid-run.
        sqlite3_reset(stmt);
        return rc == SQLITE_DONE;
    };
    bool ok = step(m_begin.get());
    sqlite3_stmt* up = m_upsert.get();
    n = 0;
    for (auto it = batch.begin(); ok && it != batch.end(); ++it, ++n) {
        const auto& [key, value] = *it;
        // SQLITE_STATIC makes no copy: the key, the value and the tag must stay in place until the
        // step is done. batch and m_newTags do not change during the loop.
        sqlite3_bind_text(up, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const auto* iv = std::get_if<std::int32_t>(&value)) {
            sqlite3_bind_int(up, 2, kKindInt);
            sqlite3_bind_int(up, 3, *iv);
        } else if (const auto* fv = std::get_if<float>(&value)) {
            sqlite3_bind_int(up, 2, kKindFloat);
            // A NaN is stored as NULL, while its tag covers kCanonicalNaN, so the NaN's original
            // bits do not matter when the row is checked.
            if (std::isnan(*fv))
                sqlite3_bind_null(up, 3);
            else
                sqlite3_bind_double(up, 3, static_cast<double>(*fv));
        } else {
            const std::string& sv = std::get<std::string>(value);
            sqlite3_bind_int(up, 2, kKindString);
            // A zero-length blob still needs a non-null pointer, or SQLite stores NULL.
            sqlite3_bind_blob(up, 3, sv.empty() ? "" : sv.data(), static_cast<int>(sv.size()), SQLITE_STATIC);
        }
        sqlite3_bind_blob(up, 4, m_newTags[n].data(), static_cast<int>(m_newTags[n].size()), SQLITE_STATIC);
        ok = step(up);
        sqlite3_clear_bindings(up);
    }
    ok = ok && step(m_commit.get());
    if (!ok) {
        // Fetched before the rollback, whose own result would replace the connection's message.
        error = sqlite3_errmsg(m_db);
        // Autocommit is off only inside a transaction. When BEGIN failed, or SQLite has already
        // rolled back by itself, there is nothing to undo.
        if (!sqlite3_get_autocommit(m_db))
            step(m_rollback.get());
    }
    return ok;
}

} // namespace hs::desktop
