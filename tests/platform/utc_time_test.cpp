/*
 * Checks reading and writing of UTC moments as text, and a clock that starts at a chosen moment.
 * Moments are tick counts from the start of year 1, and one tick is the seventh decimal of a
 * second. Text that cannot be read must raise UtcTimeError with both the reason and the text
 * itself.
 */
#include "platform/utc_time.hpp"

#include <gtest/gtest.h>
#include <string>

namespace hs::platform {
namespace {

constexpr std::int64_t kSecond = kTicksPerSecond;

TEST(UtcTime, ReadsMomentsInTicksFromYearOne) {
    const std::pair<const char*, std::int64_t> cases[] = {
        {"0001-01-01T00:00:00Z", 0},
        {"1970-01-01T00:00:00Z", 621'355'968'000'000'000},
        {"2000-02-29T23:59:59Z", 630'874'655'990'000'000},
        {"2024-03-01T00:00:00z", 638'448'480'000'000'000},
        {"9999-12-31T23:59:59Z", 3'155'378'975'990'000'000},
        {"1970-01-01T00:00:00.5Z", 621'355'968'005'000'000},
        {"1970-01-01T00:00:00.0000001Z", 621'355'968'000'000'001},
        // A zone's offset is taken off: 02:00 at +02:00 is midnight UTC.
        {"1970-01-01T02:00:00+02:00", 621'355'968'000'000'000},
        {"1969-12-31T23:30:00-00:30", 621'355'968'000'000'000},
    };
    for (const auto& [text, ticks] : cases) {
        EXPECT_EQ(parseUtcTime(text), ticks) << text;
        // Only rows with whole seconds and a capital Z are in the form the writer produces. The
        // 02:00+02:00 row, for one, reads as midnight UTC, so its text could not come back
        // unchanged.
        if (ticks % kSecond == 0 && std::string(text).ends_with("Z")) {
            EXPECT_EQ(formatUtcTime(ticks), text);
        }
    }
}

// Character positions count from 1, so the 'T' after a ten-character date is at 11. Fields are
// checked against the calendar: 29 February is refused in 2026 but read in 2000. In the last row
// each field is valid alone, but taking off the one-hour offset lands before tick 0.
TEST(UtcTime, RefusesJunkSayingWhatIsWrong) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "expected 4 digits of the year at character 1"},
        {"2026-12-25", "expected 'T' between the date and the time at character 11"},
        {"2026-12-25T12:00:00", "the time zone is missing (end it with Z for UTC)"},
        {"2026-12-25T12:00Z", "expected ':' after the minutes"},
        {"2026-12-25 12:00:00Z", "expected 'T' between the date and the time"},
        {"2026-12-25T12:00:00Zjunk", "unexpected text after the time"},
        {"2026-13-01T00:00:00Z", "the month is out of range"},
        {"2026-02-29T00:00:00Z", "the day is out of range"},
        {"2026-12-25T24:00:00Z", "the hour is out of range"},
        {"2026-12-25T12:60:00Z", "the minute is out of range"},
        {"2026-12-25T12:00:60Z", "the second is out of range"},
        {"0000-12-25T12:00:00Z", "the year is out of range"},
        {"2026-12-25T12:00:00.Z", "expected decimals after '.'"},
        {"2026-12-25T12:00:00.12345678Z", "more than seven decimals of a second"},
        {"2026-12-25T12:00:00+25:00", "the zone offset is out of range"},
        {"0001-01-01T00:00:00+01:00", "the moment is out of range"},
    };
    for (const auto& [text, why] : cases) {
        try {
            parseUtcTime(text);
            ADD_FAILURE() << text;
        } catch (const UtcTimeError& e) {
            EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(std::string("'") + text + "'"), std::string::npos)
                << e.what();
        }
    }
}

TEST(UtcTime, AStartAtClockRunsWithItsClockFromTheChosenMoment) {
    ManualClock machine(1'000 * kSecond);
    // The machine's time at this point becomes the zero of the new clock. After 60 more seconds
    // the machine is at 1060 and the clock shows 5000 + (1060 - 1000) = 5060.
    const StartAtClock clock(machine, 5'000 * kSecond);
    EXPECT_EQ(clock.nowTicks(), 5'000 * kSecond);
    machine.advanceSeconds(60);
    EXPECT_EQ(clock.nowTicks(), 5'060 * kSecond);
}

} // namespace
} // namespace hs::platform
