/*
 * Turns sessions and game events into JSON lines and stores them in a file or in memory.
 * GoogleIGAWorks checks the setting, keeps the counters and stamps each line on the caller's
 * thread, then queues it on AnalyticsFile. The worker there takes the queue in batches and does
 * the disk work. The mutex guards the queue and the busy and stop flags, while the stream, its
 * size and the failure flag belong to the worker alone.
 */
#include "services/google_igaworks.hpp"

#include "engine/console_registry.hpp"
#include "engine/scene.hpp"
#include "engine/services.hpp"
#include "platform/json_text.hpp"
#include "platform/log.hpp"
#include "platform/utc_time.hpp"

#include <system_error>
#include <utility>

namespace hs {

namespace {
constexpr const char* kSettingEnabled = "analytics.enabled";
} // namespace

std::string jsonEscape(std::string_view text) {
    std::string out;
    platform::appendJsonEscaped(out, text);
    return out;
}

std::string analyticsLine(std::int64_t ticks, std::string_view kind, std::string_view name) {
    return "{\"time\":\"" + platform::formatUtcTime(ticks) + "\",\"kind\":\"" + jsonEscape(kind) +
           "\",\"name\":\"" + jsonEscape(name) + "\"}";
}

// ---- AnalyticsFile ----

AnalyticsFile::AnalyticsFile(std::filesystem::path path, std::uintmax_t rotateBytes)
    : m_path(std::move(path)), m_rotateBytes(rotateBytes) {
    // Started in the constructor body, when the mutex, the conditions and the queue that run()
    // uses already exist.
    m_thread = std::thread([this] { run(); });
}

AnalyticsFile::~AnalyticsFile() {
    {
        std::lock_guard lock(m_mutex);
        // Set under the mutex so the worker cannot miss it between testing its wait condition and
        // going to sleep.
        m_stop = true;
    }
    m_wake.notify_one();
    // The worker uses this object's members until it returns, so it must be joined before they are
    // destroyed.
    m_thread.join();
}

void AnalyticsFile::append(std::string line) {
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(line));
    }
    m_wake.notify_one();
}

void AnalyticsFile::flush() {
    std::unique_lock lock(m_mutex);
    // An empty queue is not enough: the worker empties it before writing, and m_busy covers the
    // batch still in its hands.
    m_idle.wait(lock, [this] { return m_queue.empty() && !m_busy; });
}

void AnalyticsFile::run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
        // Stops only once the queue is empty, so lines appended before destruction are still
        // handled.
        if (m_queue.empty() && m_stop)
            break;
        std::deque<std::string> batch;
        // Takes the whole queue in one swap, so the lock is free during the disk work and append()
        // waits only for brief queue operations.
        batch.swap(m_queue);
        m_busy = true;
        lock.unlock();
        for (const std::string& line : batch)
            writeLine(line);
        // Pushes the batch out of the stream's buffer before m_busy is cleared, since that is what
        // releases flush().
        if (m_out.is_open())
            m_out.flush();
        lock.lock();
        m_busy = false;
        m_idle.notify_all();
    }
    m_idle.notify_all();
}

// Runs on the worker thread without the mutex. The file is opened at the first line, so a log that
// gets no lines creates no file.
void AnalyticsFile::writeLine(const std::string& line) {
    if (m_failed)
        return;
    std::error_code ec;
    if (!m_out.is_open()) {
        // Counts what an earlier run left in the file, because new lines are appended to it and
        // the limit applies to the total.
        m_size = std::filesystem::exists(m_path, ec) ? std::filesystem::file_size(m_path, ec) : 0;
        if (ec)
            m_size = 0;
        m_out.open(m_path, std::ios::binary | std::ios::app);
    }
    // The extra byte is the newline.
    const std::uintmax_t bytes = line.size() + 1;
    // A line that lands exactly on the limit still fits: with a limit of 100 and 90 bytes in the
    // file, a 9-character line makes 100 and stays, a 10-character one makes 101 and rotates. An
    // empty file never rotates, so a line longer than the limit is still written.
    if (m_out.is_open() && m_size > 0 && m_size + bytes > m_rotateBytes) {
        m_out.close();
        std::filesystem::path older = m_path;
        older += ".1";
        std::filesystem::rename(m_path, older, ec);
        if (ec)
            platform::log::warning("analytics: could not move " + m_path.string() + " to " + older.string() +
                                   ": " + ec.message());
        m_out.open(m_path, std::ios::binary | std::ios::trunc);
        m_size = 0;
    }
    if (!m_out.is_open()) {
        platform::log::warning("analytics: cannot write " + m_path.string() + "; events are not kept");
        // Lasts for the life of this object: later lines return at the top, with no new attempt to
        // open and no repeated warning.
        m_failed = true;
        return;
    }
    m_out << line << '\n';
    m_size += bytes;
}

// ---- GoogleIGAWorks ----

GoogleIGAWorks::GoogleIGAWorks() = default;
GoogleIGAWorks::~GoogleIGAWorks() = default;

// Without settings, or without a value for the key, analytics stay at their default of on. The
// file is opened only after that decision, so a disabled log starts no thread.
void GoogleIGAWorks::OnCreate() {
    const engine::Services& s = scene().services();
    if (s.settings) {
        if (const auto value = s.settings->get(kSettingEnabled)) {
            if (*value == "false") {
                m_bEnabled = false;
            } else if (*value != "true") {
                // Unclear consent to keep a log reads as none.
                platform::log::warning(s.settings->sourceName() + ": " + kSettingEnabled +
                                       " must be true or false, not \"" + platform::printable(*value) +
                                       "\"; analytics are off");
                m_bEnabled = false;
            }
        }
    }
    if (m_bEnabled && !s.dataDir.empty())
        m_File = std::make_unique<AnalyticsFile>(std::filesystem::path(s.dataDir) / kFileName);

    auto c = scene().console().scope(object().name());
    c.readOnly("m_bEnabled", &m_bEnabled);
    c.readOnly("m_bSessionOpen", &m_bSessionOpen);
    c.readOnly("m_iSessions", &m_iSessions);
    c.readOnly("m_iFirstTimeEvents", &m_iFirstTimeEvents);
    c.readOnly("m_iActivityEvents", &m_iActivityEvents);
    c.readOnly("m_strLastEvent", &m_strLastEvent);
    c.operation("EndSession", [this] { EndSession(); });
    c.operation("OnApplicationPause", [this](bool bPaused) { OnApplicationPause(bPaused); });
    c.operation("AddActivityLog", [this](const std::string& name) { AddActivityLog(name); });
    c.operation("AddFirstTimeActivityLog",
                [this](const std::string& name) { AddFirstTimeActivityLog(name); });

    // Comes after the set-up above, because write() needs both the enabled flag and the choice
    // between file and memory.
    write("app_start", "");
}

void GoogleIGAWorks::OnStart() {
    StartSession();
}

// The session must end before the file is released, or its closing line would go to memory
// instead. The reset then waits for the worker to finish its queue.
void GoogleIGAWorks::OnDestroy() {
    if (m_bSessionOpen)
        EndSession();
    m_File.reset();
}

void GoogleIGAWorks::StartSession() {
    // Repeated starts are harmless: a return to the foreground while a session is open adds
    // neither a count nor a line.
    if (m_bSessionOpen)
        return;
    // The flag follows the session even when analytics are off; only the count and the line depend
    // on m_bEnabled.
    m_bSessionOpen = true;
    if (m_bEnabled)
        ++m_iSessions;
    write("session_start", "");
}

void GoogleIGAWorks::EndSession() {
    platform::log::info("end Session");
    if (!m_bSessionOpen)
        return;
    m_bSessionOpen = false;
    write("session_end", "");
}

// Each pause closes the session and each return opens a new one, so one run of the game may log
// several.
void GoogleIGAWorks::OnApplicationPause(bool bPaused) {
    if (bPaused) {
        platform::log::info("go to Background");
        EndSession();
    } else {
        platform::log::info("go to Foreground");
        StartSession();
    }
}

void GoogleIGAWorks::AddFirstTimeActivityLog(std::string_view userActivity) {
    if (!m_bEnabled)
        return;
    ++m_iFirstTimeEvents;
    m_strLastEvent = userActivity;
    write("first_time", userActivity);
}

void GoogleIGAWorks::AddActivityLog(std::string_view inAppActivity) {
    if (!m_bEnabled)
        return;
    ++m_iActivityEvents;
    m_strLastEvent = inAppActivity;
    write("activity", inAppActivity);
}

void GoogleIGAWorks::Flush() {
    if (m_File)
        m_File->flush();
}

void GoogleIGAWorks::write(std::string_view kind, std::string_view name) {
    if (!m_bEnabled)
        return;
    // The time is read here rather than in the worker, so a line shows when the event happened and
    // not when it was written.
    std::string line = analyticsLine(scene().services().clock->nowTicks(), kind, name);
    if (m_File) {
        m_File->append(std::move(line));
        return;
    }
    // Makes room before adding: at 4096 lines the oldest goes, so the size never passes the limit.
    if (m_MemoryLines.size() == kMemoryLines)
        m_MemoryLines.pop_front();
    m_MemoryLines.push_back(std::move(line));
}

} // namespace hs
