#pragma once
// Record files on disk: the checks on a path the player gave, the folder listing the file
// chooser shows, the atomic write and the bounded read of one record file, and the worker
// thread that keeps all of it away from the frame. The free functions may run on any thread.

#include "faces/google_play_controller_face.hpp"
#include "persistence/game_record.hpp"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace hs {

// The ending of the files the chooser lists and an export's name is given.
inline constexpr const char* kRecordFileExtension = ".ktr";

// What kept a record file from being written, for the notice's reason.
enum class RecordFileProblem { Other, ReadOnly, Full, NotAFile };

// A record file that cannot be written or read; the message names what was wrong.
class RecordFileError : public RecordError {
public:
    RecordFileError(RecordFileProblem problem, const std::string& what)
        : RecordError(what), problem(problem) {}
    RecordFileProblem problem;
};

// A path the player gave for a record file, checked: not empty, no ".." part, not a folder,
// not a link, in a folder that exists. Throws RecordFileError naming what is wrong.
std::filesystem::path checkedRecordPath(const std::string& path);

// The folder's sub-folders (a link to a folder counts as one) and its plain files ending in
// ".ktr", without dot files or names that are not UTF-8; the folder given as its real path.
RecordFolderListing listRecordFolder(const std::filesystem::path& folder);

// The bytes as the file at path: written beside it, synced and moved over it, so a failed
// write leaves an older file as it was. Throws RecordFileError.
void writeRecordFile(const std::string& path, const std::string& bytes);
// The whole file at path, at most kMaxRecordBytes. Throws RecordFileError when the file
// cannot be read, RecordError when what it holds is empty or too large to be a record.
std::string readRecordFile(const std::string& path);

// One thread doing record-file work in the order asked; what each piece returns runs at a
// later poll() on the thread that polls.
class RecordFileWorker {
public:
    using Completion = std::function<void()>;
    // settleAtPoll: poll first waits for the work asked for before it (headless runs, so a
    // replay sees each result at the same frame on every machine).
    explicit RecordFileWorker(bool settleAtPoll);
    // Finishes the work already asked for; its completions are dropped.
    ~RecordFileWorker();
    RecordFileWorker(const RecordFileWorker&) = delete;
    RecordFileWorker& operator=(const RecordFileWorker&) = delete;

    void post(std::function<Completion()> work);
    void poll();
    // Waits until everything asked for so far is done (completions still wait for poll).
    void settle();

private:
    void loop();

    bool m_settleAtPoll;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<Completion()>> m_queue;
    std::vector<Completion> m_done;
    std::uint64_t m_asked = 0;
    std::uint64_t m_finished = 0;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace hs
