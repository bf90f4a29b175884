/*
 * Converts between UTC text and a tick count. parseUtcTime reads the text from left to right
 * through Reader, then checks the ranges of the date and time fields, then folds them into seconds
 * and ticks. formatUtcTime runs the same calendar arithmetic backwards, so the two must change
 * together. Both work in eras of 400 years, each 146097 days long.
 */
#include "platform/utc_time.hpp"

#include <cstdio>

namespace hs::platform {

namespace {

// Days from 0001-01-01 to the date (proleptic Gregorian).
std::int64_t daysFromYearOne(int y, int m, int d) {
    // Shift the year so that it starts in March: the leap day is then the year's last.
    const int yy = m <= 2 ? y - 1 : y;
    const int era = yy / 400;
    const int yoe = yy - era * 400;
    const int mp = (m + 9) % 12;
    // (153 * mp + 2) / 5 is the number of days before month mp, counted from March: 0, 31, 61, 92
    // and so on. For 2026-12-25, mp is 9 and doy is 275 + 24 = 299, which makes doe 9795 and the
    // result 739974.
    const int doy = (153 * mp + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 306: the days from 0000-03-01 to 0001-01-01.
    return static_cast<std::int64_t>(era) * 146097 + doe - 306;
}

bool leapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The table index needs m in 1 to 12, so the month must be checked before this is called.
    return m == 2 && leapYear(y) ? 29 : kDays[m - 1];
}

// A cursor over the text. A failed read leaves m_pos on the offending character, which is how fail
// can report its position, counted from 1.
class Reader {
public:
    Reader(std::string_view text) : m_text(text) {}
    int digits(int n, const char* what) {
        int v = 0;
        for (int i = 0; i < n; ++i) {
            if (m_pos >= m_text.size() || m_text[m_pos] < '0' || m_text[m_pos] > '9')
                fail(std::string("expected ") + std::to_string(n) + " digits of the " + what);
            v = v * 10 + (m_text[m_pos++] - '0');
        }
        return v;
    }
    void expect(char c, const char* what) {
        if (m_pos >= m_text.size() || m_text[m_pos] != c)
            fail(std::string("expected '") + c + "' " + what);
        ++m_pos;
    }
    bool take(char c) {
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    bool atEnd() const { return m_pos == m_text.size(); }
    bool atDigit() const { return m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9'; }
    [[noreturn]] void fail(const std::string& why) const {
        throw UtcTimeError("'" + std::string(m_text) + "' is not a UTC time like 2026-12-25T12:00:00Z: " +
                           why + " at character " + std::to_string(m_pos + 1));
    }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

} // namespace

std::int64_t parseUtcTime(std::string_view text) {
    Reader r(text);
    const int year = r.digits(4, "year");
    r.expect('-', "after the year");
    const int month = r.digits(2, "month");
    r.expect('-', "after the month");
    const int day = r.digits(2, "day");
    if (!r.take('T') && !r.take('t'))
        r.fail("expected 'T' between the date and the time");
    const int hour = r.digits(2, "hour");
    r.expect(':', "after the hour");
    const int minute = r.digits(2, "minutes");
    r.expect(':', "after the minutes");
    const int second = r.digits(2, "seconds");
    std::int64_t fraction = 0;
    if (r.take('.')) {
        int places = 0;
        while (r.atDigit()) {
            if (places == 7)
                r.fail("more than seven decimals of a second");
            fraction = fraction * 10 + r.digits(1, "fraction");
            ++places;
        }
        if (places == 0)
            r.fail("expected decimals after '.'");
        // Pads to seven places so that the digits can be added as ticks: ".5" becomes 5000000.
        for (; places < 7; ++places)
            fraction *= 10;
    }
    std::int64_t offsetSeconds = 0;
    // Nothing to do here: take has consumed the letter and the offset stays 0.
    if (r.take('Z') || r.take('z')) {
    } else if (r.atEnd()) {
        r.fail("the time zone is missing (end it with Z for UTC)");
    } else {
        int sign = 1;
        if (r.take('-'))
            sign = -1;
        else if (!r.take('+'))
            r.fail("expected Z, +HH:MM or -HH:MM");
        const int oh = r.digits(2, "zone's hours");
        r.expect(':', "in the zone");
        const int om = r.digits(2, "zone's minutes");
        if (oh > 23 || om > 59)
            throw UtcTimeError("'" + std::string(text) + "': the zone offset is out of range");
        // Local time is ahead of UTC for a positive zone, so the offset is subtracted below:
        // "+09:00" gives 32400 seconds to take off.
        offsetSeconds = sign * (oh * 3600 + om * 60);
    }
    if (!r.atEnd())
        r.fail("unexpected text after the time");

    // Throws on every call, so each check below can rely on the ones before it; daysInMonth
    // depends on that for its month.
    auto range = [&](const char* what) {
        throw UtcTimeError("'" + std::string(text) + "': the " + what + " is out of range");
    };
    if (year < 1)
        range("year");
    if (month < 1 || month > 12)
        range("month");
    if (day < 1 || day > daysInMonth(year, month))
        range("day");
    if (hour > 23)
        range("hour");
    if (minute > 59)
        range("minute");
    // A leap second written as 60 is refused as well.
    if (second > 59)
        range("second");

    const std::int64_t seconds =
        daysFromYearOne(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - offsetSeconds;
    // A valid date can still fall before the first tick once the zone is applied:
    // 0001-01-01T00:00:00+09:00 gives -32400.
    if (seconds < 0)
        range("moment");
    return seconds * kTicksPerSecond + fraction;
}

std::string formatUtcTime(std::int64_t ticks) {
    // Expects ticks of zero or more, as parseUtcTime returns; integer division would round a
    // negative count toward zero.
    std::int64_t seconds = ticks / kTicksPerSecond;
    std::int64_t days = seconds / 86400;
    const int inDay = static_cast<int>(seconds % 86400);
    // Back from days since 0001-01-01 to the civil date (the inverse of daysFromYearOne).
    days += 306;
    const std::int64_t era = days / 146097;
    const int doe = static_cast<int>(days - era * 146097);
    // The corrections remove the leap days so that dividing by 365 gives the year of the era. The
    // last term matters only on the era's final day: for doe 146096 it keeps the result at 399
    // instead of 400.
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    const int d = doy - (153 * mp + 2) / 5 + 1;
    // Turns the March-based month back: mp 9 is December, while 10 and 11 are January and
    // February, which belong to the next civil year.
    const int m = mp < 10 ? mp + 3 : mp - 9;
    const int y = static_cast<int>(yoe + era * 400) + (m <= 2 ? 1 : 0);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02dZ", y, m, d, inDay / 3600,
                  inDay / 60 % 60, inDay % 60);
    return buffer;
}

} // namespace hs::platform
