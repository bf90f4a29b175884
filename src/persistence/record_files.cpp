/*
 * Reads, writes and lists record files on disk and runs such work on a thread of its own. Reading
 * and writing first pass the path through one check, then use plain file descriptors; failures
 * leave as exceptions, while a folder listing carries its failure as text in the result. The
 * worker takes jobs through post(), runs them one at a time in the order asked, and keeps the
 * completion each returns until poll() runs it on the caller's thread. One mutex guards the queue,
 * the finished completions and the counters shared by both threads.
 */
#include "persistence/record_files.hpp"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace hs {

namespace fs = std::filesystem;

namespace {

// A folder with more entries than this is listed in part: the chooser stays quick and a
// player looking for a record file does not scroll through thousands of names.
constexpr std::size_t kMaxListed = 2000;

RecordFileProblem problemOf(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return RecordFileProblem::ReadOnly;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return RecordFileProblem::Full;
    // ELOOP is what open() gives with O_NOFOLLOW when the last part of the path is a link, so it
    // counts as "not a file" like a folder does.
    case EISDIR:
    case ELOOP:
        return RecordFileProblem::NotAFile;
    default:
        return RecordFileProblem::Other;
    }
}

[[noreturn]] void fail(int error, const std::string& what) {
    throw RecordFileError(problemOf(error), what + ": " + std::generic_category().message(error));
}

// Only the name's ASCII letters are folded, so the extension constant has to be lower case to
// match. A name that is nothing but the extension is refused.
bool endsWithExtension(const std::string& name) {
    const std::string ext = kRecordFileExtension;
    if (name.size() <= ext.size())
        return false;
    for (std::size_t i = 0; i < ext.size(); ++i) {
        char c = name[name.size() - ext.size() + i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != ext[i])
            return false;
    }
    return true;
}

// Case folded first, so "Backups" sits beside "backups"; the bytes break ties.
bool byName(const std::string& a, const std::string& b) {
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    const bool less =
        std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) {
            return lower(static_cast<unsigned char>(x)) < lower(static_cast<unsigned char>(y));
        });
    const bool more =
        std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), [&](char x, char y) {
            return lower(static_cast<unsigned char>(x)) < lower(static_cast<unsigned char>(y));
        });
    // Neither less nor more means equal once folded. "Backups" and "backups" then compare by
    // bytes, 'B' (66) before 'b' (98), which keeps the strict order std::sort needs.
    return less || (!more && a < b);
}

} // namespace

fs::path checkedRecordPath(const std::string& path) {
    using P = RecordFileProblem;
    if (path.empty())
        throw RecordFileError(P::Other, "no file name was given");
    // A zero byte would cut the path short at c_str(), so the file opened would differ from the
    // one checked here.
    if (path.size() > 4096 || !isValidUtf8(path) || path.find('\0') != std::string::npos)
        throw RecordFileError(P::Other, "the file name is not a usable path");
    const fs::path p(path);
    for (const fs::path& part : p)
        if (part == "..")
            throw RecordFileError(P::Other, "the path may not climb out of a folder with \"..\"");
    if (!p.has_filename())
        throw RecordFileError(P::NotAFile, "the path names a folder, not a file");
    // The status is that of the path itself, not of a link's target. A missing file passes, since
    // an export may create it; a read then fails at open().
    std::error_code ec;
    const fs::file_status link = fs::symlink_status(p, ec);
    if (fs::is_symlink(link))
        throw RecordFileError(P::NotAFile, "the path is a link; give the file itself");
    if (fs::exists(link) && !fs::is_regular_file(link))
        throw RecordFileError(P::NotAFile, "the path is not a plain file");
    // A bare file name has no parent part, so the current folder stands in for it.
    const fs::path parent = p.has_parent_path() ? p.parent_path() : fs::path(".");
    if (!fs::is_directory(parent, ec))
        throw RecordFileError(P::Other, "the folder " + parent.string() + " does not exist");
    return p;
}

RecordFolderListing listRecordFolder(const fs::path& folder) {
    RecordFolderListing out;
    out.folder = folder.string();
    std::error_code ec;
    const fs::path real = fs::canonical(folder, ec);
    if (ec) {
        out.problem = "the folder cannot be reached: " + ec.message();
        return out;
    }
    if (!fs::is_directory(real, ec)) {
        out.problem = "it is not a folder";
        return out;
    }
    fs::directory_iterator it(real, fs::directory_options::none, ec);
    if (ec) {
        out.problem = "the folder cannot be read: " + ec.message();
        return out;
    }
    out.folder = real.string();
    // The root has no relative part, so its parent is left unset and there is nowhere further up
    // to go.
    if (real.has_relative_path())
        out.parent = real.parent_path().string();
    // Folders and files share the one limit, and skipped entries do not count. The cut falls in
    // the order the system returns entries, before sorting.
    for (; it != fs::directory_iterator() && out.folders.size() + out.files.size() < kMaxListed;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name.front() == '.' || !isValidUtf8(name))
            continue;
        // Kept apart from ec, so one entry that cannot be examined is skipped without failing the
        // whole listing.
        std::error_code entryError;
        const fs::file_status status = it->symlink_status(entryError);
        if (entryError)
            continue;
        // A link to a folder can be entered and is listed; a link to a file is left out, as
        // checkedRecordPath would refuse it.
        if (fs::is_directory(status) || (fs::is_symlink(status) && fs::is_directory(it->status(entryError))))
            out.folders.push_back(name);
        else if (fs::is_regular_file(status) && endsWithExtension(name))
            out.files.push_back(name);
    }
    // A failed increment turns the iterator into the end, so the loop stops as if finished; only
    // ec tells the two apart.
    if (ec) {
        out.folders.clear();
        out.files.clear();
        out.problem = "the folder cannot be read: " + ec.message();
        return out;
    }
    std::sort(out.folders.begin(), out.folders.end(), byName);
    std::sort(out.files.begin(), out.files.end(), byName);
    return out;
}

void writeRecordFile(const std::string& path, const std::string& bytes) {
    const fs::path target = checkedRecordPath(path);
    // The bytes go to a neighbour in the same folder, so the rename stays on one file system and
    // replaces the target in one step. Until then an existing record is untouched, whatever fails.
    fs::path temp = target;
    temp += ".part";
    // A link planted under the temporary name is refused, not followed.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        fail(errno, "the file could not be written");
    std::size_t done = 0;
    int error = 0;
    while (done < bytes.size()) {
        const ::ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that takes nothing without an error is treated as a full disk; otherwise the
            // loop would never end.
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // Flushed before the rename, so the final name is not given to data the disk has yet to
    // accept.
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    ::close(fd);
    if (error != 0) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        fail(error, "the file could not be written");
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        fail(ec.value(), "the file could not be put in place");
    }
}

std::string readRecordFile(const std::string& path) {
    const fs::path source = checkedRecordPath(path);
    // Opened without following a link, so a link swapped in after the check is refused too.
    const int fd = ::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        fail(errno, "the file cannot be read");
    std::string bytes;
    char buf[16384];
    for (;;) {
        const ::ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // Saved first, because close() may change errno.
            const int error = errno;
            ::close(fd);
            fail(error, "the file could not be read whole");
        }
        if (n == 0)
            break;
        bytes.append(buf, static_cast<std::size_t>(n));
        // Checked after each chunk, so an oversized file costs at most one buffer beyond the limit
        // in memory.
        if (bytes.size() > kMaxRecordBytes) {
            ::close(fd);
            throw RecordError("the file is larger than " + std::to_string(kMaxRecordBytes) + " bytes");
        }
    }
    ::close(fd);
    if (bytes.empty())
        throw RecordError("the file is empty");
    return bytes;
}

// ---- RecordFileWorker ----

RecordFileWorker::RecordFileWorker(bool settleAtPoll) : m_settleAtPoll(settleAtPoll) {
    m_thread = std::thread([this] { loop(); });
}

RecordFileWorker::~RecordFileWorker() {
    {
        // Set under the mutex so the worker cannot miss it between testing its condition and going
        // to sleep. Jobs already queued still run before join() returns, but their completions do
        // not.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void RecordFileWorker::post(std::function<Completion()> work) {
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(work));
        ++m_asked;
    }
    m_wake.notify_one();
}

void RecordFileWorker::settle() {
    std::unique_lock lock(m_mutex);
    // Fixed at entry, so jobs posted later do not prolong the wait. A job must not call this: it
    // would wait for itself to finish.
    const std::uint64_t target = m_asked;
    m_idle.wait(lock, [&] { return m_finished >= target; });
}

void RecordFileWorker::poll() {
    if (m_settleAtPoll)
        settle();
    std::vector<Completion> ready;
    {
        std::lock_guard lock(m_mutex);
        // Swapped out so completions run with the mutex free and may call post().
        ready.swap(m_done);
    }
    // A completion may ask for more; that waits for a later poll.
    for (Completion& c : ready)
        c();
}

void RecordFileWorker::loop() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_stopping || !m_queue.empty(); });
        // Waking with an empty queue can only mean stopping, so the queue is drained first.
        if (m_queue.empty())
            return;
        auto work = std::move(m_queue.front());
        m_queue.pop_front();
        lock.unlock();
        Completion completion;
        try {
            completion = work();
        } catch (...) {
            // Work reports its own failures through its completion; anything else is dropped
            // rather than taking the game down from a thread of its own.
        }
        lock.lock();
        if (completion)
            m_done.push_back(std::move(completion));
        // Counted even when the job threw, or settle() would wait forever. The completion is
        // stored before the lock is released, so a poll() after settle() finds it.
        ++m_finished;
        m_idle.notify_all();
    }
}

} // namespace hs
