#pragma once
// Process-wide diagnostic log: the engine's log that every layer writes to.

#include <string>
#include <string_view>

namespace hs::platform {

enum class LogLevel { Debug, Info, Warning, Error };

// Where log lines go. The default sink writes to standard error; tests install a sink
// that records the lines.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(LogLevel level, std::string_view message) = 0;
};

namespace log {
// Replaces the sink (nullptr restores the standard-error sink). Returns the previous one.
LogSink* setSink(LogSink* sink);
// Lines below this level are dropped (default Info).
void setMinLevel(LogLevel level);
void write(LogLevel level, std::string_view message);
inline void debug(std::string_view m) {
    write(LogLevel::Debug, m);
}
inline void info(std::string_view m) {
    write(LogLevel::Info, m);
}
inline void warning(std::string_view m) {
    write(LogLevel::Warning, m);
}
inline void error(std::string_view m) {
    write(LogLevel::Error, m);
}
} // namespace log

const char* logLevelName(LogLevel level);

// Text from outside (a key, a file name) made safe for a log line: control bytes shown
// escaped as \xNN, everything else as it is.
std::string printable(std::string_view text);

} // namespace hs::platform
