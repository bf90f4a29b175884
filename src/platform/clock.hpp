#pragma once
// The device's clock: the only place the game reads the wall-clock time.

#include <cstdint>

namespace hs::platform {

// Ticks are 100-nanosecond units. The desktop clock counts them from 0001-01-01
// (the game's stored tick values use that epoch); tests use ManualClock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t nowTicks() const = 0;
};

inline constexpr std::int64_t kTicksPerSecond = 10'000'000;

class ManualClock : public Clock {
public:
    explicit ManualClock(std::int64_t ticks = 0) : m_ticks(ticks) {}
    std::int64_t nowTicks() const override { return m_ticks; }
    void set(std::int64_t ticks) { m_ticks = ticks; }
    void advanceSeconds(double seconds) { m_ticks += static_cast<std::int64_t>(seconds * kTicksPerSecond); }

private:
    std::int64_t m_ticks;
};

} // namespace hs::platform
