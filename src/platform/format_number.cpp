/*
 * Turns integers, floats and doubles into decimal digits and prints them by a standard format
 * letter. Each entry point builds a DecimalNumber, and formatNumber reads the format, rounds and
 * hands over to the fixed, general or scientific writer, or to formatCustom for a picture. A
 * DecimalNumber stands for 0.digits times ten to the power of scale; trailing zeros are not
 * stored, and after rounding zero has no digits, scale 0 and no sign. The writers leave the sign
 * out, and formatNumber adds it last.
 */
#include "platform/format_number.hpp"

#include "platform/format.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace hs::platform::format_detail {

namespace {

// Dropping zeros leaves the value alone because scale fixes the point: 1200 is kept as "12" with
// scale 4.
void stripTrailingZeros(DecimalNumber& n) {
    while (!n.digits.empty() && n.digits.back() == '0')
        n.digits.pop_back();
    if (n.digits.empty()) {
        n.scale = 0;
        n.negative = false;
    }
}

DecimalNumber fromUnsigned(std::uint64_t magnitude, bool negative) {
    DecimalNumber n;
    n.integral = true;
    n.negative = negative;
    if (magnitude != 0) {
        n.digits = std::to_string(magnitude);
        n.scale = static_cast<int>(n.digits.size());
    }
    // Taken before the zeros are stripped, so 1200 gets precision 4 and the general form prints it
    // in full rather than with an exponent.
    n.defaultPrecision = std::max(1, static_cast<int>(n.digits.size()));
    stripTrailingZeros(n);
    return n;
}

DecimalNumber fromSigned(std::int64_t v) {
    // Negate in unsigned arithmetic so the most negative value stays exact.
    const std::uint64_t magnitude = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    return fromUnsigned(magnitude, v < 0);
}

// Writes a finite binary value to `significant` decimal digits, rounding the exact
// binary value half away from zero.
DecimalNumber fromBinary(double v, int significant, int defaultPrecision) {
    DecimalNumber n;
    n.defaultPrecision = defaultPrecision;
    n.negative = std::signbit(v);
    // Returns with the sign of a negative zero still set; roundNumber and formatCustom clear it.
    if (v == 0)
        return n;
    // Far more digits than any rounding position needs; glibc prints them exactly.
    char buf[160];
    // One digit, the point, 120 digits and the exponent fit well within the 160 bytes.
    std::snprintf(buf, sizeof buf, "%.120e", std::fabs(v));
    std::string all;
    all += buf[0];
    const char* p = buf + 2;
    while (*p >= '0' && *p <= '9')
        all += *p++;
    const int exponent = std::atoi(p + 1); // after 'e'
    // The printed form has one digit before the point and a DecimalNumber none, hence the + 1:
    // 5.555e+01 gets scale 2.
    n.scale = exponent + 1;

    n.digits = all.substr(0, static_cast<std::size_t>(significant));
    // 55.55f is stored as 55.5499992..., so its first seven digits 5554999 are followed by a 9 and
    // round to 5555000.
    if (all[static_cast<std::size_t>(significant)] >= '5') {
        int i = significant - 1;
        while (i >= 0 && n.digits[static_cast<std::size_t>(i)] == '9') {
            n.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++n.digits[static_cast<std::size_t>(i)];
        } else {
            // All digits were nines: the carry becomes a leading 1, and removing the last digit
            // keeps the length the same.
            n.digits.insert(n.digits.begin(), '1');
            n.digits.pop_back();
            ++n.scale;
        }
    }
    stripTrailingZeros(n);
    return n;
}

// Integer part with optional thousands separators, then `decimals` fraction digits.
std::string formatFixed(const DecimalNumber& n, int decimals, bool grouping) {
    std::string out;
    std::size_t d = 0;
    int digPos = n.scale;
    if (digPos > 0) {
        std::string integer;
        for (int k = 0; k < digPos; ++k) {
            const char c = n.digitAt(d);
            // Zeros stripped earlier come back here, as places past the stored digits.
            integer += c ? c : '0';
            if (c)
                ++d;
        }
        if (grouping) {
            for (std::size_t k = 0; k < integer.size(); ++k) {
                // True when a multiple of three digits remains: 1234567 gets its commas before the
                // 2 and the 5.
                if (k > 0 && (integer.size() - k) % 3 == 0)
                    out += ',';
                out += integer[k];
            }
        } else {
            out += integer;
        }
    } else {
        out += '0';
    }
    if (decimals > 0) {
        out += '.';
        // A negative scale means zeros right after the point: 0.05 has scale -1 and writes one
        // zero before the 5. The cap keeps them within the places asked for.
        if (digPos < 0) {
            const int zeros = std::min(-digPos, decimals);
            out.append(static_cast<std::size_t>(zeros), '0');
            decimals -= zeros;
        }
        while (decimals-- > 0) {
            const char c = n.digitAt(d);
            out += c ? c : '0';
            if (c)
                ++d;
        }
    }
    return out;
}

std::string formatGeneral(const DecimalNumber& n, int maxDigits, char expChar) {
    std::string out;
    int digPos = n.scale;
    bool scientific = false;
    // 0.0001 has scale -3 and stays plain, while 0.00001 becomes 1E-05. At the top, 1E7 as a float
    // has scale 8, above its 7 digits.
    if (digPos > maxDigits || digPos < -3) {
        digPos = 1;
        scientific = true;
    }
    std::size_t d = 0;
    if (digPos > 0) {
        do {
            const char c = n.digitAt(d);
            out += c ? c : '0';
            if (c)
                ++d;
        } while (--digPos > 0);
    } else {
        out += '0';
    }
    if (n.digitAt(d) != '\0' || digPos < 0) {
        out += '.';
        while (digPos < 0) {
            out += '0';
            ++digPos;
        }
        while (n.digitAt(d) != '\0')
            out += n.digits[d++];
    }
    if (scientific)
        appendExponent(out, n.scale - 1, expChar, 2, true);
    return out;
}

std::string formatScientific(const DecimalNumber& n, int digits, char expChar) {
    std::string out;
    std::size_t d = 0;
    const char first = n.digitAt(d);
    out += first ? n.digits[d++] : '0';
    // digits counts the one before the point, so "E0" arrives as 1 and prints no point.
    if (digits != 1) {
        out += '.';
        for (int k = 1; k < digits; ++k) {
            const char c = n.digitAt(d);
            out += c ? c : '0';
            if (c)
                ++d;
        }
    }
    // Zero has scale 0, which would otherwise give an exponent of -1.
    appendExponent(out, n.digits.empty() ? 0 : n.scale - 1, expChar, 3, true);
    return out;
}

[[noreturn]] void badFormat(std::string_view format, const std::string& why) {
    std::string message = "format \"";
    message.append(format).append("\": ").append(why);
    throw FormatError(message);
}

std::string formatNumber(DecimalNumber n, std::string_view format) {
    // A standard format is one letter and at most two digits of precision; anything
    // else is a custom picture.
    const bool letter =
        !format.empty() && ((format[0] >= 'A' && format[0] <= 'Z') || (format[0] >= 'a' && format[0] <= 'z'));
    bool standard = false;
    int precision = -1;
    if (format.empty()) {
        standard = true;
    } else if (letter) {
        std::size_t i = 1;
        int digits = 0;
        // Stops after two digits, so "F123" is left with a character unread and is treated as a
        // picture.
        while (i < format.size() && format[i] >= '0' && format[i] <= '9' && digits < 2) {
            precision = (precision < 0 ? 0 : precision * 10) + (format[i] - '0');
            ++i;
            ++digits;
        }
        standard = i == format.size();
        if (!standard)
            precision = -1;
    }
    if (!standard)
        return formatCustom(std::move(n), format);

    const char kind = format.empty() ? 'G' : format[0];
    std::string body;
    switch (kind) {
    case 'D':
    case 'd': {
        if (!n.integral)
            badFormat(format, "'D' needs an integer argument");
        body = n.digits.empty() ? "0" : formatFixed(n, 0, false);
        // Pads before the sign is added, so -5 with "D3" prints -005.
        if (precision > 0 && static_cast<int>(body.size()) < precision)
            body.insert(0, static_cast<std::size_t>(precision) - body.size(), '0');
        break;
    }
    case 'N':
    case 'n':
    case 'F':
    case 'f': {
        const int decimals = precision < 0 ? 2 : precision;
        // Scale plus decimals is the number of leading digits to keep. Rounding may raise the
        // scale: 0.996 with "F2" becomes "1" with scale 1 and prints 1.00.
        roundNumber(n, n.scale + decimals);
        body = formatFixed(n, decimals, kind == 'N' || kind == 'n');
        break;
    }
    case 'G':
    case 'g': {
        // Both "G" and "G0" fall back to the type's own precision.
        const int digits = precision < 1 ? n.defaultPrecision : precision;
        roundNumber(n, digits);
        body = formatGeneral(n, digits, kind == 'G' ? 'E' : 'e');
        break;
    }
    case 'E':
    case 'e': {
        const int digits = (precision < 0 ? 6 : precision) + 1;
        roundNumber(n, digits);
        body = formatScientific(n, digits, kind);
        break;
    }
    default:
        badFormat(format, std::string("unsupported standard format '") + kind + "'");
    }
    // The sign is read after rounding, so -0.001 with "F2" prints 0.00 without a minus.
    return (n.negative ? "-" : "") + body;
}

// Digits a float or double is first written to for a standard format: the runtime
// widens to 9 (float) or 17 (double) digits only when more than its usual precision is
// asked for.
int binaryDigitsFor(std::string_view format, bool isFloat) {
    const int usual = isFloat ? 7 : 15;
    const int wide = isFloat ? 9 : 17;
    if (format.size() < 2 || format.size() > 3)
        return usual;
    const char k = format[0];
    int p = 0;
    for (std::size_t i = 1; i < format.size(); ++i) {
        if (format[i] < '0' || format[i] > '9')
            return usual;
        p = p * 10 + (format[i] - '0');
    }
    if ((k == 'G' || k == 'g') && p > usual)
        return wide;
    // 'E' prints one digit more than its precision, so a float already needs the wider form at
    // "E7".
    if ((k == 'E' || k == 'e') && p > usual - 1)
        return wide;
    return usual;
}

} // namespace

std::string formatBinary(double v, bool isFloat, std::string_view format) {
    // These have no decimal digits to work on, so they return before the format string is looked
    // at.
    if (std::isnan(v))
        return "NaN";
    if (std::isinf(v))
        return v < 0 ? "-Infinity" : "Infinity";
    const int digits = binaryDigitsFor(format, isFloat);
    // The default precision stays 7 or 15 even if more digits were taken.
    return formatNumber(fromBinary(v, digits, isFloat ? 7 : 15), format);
}

std::string formatSigned(std::int64_t v, std::string_view format) {
    return formatNumber(fromSigned(v), format);
}

std::string formatUnsigned(std::uint64_t v, std::string_view format) {
    return formatNumber(fromUnsigned(v, false), format);
}

// Keeps the first pos digits, rounding half up in magnitude. pos may be negative, which leaves
// zero, or past the end, where only trailing zeros are removed.
void roundNumber(DecimalNumber& n, int pos) {
    int i = 0;
    const int size = static_cast<int>(n.digits.size());
    while (i < pos && i < size)
        ++i;
    if (i == pos && i < size && n.digits[static_cast<std::size_t>(i)] >= '5') {
        // Nines that carry turn into trailing zeros, so they are cut off instead of rewritten.
        while (i > 0 && n.digits[static_cast<std::size_t>(i - 1)] == '9')
            --i;
        if (i > 0) {
            ++n.digits[static_cast<std::size_t>(i - 1)];
        } else {
            // The carry passed the first digit, or pos was 0: 0.5 with "0" keeps no digits, yet
            // its 5 rounds up to "1" with scale 1.
            ++n.scale;
            // assign(count, char) rather than = "1": GCC 12 at -O3 reports a false
            // -Wrestrict overlap for assigning a literal here.
            n.digits.assign(1, '1');
            i = 1;
        }
    } else {
        while (i > 0 && n.digits[static_cast<std::size_t>(i - 1)] == '0')
            --i;
    }
    n.digits.resize(static_cast<std::size_t>(i));
    if (i == 0) {
        n.scale = 0;
        n.negative = false;
    }
}

void appendExponent(std::string& out, int value, char expChar, int minDigits, bool positiveSign) {
    out += expChar;
    if (value < 0) {
        out += '-';
        value = -value;
    } else if (positiveSign) {
        out += '+';
    }
    std::string digits = std::to_string(value);
    // minDigits is a minimum, not a width: -4 with 2 gives "-04", while longer exponents are
    // written whole.
    if (static_cast<int>(digits.size()) < minDigits)
        digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
    out += digits;
}

} // namespace hs::platform::format_detail
