#pragma once
// Moments written as UTC text (ISO 8601) in the clock's ticks, and the clocks built on a
// chosen moment.

#include "platform/clock.hpp"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace hs::platform {

struct UtcTimeError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

// "2026-12-25T12:00:00Z" (seconds may carry up to seven decimals; "+HH:MM" or "-HH:MM" may
// stand for the Z) as ticks from 0001-01-01T00:00:00Z. Years 1 to 9999. Throws UtcTimeError
// saying what is wrong with the text.
std::int64_t parseUtcTime(std::string_view text);
// The ticks as "YYYY-MM-DDTHH:MM:SSZ" (whole seconds, cut).
std::string formatUtcTime(std::int64_t ticks);

// Starts at a chosen moment and runs with another clock from then on (the desktop's own).
class StartAtClock : public Clock {
public:
    StartAtClock(const Clock& running, std::int64_t startTicks)
        : m_running(running), m_offset(startTicks - running.nowTicks()) {}
    std::int64_t nowTicks() const override { return m_running.nowTicks() + m_offset; }

private:
    const Clock& m_running;
    std::int64_t m_offset;
};

} // namespace hs::platform
