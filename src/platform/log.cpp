#include "platform/log.hpp"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace hs::platform {

namespace {

// The sink used when nobody installed one: one line per message on standard error.
class StderrSink : public LogSink {
public:
    void write(LogLevel level, std::string_view message) override {
        std::fprintf(stderr, "[%s] %.*s\n", logLevelName(level), static_cast<int>(message.size()),
                     message.data());
        std::fflush(stderr);
    }
};

StderrSink g_stderrSink;
// The game runs on one thread, but tools and tests may log from others; the lock keeps
// a sink swap from racing a write.
std::mutex g_mutex;
LogSink* g_sink = &g_stderrSink;
std::atomic<int> g_minLevel{static_cast<int>(LogLevel::Info)};

} // namespace

namespace log {

LogSink* setSink(LogSink* sink) {
    std::lock_guard lock(g_mutex);
    LogSink* previous = g_sink == &g_stderrSink ? nullptr : g_sink;
    g_sink = sink ? sink : &g_stderrSink;
    return previous;
}

void setMinLevel(LogLevel level) {
    g_minLevel.store(static_cast<int>(level));
}

void write(LogLevel level, std::string_view message) {
    if (static_cast<int>(level) < g_minLevel.load())
        return;
    std::lock_guard lock(g_mutex);
    g_sink->write(level, message);
}

} // namespace log

const char* logLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

std::string printable(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace hs::platform
