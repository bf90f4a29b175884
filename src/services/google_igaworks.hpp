#pragma once
// GoogleIGAWorks ("GoogleIGAWorks"): the analytics wrapper. Sessions and events become JSON
// lines in analytics.jsonl in the data folder, written by a thread of their own; nothing
// leaves the machine. Without a data folder the lines stay in memory.

#include "engine/component.hpp"
#include "faces/google_igaworks_face.hpp"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace hs {

// The text as the inside of a JSON string: quotes, backslashes and control characters
// escaped, bytes that are not UTF-8 replaced by U+FFFD, so every line stays valid JSON.
std::string jsonEscape(std::string_view text);

// One line of the log (no newline): {"time":"...","kind":"...","name":"..."}.
std::string analyticsLine(std::int64_t ticks, std::string_view kind, std::string_view name);

// Appends lines to a file from a thread of its own, so a slow disk never holds up a frame.
// Before a line would take the file past the limit, the file becomes FILE.1 (replacing an
// older one) and a new file starts. A file that cannot be written is logged once and its
// lines are dropped: the game never waits for or fails on its analytics.
class AnalyticsFile {
public:
    static constexpr std::uintmax_t kRotateBytes = 1024 * 1024;

    explicit AnalyticsFile(std::filesystem::path path, std::uintmax_t rotateBytes = kRotateBytes);
    // Writes what is queued, then stops the thread.
    ~AnalyticsFile();
    AnalyticsFile(const AnalyticsFile&) = delete;
    AnalyticsFile& operator=(const AnalyticsFile&) = delete;

    void append(std::string line);
    // Waits until every line appended so far is on disk (tests, and the end of a session).
    void flush();

    const std::filesystem::path& path() const { return m_path; }

private:
    void run();
    void writeLine(const std::string& line);

    std::filesystem::path m_path;
    std::uintmax_t m_rotateBytes;
    std::ofstream m_out;
    std::uintmax_t m_size = 0;
    bool m_failed = false;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::string> m_queue;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_thread;
};

class GoogleIGAWorks : public engine::Component, public GoogleIGAWorksFace {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    // The newest lines kept by a wrapper without a data folder.
    static constexpr std::size_t kMemoryLines = 4096;

    GoogleIGAWorks();
    ~GoogleIGAWorks() override;

    // Reads `analytics.enabled`, opens the log in the data folder and reports the start.
    void OnCreate() override;
    // Starts the first session.
    void OnStart() override;
    // Ends a session still open: the program is closing its game.
    void OnDestroy() override;
    engine::UpdatePass updatePass() const override { return engine::UpdatePass::None; }

    void AddFirstTimeActivityLog(std::string_view userActivity) override;
    void AddActivityLog(std::string_view inAppActivity) override;
    void EndSession() override;
    void StartSession();
    void OnApplicationPause(bool bPaused) override;

    // Waits for the writer (tests).
    void Flush();
    // Lines kept in memory (no data folder).
    const std::deque<std::string>& MemoryLines() const { return m_MemoryLines; }

    bool m_bEnabled = true;
    bool m_bSessionOpen = false;
    int m_iSessions = 0;
    int m_iFirstTimeEvents = 0;
    int m_iActivityEvents = 0;
    std::string m_strLastEvent;

private:
    void write(std::string_view kind, std::string_view name);

    std::unique_ptr<AnalyticsFile> m_File;
    std::deque<std::string> m_MemoryLines;
};

} // namespace hs
