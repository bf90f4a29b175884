/*
 * Provides sign-in, achievements, scores and save slots on the local machine, with a SQLite
 * database for the first three and plain files in a cloud folder for the slots. A request is
 * queued for one worker thread, which does the disk work and hands back a closure; Poll runs those
 * closures on its caller's thread, so callbacks never run inside the request itself. Session state
 * and open slot handles belong to that calling side, while the worker has the database to itself
 * once it is started. Sign-in takes effect in a Poll, and a slot must be opened before it is read
 * or committed.
 */
#include "backends/desktop/local_game_services.hpp"

#include "backends/desktop/sqlite_handles.hpp"
#include "platform/log.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <mutex>
#include <pwd.h>
#include <random>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace hs::desktop {

using platform::GameServiceStatus;
namespace fs = std::filesystem;

namespace {

// The full list of names that may become a file name in the cloud folder; isSlotName() compares
// against it exactly, case included.
constexpr std::string_view kSlotNames[] = {"HoardspireGameSave", "HoardspireCouponSave"};
constexpr std::string_view kLogPrefix = "game services: ";

std::int64_t nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string lower(std::string_view text) {
    std::string s(text);
    // The cast matters: std::tolower is undefined for negative values, which a plain char holding
    // a non-ASCII byte can have.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// ---- SQLite ----

SqliteStmt prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    // A statement that fails to compile comes back as an empty handle, which callers test before
    // stepping it.
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK)
        return SqliteStmt(nullptr);
    return SqliteStmt(raw);
}

void bindText(sqlite3_stmt* s, int i, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite take its own copy during the call, so the text may be changed
    // or freed before the statement runs.
    sqlite3_bind_text(s, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string columnText(sqlite3_stmt* s, int i) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    // A NULL column becomes an empty string. The length comes from SQLite and not from a
    // terminator, so text with a zero byte inside is kept whole.
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s, i))) : std::string();
}

// Runs one statement with its parameters bound by `bind`; true when it completed.
template <class Bind> bool run(sqlite3* db, const char* sql, Bind bind) {
    SqliteStmt s = prepare(db, sql);
    if (!s)
        return false;
    bind(s.get());
    // Suits statements that return no rows; one that yields a row stops at SQLITE_ROW and counts
    // as failed.
    return sqlite3_step(s.get()) == SQLITE_DONE;
}

// Runs at every start, so each statement must tolerate what already exists. A NULL unlocked_at
// means still locked. Scores has one row per post and no key, so equal scores are all kept, and
// the index lets the best score of a board be found without reading the whole table.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS profile(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS achievements(id TEXT PRIMARY KEY,"
    " steps INTEGER NOT NULL DEFAULT 0, unlocked_at INTEGER);"
    "CREATE TABLE IF NOT EXISTS scores(board TEXT NOT NULL, score INTEGER NOT NULL,"
    " posted_at INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS scores_by_board ON scores(board, score);";

std::string newPlayerId() {
    std::random_device device;
    std::uniform_int_distribution<unsigned> nibble(0, 15);
    // Sixteen random hex digits after the prefix make 64 random bits, enough that two data folders
    // are very unlikely to share an id.
    std::string id = "local-";
    for (int i = 0; i < 16; ++i)
        id += "0123456789abcdef"[nibble(device)];
    return id;
}

// ---- slot files ----

struct SlotMeta {
    // Stays 0 when the description file is missing or its number is unreadable; openFiles() relies
    // on this to rank such copies lowest.
    std::int64_t playedMs = 0;
    std::string description;
};

// "played_ms=N" and "description=TEXT" lines; anything unreadable counts as no time played.
SlotMeta readMeta(const fs::path& file) {
    SlotMeta meta;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("played_ms=", 0) == 0) {
            // 10 is the length of "played_ms=", as 12 below is that of "description="; change the
            // prefix and the number together.
            const char* b = line.data() + 10;
            const char* e = line.data() + line.size();
            std::int64_t v = 0;
            auto [p, ec] = std::from_chars(b, e, v);
            // The number must fill the rest of the line: "12x" stops at the x and is ignored, as
            // are negative and overflowing values.
            if (ec == std::errc() && p == e && v > 0)
                meta.playedMs = v;
        } else if (line.rfind("description=", 0) == 0) {
            meta.description = line.substr(12);
        }
    }
    return meta;
}

std::string metaText(const platform::SlotUpdate& update) {
    std::string description = update.description;
    // readMeta() works line by line and lets a later line win, so a line break inside the
    // description could add a second played_ms entry and change which copy is opened.
    std::replace_if(
        description.begin(), description.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return "played_ms=" + std::to_string(std::max<std::int64_t>(0, update.playedTime.count())) +
           "\ndescription=" + description + "\n";
}

// Why the folder cannot be used, or empty. A folder with no write bit at all counts as
// read-only even for an account the system would let write there.
std::string folderProblem(const fs::path& dir, bool forWriting) {
    struct stat st {};
    // Follows symbolic links, so a link to a folder passes as a folder.
    if (::stat(dir.c_str(), &st) != 0)
        return "the cloud folder " + dir.string() + " cannot be reached: " + std::strerror(errno);
    if (!S_ISDIR(st.st_mode))
        return "the cloud folder " + dir.string() + " is not a folder";
    if (forWriting && (st.st_mode & 0222) == 0)
        return "the cloud folder " + dir.string() + " is read-only";
    return {};
}

GameServiceStatus writeStatus(int error) {
    // Errors that mean the folder is out of reach or closed to writing are reported like a cloud
    // that cannot be contacted. Others, such as a full disk (ENOSPC), count as a failed write.
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
    case ENOENT:
    case ENOTDIR:
        return GameServiceStatus::NetworkError;
    default:
        return GameServiceStatus::WriteFailed;
    }
}

struct IoOutcome {
    GameServiceStatus status = GameServiceStatus::Ok;
    std::string problem; // the log line's text when status is not Ok
};

IoOutcome ioFailure(int error, const fs::path& file, const char* what) {
    return {writeStatus(error),
            std::string("cannot ") + what + " " + file.string() + ": " + std::strerror(error)};
}

bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        // One call may write only part of the data, so the loop moves on by the count returned. A
        // signal just repeats the call; a return of 0 ends in failure, since retrying could loop
        // forever.
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Writes a durable temporary copy of `bytes` beside `target`; its name, or empty with
// `out` set. The temporary name starts with a dot and does not start with the slot's name,
// so nothing left by a crash is ever taken for a copy of the slot.
fs::path writeTemporary(const fs::path& target, const std::uint8_t* data, std::size_t size, IoOutcome& out) {
    std::string pattern =
        (target.parent_path() / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
    // Replaces the X characters in the pattern with a unique name and creates the file. It sits in
    // the target's own folder because rename() is atomic only within one file system.
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        out = ioFailure(errno, target.parent_path(), "write to");
        return {};
    }
    // The bytes must be on disk before the rename that publishes them, or a crash could leave the
    // slot's name on an incomplete file.
    bool ok = writeAll(fd, data, size) && ::fsync(fd) == 0;
    // Saved at once, because the close and unlink below can overwrite errno.
    const int error = errno;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        out = ioFailure(error ? error : EIO, target, "write");
        ::unlink(pattern.c_str());
        return {};
    }
    return pattern;
}

bool syncFolder(const fs::path& dir) {
    // Syncing a file does not save its name; the renames live in the folder, so the folder needs
    // its own sync.
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// The bytes under the slot's name and the description beside them, each made whole in a
// temporary file first so a crash leaves either the old copy or the new one.
IoOutcome commitFiles(const fs::path& dir, const std::string& slot, const std::vector<std::uint8_t>& bytes,
                      const platform::SlotUpdate& update) {
    if (std::string why = folderProblem(dir, true); !why.empty())
        return {GameServiceStatus::NetworkError, why};
    const fs::path dataFile = dir / slot;
    const fs::path metaFile = dir / (slot + kSlotMetaSuffix);
    const std::string meta = metaText(update);
    IoOutcome out;
    // Both temporary files are complete before either rename, so running out of space here leaves
    // the slot as it was.
    const fs::path dataTemp = writeTemporary(dataFile, bytes.data(), bytes.size(), out);
    if (dataTemp.empty())
        return out;
    const fs::path metaTemp =
        writeTemporary(metaFile, reinterpret_cast<const std::uint8_t*>(meta.data()), meta.size(), out);
    if (metaTemp.empty()) {
        ::unlink(dataTemp.c_str());
        return out;
    }
    // The bytes are put in place before the description. If the second rename fails, the commit is
    // reported as failed although the slot's name already holds the new bytes.
    if (::rename(dataTemp.c_str(), dataFile.c_str()) != 0) {
        out = ioFailure(errno, dataFile, "replace");
        ::unlink(dataTemp.c_str());
        ::unlink(metaTemp.c_str());
        return out;
    }
    if (::rename(metaTemp.c_str(), metaFile.c_str()) != 0) {
        out = ioFailure(errno, metaFile, "replace");
        ::unlink(metaTemp.c_str());
        return out;
    }
    if (!syncFolder(dir))
        return ioFailure(errno ? errno : EIO, dir, "make durable the folder");
    return out;
}

struct OpenOutcome {
    IoOutcome io;
    fs::path file;
    // False when neither the slot's own file nor a copy was found. The open still succeeds, and
    // the slot then reads as empty.
    bool existed = false;
};

// The copy of the slot with the longest played time: the slot's own file, or a copy a sync
// tool left beside it. The slot's own file wins a tie. Every copy stays where it is.
OpenOutcome openFiles(const fs::path& dir, const std::string& slot) {
    OpenOutcome out;
    out.file = dir / slot;
    if (std::string why = folderProblem(dir, false); !why.empty()) {
        out.io = {GameServiceStatus::NetworkError, why};
        return out;
    }
    std::error_code ec;
    // Below any played time, so when the slot's own file is absent even a copy with no readable
    // time (0) is chosen.
    std::int64_t best = -1;
    if (fs::is_regular_file(out.file, ec)) {
        out.existed = true;
        best = readMeta(dir / (slot + kSlotMetaSuffix)).playedMs;
    }
    fs::directory_iterator it(dir, ec);
    if (ec) {
        out.io = {GameServiceStatus::NetworkError,
                  "cannot list the cloud folder " + dir.string() + ": " + ec.message()};
        return out;
    }
    std::vector<fs::path> copies;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        const std::string name = it->path().filename().string();
        if (isConflictCopyOf(name, slot) && it->is_regular_file(ec))
            copies.push_back(it->path());
    }
    // Listing order depends on the file system; the choice must not.
    std::sort(copies.begin(), copies.end());
    for (const fs::path& copy : copies) {
        const std::int64_t played = readMeta(copy.string() + kSlotMetaSuffix).playedMs;
        // Strictly greater, so ties go to the slot's own file, then to the first copy by name.
        // With 5000 in the own file and copies of 5000 and 7000, the 7000 copy is opened.
        if (played > best) {
            best = played;
            out.file = copy;
            out.existed = true;
        }
    }
    return out;
}

struct ReadOutcome {
    IoOutcome io;
    std::vector<std::uint8_t> bytes;
};

ReadOutcome readFile(const fs::path& file, bool existed) {
    ReadOutcome out;
    std::error_code ec;
    // A slot that was never saved gives status Ok and no bytes, not an error.
    if (!existed)
        return out;
    const auto size = fs::file_size(file, ec);
    if (ec) {
        out.io = {GameServiceStatus::ReadFailed, "cannot read " + file.string() + ": " + ec.message()};
        return out;
    }
    // Checked before reading, so an oversized file is never loaded into memory.
    if (size > LocalGameServices::kMaxSlotBytes) {
        out.io = {GameServiceStatus::ReadFailed, "cannot read " + file.string() + ": it holds " +
                                                     std::to_string(size) + " bytes, more than a slot keeps"};
        return out;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        out.io = {GameServiceStatus::ReadFailed,
                  "cannot read " + file.string() + ": " + std::strerror(errno)};
        return out;
    }
    out.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        // Part of a save must not pass for a whole one, so what was read before the error is
        // dropped.
        out.bytes.clear();
        out.io = {GameServiceStatus::ReadFailed, "cannot read " + file.string()};
    }
    return out;
}

void logProblem(const IoOutcome& io) {
    // The text can contain file names found in the cloud folder, so it passes through printable()
    // before it reaches the log.
    if (io.status != GameServiceStatus::Ok)
        platform::log::warning(std::string(kLogPrefix) + platform::printable(io.problem));
}

} // namespace

bool isSlotName(std::string_view name) {
    return std::find(std::begin(kSlotNames), std::end(kSlotNames), name) != std::end(kSlotNames);
}

bool isConflictCopyOf(std::string_view fileName, std::string_view slotName) {
    // The file name must be longer than the slot's, which also guarantees that rest[0] exists
    // further down.
    if (fileName.size() <= slotName.size() || fileName.substr(0, slotName.size()) != slotName)
        return false;
    const std::string rest = lower(fileName.substr(slotName.size()));
    const std::string_view meta = kSlotMetaSuffix;
    // The description file of a copy also contains "conflict" in its name and must not be opened
    // as save data. The text compared is already in lower case, so the suffix constant has to be
    // lower case too.
    if (rest.size() >= meta.size() && rest.compare(rest.size() - meta.size(), meta.size(), meta) == 0)
        return false;
    // A name that merely starts with the slot's ("HoardspireGameSave2") is another file.
    if (std::isalnum(static_cast<unsigned char>(rest[0])))
        return false;
    // "HoardspireGameSave (Conflicted copy)" leaves " (conflicted copy)", which starts with a
    // space and contains the word, so it counts as a copy.
    return rest.find("conflict") != std::string::npos;
}

std::string systemAccountName() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf() returns -1 when the system states no limit; a fixed size is used then.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return {};
    std::string real = found->pw_gecos ? found->pw_gecos : "";
    // The field can hold several comma-separated parts with the full name first: "Player One,Room
    // 5" gives "Player One". Without a comma, find() returns npos and the whole text stays.
    real = real.substr(0, real.find(','));
    while (!real.empty() && real.back() == ' ')
        real.pop_back();
    if (!real.empty())
        return real;
    return found->pw_name ? found->pw_name : "";
}

// One thread does all the disk work, in the order asked; results wait in `done` for Poll.
struct LocalGameServices::Worker {
    // Used by the constructor until the thread starts and by the thread alone after that, so it
    // needs no lock. New code must reach it through post().
    SqliteDb db;
    fs::path dbFile;
    // Optional; runs on the worker thread before each piece of work, with the mutex released.
    std::function<void()> beforeWork;
    // Guards the queue, the finished results, both counters and the stopping flag.
    std::mutex mutex;
    std::condition_variable wake;
    // Signalled after each finished piece of work, for Settle(); `wake` is the other direction,
    // telling the worker of new work or of stopping.
    std::condition_variable idle;
    std::deque<std::function<Completion()>> queue;
    std::vector<Completion> done;
    // The two counters tell Settle() when work is complete. An empty queue would not, because the
    // piece in progress has already been taken off it.
    std::uint64_t asked = 0;
    std::uint64_t finished = 0;
    bool stopping = false;
    std::thread thread;

    void loop() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stopping || !queue.empty(); });
            // Stopping alone does not end the loop: the queue is emptied first, so a commit asked
            // just before shutdown still reaches the disk.
            if (queue.empty())
                return;
            auto work = std::move(queue.front());
            queue.pop_front();
            // Released while the disk is busy, so that posting and polling do not wait for it.
            lock.unlock();
            if (beforeWork)
                beforeWork();
            Completion completion = work();
            lock.lock();
            // Work with nothing to report returns an empty function, which is not queued because
            // calling it in Poll would throw.
            if (completion)
                done.push_back(std::move(completion));
            // Counted under the same lock that stored the result, so whoever sees the new count
            // also finds the result in `done`.
            ++finished;
            idle.notify_all();
        }
    }

    // The line for a failed database write.
    std::string dbProblem(const char* what) const {
        // Call this on the worker right after the failure; the next call on the connection can
        // replace SQLite's message.
        return std::string(kLogPrefix) + "cannot " + what + " in " + dbFile.string() + ": " +
               sqlite3_errmsg(db.get());
    }
};

LocalGameServices::LocalGameServices(LocalGameServicesOptions options)
    : m_cloudDir(std::move(options.cloudDir)), m_stepTotals(std::move(options.stepTotals)),
      m_settleAtPoll(options.settleAtPoll), m_worker(std::make_unique<Worker>()) {
    Worker& w = *m_worker;
    w.beforeWork = std::move(options.beforeWork);
    w.dbFile = options.dataDir / kServicesFileName;
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(w.dbFile.c_str(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // Owned before the result is checked: a failed open usually still returns a handle, which
    // holds the error message and has to be closed. It is null only when memory ran out.
    w.db.reset(raw);
    auto fail = [&](const std::string& what) {
        throw GameServicesError("cannot " + what + " " + w.dbFile.string() + ": " +
                                (w.db ? sqlite3_errmsg(w.db.get()) : "out of memory"));
    };
    if (rc != SQLITE_OK)
        fail("open");
    // Waits up to two seconds for a lock held by another connection before a statement fails as
    // busy.
    sqlite3_busy_timeout(w.db.get(), 2000);
    if (sqlite3_exec(w.db.get(), "PRAGMA trusted_schema=OFF; PRAGMA journal_mode=WAL", nullptr, nullptr,
                     nullptr) != SQLITE_OK ||
        sqlite3_exec(w.db.get(), kSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail("set up");
    // The profile is made once, on the first run with this data folder.
    SqliteStmt read = prepare(w.db.get(), "SELECT key, value FROM profile");
    if (!read)
        fail("read the profile in");
    while (sqlite3_step(read.get()) == SQLITE_ROW) {
        const std::string key = columnText(read.get(), 0);
        if (key == "id")
            m_playerId = columnText(read.get(), 1);
        else if (key == "name")
            m_displayName = columnText(read.get(), 1);
    }
    read.reset();
    // Either value may be missing alone. Only the missing one is made up, and both are then
    // written, which stores the existing one again unchanged.
    if (m_playerId.empty() || m_displayName.empty()) {
        if (m_playerId.empty())
            m_playerId = newPlayerId();
        if (m_displayName.empty()) {
            // The first name that is not empty wins: the option, the system account, then
            // "Player". It is stored below, so a later change of account name does not alter the
            // profile.
            m_displayName = !options.accountName.empty() ? options.accountName : systemAccountName();
            if (m_displayName.empty())
                m_displayName = "Player";
        }
        const std::pair<const char*, const std::string*> entries[] = {{"id", &m_playerId},
                                                                      {"name", &m_displayName}};
        for (const auto& entry : entries)
            if (!run(w.db.get(), "INSERT OR REPLACE INTO profile(key, value) VALUES(?1, ?2)",
                     [&](sqlite3_stmt* s) {
                         bindText(s, 1, entry.first);
                         bindText(s, 2, *entry.second);
                     }))
                fail("keep the profile in");
    }
    // Started last: the code above uses the database without a lock, and an exception thrown with
    // the thread already running would destroy a joinable std::thread and end the program.
    w.thread = std::thread([&w] { w.loop(); });
}

LocalGameServices::~LocalGameServices() {
    {
        std::lock_guard lock(m_worker->mutex);
        // Set under the mutex; otherwise the worker could test the flag, miss the change and the
        // signal, and sleep forever while join() waits.
        m_worker->stopping = true;
    }
    m_worker->wake.notify_all();
    // Waits for all queued work. Results that no Poll has collected are discarded, so their
    // callbacks never run.
    m_worker->thread.join();
}

void LocalGameServices::post(std::function<Completion()> work) {
    {
        std::lock_guard lock(m_worker->mutex);
        m_worker->queue.push_back(std::move(work));
        // Counted together with the push, so that Settle() waits for this piece of work from now
        // on.
        ++m_worker->asked;
    }
    m_worker->wake.notify_one();
}

void LocalGameServices::answer(Completion completion) {
    // Even an answer known at once takes the way through the queue, so callbacks keep the order of
    // the requests and never run before the request has returned.
    post([c = std::move(completion)]() mutable { return std::move(c); });
}

void LocalGameServices::Settle() {
    std::unique_lock lock(m_worker->mutex);
    // Fixed on entry, so work asked for during the wait does not prolong it. Callbacks are left to
    // Poll. Calling this from the worker would wait for itself forever.
    const std::uint64_t target = m_worker->asked;
    m_worker->idle.wait(lock, [&] { return m_worker->finished >= target; });
}

void LocalGameServices::Poll() {
    // With this option, everything asked before a Poll is answered in that Poll, whatever the
    // disk's speed.
    if (m_settleAtPoll)
        Settle();
    std::vector<Completion> ready;
    {
        std::lock_guard lock(m_worker->mutex);
        // Takes all results in one short lock. The callbacks then run without it, which they need,
        // since a request made inside one locks the same mutex in post().
        ready.swap(m_worker->done);
    }
    // A callback may ask for more; that waits for a later Poll.
    for (Completion& c : ready)
        c();
}

void LocalGameServices::Authenticate(std::function<void(bool)> done) {
    answer([this, done = std::move(done)] {
        // Set when Poll runs this, not when sign-in is asked for; requests made in between are
        // treated as signed out.
        m_signedIn = true;
        if (done)
            done(true);
    });
}

void LocalGameServices::SignOut() {
    m_signedIn = false;
    // Open handles end with the session, and later reads or commits on them get NotFound. Work
    // already queued carries its own copies and still completes.
    m_slots.clear();
}

std::string LocalGameServices::PlayerId() const {
    return m_signedIn ? m_playerId : std::string();
}

std::string LocalGameServices::DisplayName() const {
    return m_signedIn ? m_displayName : std::string();
}

std::string LocalGameServices::PictureSprite() const {
    return m_signedIn ? kDefaultPicture : std::string();
}

void LocalGameServices::ReportProgress(std::string_view achievementId, double progress) {
    // Partial progress is not stored: 99.9 changes nothing. The negated comparison also turns away
    // NaN.
    if (!m_signedIn || achievementId.empty() || !(progress >= 100.0))
        return;
    post([w = m_worker.get(), id = std::string(achievementId)]() -> Completion {
        // An id seen before keeps its steps, and COALESCE keeps the first unlock time when the
        // same achievement is reported again.
        const bool ok = run(w->db.get(),
                            "INSERT INTO achievements(id, steps, unlocked_at) VALUES(?1, 0, ?2) "
                            "ON CONFLICT(id) DO UPDATE SET unlocked_at = COALESCE(unlocked_at, ?2)",
                            [&](sqlite3_stmt* s) {
                                bindText(s, 1, id);
                                sqlite3_bind_int64(s, 2, nowSeconds());
                            });
        if (ok)
            return {};
        // The message is built here on the worker; when Poll runs the closure, the connection may
        // already be busy with later work.
        return [line = w->dbProblem("keep an achievement")] { platform::log::warning(line); };
    });
}

void LocalGameServices::IncrementAchievement(std::string_view achievementId, int steps) {
    if (!m_signedIn || achievementId.empty() || steps <= 0)
        return;
    const auto total = m_stepTotals.find(achievementId);
    // 0 means the total is unknown: steps are still counted, but they never unlock the
    // achievement.
    const int needed = total == m_stepTotals.end() ? 0 : total->second;
    post([w = m_worker.get(), id = std::string(achievementId), steps, needed]() -> Completion {
        const std::int64_t now = nowSeconds();
        // With a total of 10 and 7 steps stored, adding 3 stores 10 and sets the unlock time;
        // adding 1 more stores 11 and keeps that time. The right-hand sides see the row as it was
        // before the update. The cap keeps the count within the int that QueryAchievements()
        // reads.
        const bool ok =
            run(w->db.get(),
                "INSERT INTO achievements(id, steps, unlocked_at) VALUES(?1, MIN(?2, 1000000000), "
                "CASE WHEN ?3 > 0 AND ?2 >= ?3 THEN ?4 END) ON CONFLICT(id) DO UPDATE SET "
                "steps = MIN(steps + ?2, 1000000000), unlocked_at = COALESCE(unlocked_at, "
                "CASE WHEN ?3 > 0 AND steps + ?2 >= ?3 THEN ?4 END)",
                [&](sqlite3_stmt* s) {
                    bindText(s, 1, id);
                    sqlite3_bind_int(s, 2, steps);
                    sqlite3_bind_int(s, 3, needed);
                    sqlite3_bind_int64(s, 4, now);
                });
        if (ok)
            return {};
        return [line = w->dbProblem("keep an achievement's steps")] { platform::log::warning(line); };
    });
}

void LocalGameServices::ReportScore(std::int64_t score, std::string_view leaderboardId,
                                    std::function<void(bool)> done) {
    if (!m_signedIn || leaderboardId.empty()) {
        // The refusal is also delivered by a later Poll, so the caller sees one behaviour for both
        // outcomes.
        answer([done = std::move(done)] {
            if (done)
                done(false);
        });
        return;
    }
    post([w = m_worker.get(), board = std::string(leaderboardId), score,
          done = std::move(done)]() -> Completion {
        const bool ok = run(w->db.get(), "INSERT INTO scores(board, score, posted_at) VALUES(?1, ?2, ?3)",
                            [&](sqlite3_stmt* s) {
                                bindText(s, 1, board);
                                sqlite3_bind_int64(s, 2, score);
                                sqlite3_bind_int64(s, 3, nowSeconds());
                            });
        std::string line = ok ? std::string() : w->dbProblem("keep a score");
        return [ok, line = std::move(line), done = std::move(done)] {
            if (!ok)
                platform::log::warning(line);
            if (done)
                done(ok);
        };
    });
}

void LocalGameServices::QueryAchievements(std::function<void(std::vector<platform::AchievementState>)> done) {
    post([this, w = m_worker.get(), done = std::move(done)]() -> Completion {
        std::vector<platform::AchievementState> list;
        SqliteStmt s =
            prepare(w->db.get(), "SELECT id, steps, unlocked_at IS NOT NULL FROM achievements ORDER BY id");
        // If the statement could not be prepared, the loop is skipped and the caller still gets
        // its callback, with an empty list.
        while (s && sqlite3_step(s.get()) == SQLITE_ROW) {
            platform::AchievementState a;
            a.id = columnText(s.get(), 0);
            a.steps = sqlite3_column_int(s.get(), 1);
            a.unlocked = sqlite3_column_int(s.get(), 2) != 0;
            // Read-only after construction, so the worker may look.
            const auto total = m_stepTotals.find(a.id);
            a.totalSteps = total == m_stepTotals.end() ? 0 : total->second;
            list.push_back(std::move(a));
        }
        return [done = std::move(done), list = std::move(list)]() mutable {
            if (done)
                done(std::move(list));
        };
    });
}

void LocalGameServices::QueryLeaderboards(std::function<void(std::vector<platform::LeaderboardState>)> done) {
    post([w = m_worker.get(), done = std::move(done)]() -> Completion {
        std::vector<platform::LeaderboardState> list;
        SqliteStmt boards =
            prepare(w->db.get(), "SELECT board, MAX(score) FROM scores GROUP BY board ORDER BY board");
        // Prepared once and run again for each board with that board's name bound. Times are whole
        // seconds, so rowid decides between scores posted in the same second, newest first.
        SqliteStmt recent = prepare(w->db.get(), "SELECT score, posted_at FROM scores WHERE board = ?1 "
                                                 "ORDER BY posted_at DESC, rowid DESC LIMIT ?2");
        while (boards && recent && sqlite3_step(boards.get()) == SQLITE_ROW) {
            platform::LeaderboardState b;
            b.id = columnText(boards.get(), 0);
            b.best = sqlite3_column_int64(boards.get(), 1);
            // Needed before binding again: SQLite refuses new parameters while a statement is
            // partway through its rows.
            sqlite3_reset(recent.get());
            bindText(recent.get(), 1, b.id);
            sqlite3_bind_int(recent.get(), 2, static_cast<int>(kRecentScores));
            while (sqlite3_step(recent.get()) == SQLITE_ROW)
                b.recent.push_back(
                    {sqlite3_column_int64(recent.get(), 0), sqlite3_column_int64(recent.get(), 1)});
            list.push_back(std::move(b));
        }
        return [done = std::move(done), list = std::move(list)]() mutable {
            if (done)
                done(std::move(list));
        };
    });
}

void LocalGameServices::ShowAchievements() {
    if (!m_signedIn)
        return;
    QueryAchievements([this](std::vector<platform::AchievementState> list) {
        // Looked up when the list arrives, not when it was asked for, so the screens in place at
        // that moment are the ones used.
        if (m_screens)
            m_screens->ShowAchievementList(std::move(list));
    });
}

void LocalGameServices::ShowLeaderboards() {
    if (!m_signedIn)
        return;
    QueryLeaderboards([this](std::vector<platform::LeaderboardState> list) {
        if (m_screens)
            m_screens->ShowLeaderboardList(std::move(list));
    });
}

void LocalGameServices::OpenSlot(std::string_view name, platform::SlotSource,
                                 std::function<void(GameServiceStatus, platform::SlotHandle)> done) {
    // Moves `done` away, so it may be called once at most and the function must return straight
    // after.
    auto refuse = [&](GameServiceStatus status, std::string line) {
        answer([status, line = std::move(line), done = std::move(done)] {
            if (!line.empty())
                platform::log::warning(line);
            if (done)
                done(status, 0);
        });
    };
    // Comes before any path is built from the name, which becomes a file name inside the cloud
    // folder.
    if (!isSlotName(name))
        return refuse(GameServiceStatus::InternalError, std::string(kLogPrefix) + "refused to open \"" +
                                                            platform::printable(name) +
                                                            "\": not a slot of the game");
    if (!m_signedIn)
        return refuse(GameServiceStatus::NotSignedIn, {});
    post([this, dir = m_cloudDir, slot = std::string(name), done = std::move(done)]() mutable -> Completion {
        OpenOutcome out = openFiles(dir, slot);
        // The handle is made in this closure because m_slots belongs to the side that calls Poll;
        // the worker must not touch it.
        return [this, slot = std::move(slot), out = std::move(out), done = std::move(done)] {
            logProblem(out.io);
            platform::SlotHandle handle = 0;
            GameServiceStatus status = out.io.status;
            // A sign-out while the folder was looked at ends the session the open was for.
            if (status == GameServiceStatus::Ok && !m_signedIn)
                status = GameServiceStatus::NotSignedIn;
            if (status == GameServiceStatus::Ok) {
                handle = m_nextHandle++;
                // Remembers which file was chosen, so that ReadSlot() reads the same copy without
                // searching again.
                m_slots[handle] = {slot, out.file, out.existed};
            }
            if (done)
                done(status, handle);
        };
    });
}

void LocalGameServices::ReadSlot(platform::SlotHandle handle,
                                 std::function<void(GameServiceStatus, std::vector<std::uint8_t>)> done) {
    const auto it = m_slots.find(handle);
    if (it == m_slots.end()) {
        answer([done = std::move(done)] {
            if (done)
                done(GameServiceStatus::NotFound, {});
        });
        return;
    }
    // Copies of the entry's values go to the worker, because the entry may be gone by the time it
    // runs. The handle stays open, so the slot can still be committed after a read.
    post([file = it->second.file, existed = it->second.existed,
          done = std::move(done)]() mutable -> Completion {
        ReadOutcome out = readFile(file, existed);
        return [out = std::move(out), done = std::move(done)]() mutable {
            logProblem(out.io);
            if (done)
                done(out.io.status, std::move(out.bytes));
        };
    });
}

void LocalGameServices::CommitSlot(platform::SlotHandle handle, platform::SlotUpdate update,
                                   std::vector<std::uint8_t> bytes,
                                   std::function<void(GameServiceStatus)> done) {
    const auto it = m_slots.find(handle);
    // Too many bytes are refused before the handle is used up, so the caller can commit a smaller
    // save with the same handle.
    if (it == m_slots.end() || bytes.size() > kMaxSlotBytes) {
        const GameServiceStatus status =
            it == m_slots.end() ? GameServiceStatus::NotFound : GameServiceStatus::TooLarge;
        answer([status, done = std::move(done)] {
            if (done)
                done(status);
        });
        return;
    }
    const std::string slot = it->second.name;
    // The handle is spent here, before the result is known; after a failed write the slot has to
    // be opened again.
    m_slots.erase(it);
    post([dir = m_cloudDir, slot, update = std::move(update), bytes = std::move(bytes),
          done = std::move(done)]() mutable -> Completion {
        // Writes to the slot's own name even when a conflict copy was opened. If that copy had
        // 7000 and this save has 7200, the slot's own file wins the next open, while the copy
        // stays in the folder.
        IoOutcome out = commitFiles(dir, slot, bytes, update);
        return [out = std::move(out), done = std::move(done)] {
            logProblem(out);
            if (done)
                done(out.status);
        };
    });
}

} // namespace hs::desktop
