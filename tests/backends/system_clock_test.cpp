/*
 * Checks the conversion from system time to 100-nanosecond ticks counted from 1 January of year
 * one, then the clock that reads the current time in those ticks. The first test uses fixed dates
 * with exact results; the second can only bound a live reading.
 */
#include "backends/desktop/system_clock.hpp"

#include <cstdlib>
#include <gtest/gtest.h>

namespace hs::desktop {
namespace {

using namespace std::chrono;

constexpr std::int64_t kTicksPerDay = 86'400 * platform::kTicksPerSecond;

TEST(SystemClockTest, CountsFromYearOne) {
    const struct {
        sys_days day;
        std::int64_t ticks;
    } cases[] = {
        {sys_days{year{1970} / 1 / 1}, 621'355'968'000'000'000},
        {sys_days{year{2000} / 1 / 1}, 630'822'816'000'000'000},
        {sys_days{year{1969} / 12 / 31}, 621'355'968'000'000'000 - 864'000'000'000},
    };
    // The 1969 row lies before the Unix epoch, so a negative system time must still convert: one
    // day less is 864'000'000'000 ticks less.
    for (const auto& c : cases)
        EXPECT_EQ(ticksFromSystemTime(system_clock::time_point(c.day)), c.ticks)
            << c.day.time_since_epoch().count();
    EXPECT_EQ(kUnixEpochTicks, 621'355'968'000'000'000);
    // Sub-tick parts are dropped, not rounded.
    EXPECT_EQ(ticksFromSystemTime(system_clock::time_point(
                  duration_cast<system_clock::duration>(nanoseconds(1'234'567'899)))),
              kUnixEpochTicks + 12'345'678);
}

TEST(SystemClockTest, ReadsTheSystemClock) {
    const SystemClock clock;
    const std::int64_t expected = ticksFromSystemTime(system_clock::now());
    const std::int64_t first = clock.nowTicks();
    const std::int64_t second = clock.nowTicks();
    // A whole day of tolerance catches a wrong epoch or unit without depending on timing.
    EXPECT_LT(std::abs(first - expected), kTicksPerDay);
    // Two readings in a row never step back by more than a second (a clock adjustment).
    EXPECT_GT(second, first - platform::kTicksPerSecond);
}

} // namespace
} // namespace hs::desktop
