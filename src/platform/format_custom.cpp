/*
 * Formats a decimal number by a picture such as "#,##0.00". formatCustom first scans the chosen
 * section to count placeholders and find the point, separators, scaling and exponent, then rounds
 * the number to the places the picture has. A second walk over the same section writes the text,
 * using the counts to decide which digits, zeros and commas each placeholder gives. Both walks
 * must agree on how quotes, escapes and exponents are skipped, or the counts no longer fit the
 * output.
 */
#include "platform/format_number.hpp"

#include <algorithm>
#include <vector>

namespace hs::platform::format_detail {

namespace {

// Start of section `section` (0 positive, 1 negative, 2 zero) of a custom format, or 0
// when that section is missing or empty.
std::size_t findSection(std::string_view format, int section) {
    if (section == 0)
        return 0;
    std::size_t src = 0;
    while (src < format.size()) {
        const char ch = format[src++];
        switch (ch) {
        case '\'':
        case '"':
            // Skips quoted text, so a ';' inside quotes doesn't end a section.
            while (src < format.size() && format[src++] != ch) {
            }
            break;
        case '\\':
            if (src < format.size())
                ++src;
            break;
        case ';':
            // Counts separators down to the section wanted: in "0;(0)" section 1 starts at 2, and
            // section 2 falls back to 0.
            if (--section != 0)
                break;
            if (src < format.size() && format[src] != ';')
                return src;
            return 0;
        default:
            break;
        }
    }
    return 0;
}

} // namespace

// Custom numeric format: placeholders '0' and '#', '.', ',' for grouping (or scaling
// by 1000 before the point), '%', exponents "E0"/"E+0", quoted literals, '\' escapes
// and ';' sections. Follows the runtime's picture-format rules character for character.
std::string formatCustom(DecimalNumber number, std::string_view format) {
    // digitCount counts placeholders and decimalPos those before the point. firstDigit is the
    // index of the first '0', lastDigit the count up to and including the last '0'.
    int digitCount = 0, decimalPos = -1, firstDigit = 0x7FFFFFFF, lastDigit = 0;
    int thousandPos = -1, thousandCount = 0, scaleAdjust = 0;
    bool scientific = false, thousandSeps = false;

    std::size_t section = findSection(format, number.digits.empty() ? 2 : number.negative ? 1 : 0);
    // Runs a second time only when rounding turns the number into zero and the format has a
    // separate zero section. The digits are empty by then, so the second pass ends the loop.
    while (true) {
        digitCount = 0;
        decimalPos = -1;
        firstDigit = 0x7FFFFFFF;
        lastDigit = 0;
        scientific = false;
        thousandPos = -1;
        thousandCount = 0;
        thousandSeps = false;
        scaleAdjust = 0;
        std::size_t src = section;
        char ch = 0;
        while (src < format.size() && (ch = format[src++]) != ';') {
            switch (ch) {
            case '#':
                ++digitCount;
                break;
            case '0':
                if (firstDigit == 0x7FFFFFFF)
                    firstDigit = digitCount;
                ++digitCount;
                lastDigit = digitCount;
                break;
            case '.':
                if (decimalPos < 0)
                    decimalPos = digitCount;
                break;
            case ',':
                // A comma counts only after a placeholder and before the point. Commas side by
                // side add up; one at a later place means grouping.
                if (digitCount > 0 && decimalPos < 0) {
                    if (thousandPos >= 0) {
                        if (thousandPos == digitCount) {
                            ++thousandCount;
                            break;
                        }
                        thousandSeps = true;
                    }
                    thousandPos = digitCount;
                    thousandCount = 1;
                }
                break;
            case '%':
                scaleAdjust += 2;
                break;
            case '\'':
            case '"':
                while (src < format.size() && format[src++] != ch) {
                }
                break;
            case '\\':
                if (src < format.size())
                    ++src;
                break;
            case 'E':
            case 'e':
                // 'E' is an exponent only before "0", "+0" or "-0"; otherwise it is plain text.
                if ((src < format.size() && format[src] == '0') ||
                    (src + 1 < format.size() && (format[src] == '+' || format[src] == '-') &&
                     format[src + 1] == '0')) {
                    while (++src < format.size() && format[src] == '0') {
                    }
                    scientific = true;
                }
                break;
            default:
                break;
            }
        }
        if (decimalPos < 0)
            decimalPos = digitCount;
        if (thousandPos >= 0) {
            // Commas right before the point scale instead of grouping: 12345 with "0," has its
            // scale cut from 5 to 2 and prints 12.
            if (thousandPos == decimalPos)
                scaleAdjust -= thousandCount * 3;
            else
                thousandSeps = true;
        }
        if (!number.digits.empty()) {
            number.scale += scaleAdjust;
            // Number of leading digits to keep. 55.55 with "0.0" has scale 2 and one fraction
            // place, so 2 + 2 - 1 = 3 digits stay and 5555 becomes 556.
            const int pos = scientific ? digitCount : number.scale + digitCount - decimalPos;
            roundNumber(number, pos);
            if (number.digits.empty()) {
                const std::size_t zeroSection = findSection(format, 2);
                // With "0.0;-0.0;-" the value 0.001 rounds to nothing and moves to the third
                // section, which prints "-".
                if (zeroSection != section) {
                    section = zeroSection;
                    continue;
                }
            }
        } else {
            // A negative zero from a double still carries its sign here, and would otherwise print
            // a minus.
            number.negative = false;
            number.scale = 0;
        }
        break;
    }

    // Both now count from the point: firstDigit is how many integer places must be shown,
    // lastDigit the negated number of fraction places that must be. "00.0#" gives 2 and -1.
    firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
    lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
    int digPos = 0, adjust = 0;
    if (scientific) {
        digPos = decimalPos;
        adjust = 0;
    } else {
        // digPos is the place of the next digit, 1 being the units. adjust is positive for integer
        // digits without a placeholder and negative for placeholders that come before the first
        // digit: 1234 with "0" gives 4 and 3.
        digPos = std::max(number.scale, decimalPos);
        adjust = number.scale - decimalPos;
    }

    // Places (counted from the decimal point) after which a group separator goes,
    // used from the highest down while the digits are written left to right.
    std::vector<int> sepPositions;
    if (thousandSeps) {
        // Counts the integer digits that will really be written, so unused '#' places get no
        // commas. 1234567 with "#,##0" has 7, hence separators at 3 and 6.
        const int totalDigits = digPos + (adjust < 0 ? adjust : 0);
        const int numDigits = std::max(firstDigit, totalDigits);
        for (int group = 3; numDigits > group; group += 3)
            sepPositions.push_back(group);
    }
    int sepIndex = static_cast<int>(sepPositions.size()) - 1;

    std::string out;
    // A separate negative section supplies its own sign: -5 with "0;(0)" prints (5).
    if (number.negative && section == 0)
        out += '-';

    std::size_t cur = 0;
    bool decimalWritten = false;
    const auto emitDigit = [&](char c) {
        out += c;
        // Compares the place of the digit just written, so callers must lower digPos after this
        // call, not before.
        if (thousandSeps && digPos > 1 && sepIndex >= 0 &&
            digPos == sepPositions[static_cast<std::size_t>(sepIndex)] + 1) {
            out += ',';
            --sepIndex;
        }
    };

    std::size_t src = section;
    char ch = 0;
    while (src < format.size() && (ch = format[src++]) != ';') {
        // The point is included for pictures without integer placeholders: 12.5 with ".0" writes
        // 12 here, then ".5".
        if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
            // More integer digits than placeholders: the first placeholder takes them all.
            while (adjust > 0) {
                const char c = number.digitAt(cur);
                if (c)
                    ++cur;
                emitDigit(c ? c : '0');
                --digPos;
                --adjust;
            }
        }
        switch (ch) {
        case '#':
        case '0': {
            char c = 0;
            if (adjust < 0) {
                ++adjust;
                // Only places from the first '0' on are filled: 5 with "#00" prints 05.
                c = digPos <= firstDigit ? '0' : '\0';
            } else {
                c = number.digitAt(cur);
                if (c)
                    ++cur;
                else
                    c = digPos > lastDigit ? '0' : '\0';
            }
            if (c)
                emitDigit(c);
            --digPos;
            break;
        }
        case '.':
            if (digPos != 0 || decimalWritten)
                break;
            // Without a required fraction place or a digit left, the point is dropped: 5 with
            // "0.##" prints 5.
            if (lastDigit < 0 || (decimalPos < digitCount && number.digitAt(cur) != '\0')) {
                out += '.';
                decimalWritten = true;
            }
            break;
        case '%':
            out += '%';
            break;
        case ',':
            break;
        case '\'':
        case '"':
            while (src < format.size() && format[src] != ch)
                out += format[src++];
            if (src < format.size())
                ++src;
            break;
        case '\\':
            if (src < format.size())
                out += format[src++];
            break;
        case 'E':
        case 'e': {
            // Also reached by a second exponent, since the flag is cleared once the first is
            // written.
            if (!scientific) {
                out += ch;
                if (src < format.size()) {
                    if (format[src] == '+' || format[src] == '-')
                        out += format[src++];
                    while (src < format.size() && format[src] == '0')
                        out += format[src++];
                }
                break;
            }
            bool positiveSign = false;
            int minDigits = 0;
            if (src < format.size() && format[src] == '0') {
                ++minDigits;
            } else if (src + 1 < format.size() && format[src] == '+' && format[src + 1] == '0') {
                // A '-' asks for a sign on negative exponents only, which appendExponent writes
                // anyway, so nothing is set.
                positiveSign = true;
            } else if (src + 1 < format.size() && format[src] == '-' && format[src + 1] == '0') {
            } else {
                out += ch;
                break;
            }
            while (++src < format.size() && format[src] == '0')
                ++minDigits;
            minDigits = std::min(minDigits, 10);
            // 1234 with "0.00E+00" has scale 4 and one integer place, so the exponent is 3 and the
            // text 1.23E+03.
            const int exponent = number.digits.empty() ? 0 : number.scale - decimalPos;
            appendExponent(out, exponent, ch, minDigits, positiveSign);
            scientific = false;
            break;
        }
        default:
            out += ch;
            break;
        }
    }
    return out;
}

} // namespace hs::platform::format_detail
