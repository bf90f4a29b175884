#pragma once
// PrefsWriter: the save store's own thread, which writes and fsyncs what the game's saves hand
// over, so a save costs the frame a copy of the changed values instead of a disk wait.

#include "backends/desktop/prefs_tag.hpp"
#include "backends/desktop/sqlite_handles.hpp"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace hs::desktop {

// Counts since the writer started; a benchmark reads the coalescing from them.
struct PrefsWriteStats {
    std::uint64_t savesHandedOver = 0;
    std::uint64_t savesWritten = 0;   // handed-over saves whose values are in the file
    std::uint64_t commits = 0;        // transactions, one fsync each
    std::uint64_t entriesWritten = 0; // rows, after coalescing
    std::uint64_t failedCommits = 0;
};

// Writes the handed-over entries into the open store file on a thread of its own, one
// durable transaction per batch. Whatever is handed over while a transaction runs waits for
// the next one, a later value of a key replacing the earlier: the file steps from one whole
// save to a later whole save and never holds part of one. A batch that fails is kept (the
// values handed over since win over its own) and tried again at the next hand-over or wait.
//
// One thread, the owner, calls every member; the store thread only reaches what the lock
// guards. The connection is the store thread's alone from the constructor to the destructor.
class PrefsWriter {
public:
    // How long the store thread keeps gathering saves into one transaction once one has
    // arrived: at the game's own pace (a save every few seconds) each save is still its own
    // commit, a few milliseconds late; a game run at thousands of times real time shares
    // one fsync among dozens of saves.
    static constexpr std::chrono::milliseconds kGatherTime{10};

    struct Change {
        std::string_view key;
        const PrefsValue* value;
    };

    // firstJob, when given, runs on the store thread before the first write (the store's
    // backup copy of the file as it was opened). Throws StoreError when the write statements
    // cannot be prepared.
    PrefsWriter(std::filesystem::path file, sqlite3* db, std::function<void()> firstJob);
    // Writes everything handed over (one last try for a batch that failed), then stops the
    // thread. Values that still could not be written are logged by key.
    ~PrefsWriter();
    PrefsWriter(const PrefsWriter&) = delete;
    PrefsWriter& operator=(const PrefsWriter&) = delete;

    // The tagger of the values written from the next batch on.
    void setTagger(std::shared_ptr<PrefsTagger> tagger);

    // Copies one save's changes into the queue and wakes the store thread; no disk access.
    void handOver(std::span<const Change> changes);

    // Blocks until everything handed over so far has been tried (a failed batch once more).
    // True when all of it is in the file, durably.
    bool waitForWrites();

    // Why the last write failed, while values it could not write are still queued; empty
    // when everything handed over was written or is still on its way.
    std::string writeError() const;
    // Entries handed over and not yet in the file.
    std::size_t unwrittenCount() const;
    PrefsWriteStats stats() const;
    // The tag of the key's row as this session last wrote it; nothing when this session has
    // not written the key or a newer value of it still waits to be written.
    std::optional<PrefsTag> writtenTag(std::string_view key) const;

private:
    using Batch = std::map<std::string, PrefsValue, std::less<>>;

    void run();
    bool write(PrefsTagger* tagger, const Batch& batch, std::string& error);

    const std::filesystem::path m_path;
    sqlite3* const m_db;
    SqliteStmt m_begin, m_commit, m_rollback, m_upsert;
    std::function<void()> m_firstJob;
    std::vector<PrefsTag> m_newTags; // the store thread's scratch, kept to avoid reallocating

    mutable std::mutex m_mutex;
    std::condition_variable m_work; // the store thread waits here
    std::condition_variable m_done; // waitForWrites waits here
    Batch m_pending;
    std::uint64_t m_pendingSaves = 0;
    std::size_t m_inFlight = 0;
    // Requests (hand-overs and waits) made, and the last one the store thread has tried.
    std::uint64_t m_requested = 0;
    std::uint64_t m_tried = 0;
    bool m_wanted = false; // a request since the last batch was taken
    int m_waiters = 0;     // callers inside waitForWrites()
    bool m_stopping = false;
    std::shared_ptr<PrefsTagger> m_tagger;
    std::string m_error;
    PrefsWriteStats m_stats;
    std::map<std::string, PrefsTag, std::less<>> m_writtenTags;

    std::thread m_thread; // last: starts once everything above exists
};

} // namespace hs::desktop
