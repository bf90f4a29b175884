#pragma once
// The desktop's wall clock in the game's ticks.

#include "platform/clock.hpp"

#include <chrono>
#include <cstdint>

namespace hs::desktop {

// Ticks (100 ns) at 1970-01-01, the system clock's epoch, counted from 0001-01-01.
inline constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

// The system clock's time point in ticks since 0001-01-01.
std::int64_t ticksFromSystemTime(std::chrono::system_clock::time_point time);

// Reads std::chrono::system_clock: the real clock behind the game's offline rewards and timers.
class SystemClock : public platform::Clock {
public:
    std::int64_t nowTicks() const override;
};

} // namespace hs::desktop
