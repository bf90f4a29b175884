/*
 * Converts system clock time to the game's 100 ns ticks by dividing nanoseconds by 100 and adding
 * the 1970 offset.
 */
#include "backends/desktop/system_clock.hpp"

namespace hs::desktop {

std::int64_t ticksFromSystemTime(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    const auto since = duration_cast<nanoseconds>(time.time_since_epoch()).count();
    return kUnixEpochTicks + since / 100;
}

std::int64_t SystemClock::nowTicks() const {
    return ticksFromSystemTime(std::chrono::system_clock::now());
}

} // namespace hs::desktop
