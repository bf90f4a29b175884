#pragma once
// Internal to the formatter: the decimal form of a number and the picture-format pass.

#include <cstdint>
#include <string>
#include <string_view>

namespace hs::platform::format_detail {

// A number as the game's runtime holds it while formatting: decimal digits without
// leading or trailing zeros, and the position of the decimal point. The value is
// 0.d1d2d3... x 10^scale; no digits means zero.
struct DecimalNumber {
    std::string digits;
    int scale = 0;
    bool negative = false;
    // Digits a plain "G" shows: 7 for float, 15 for double, all of them for integers.
    int defaultPrecision = 0;
    bool integral = false;

    char digitAt(std::size_t i) const { return i < digits.size() ? digits[i] : '\0'; }
};

// Rounds to `pos` digits, half away from zero on the decimal digits. A number that
// rounds to nothing becomes an unsigned zero, so "-0.01" never prints as "-0.0".
void roundNumber(DecimalNumber& n, int pos);
// "E+07" style exponent with at least `minDigits` digits.
void appendExponent(std::string& out, int value, char expChar, int minDigits, bool positiveSign);
// A custom picture format ("0.00", "#,##0", "0;(0)") applied to a number.
std::string formatCustom(DecimalNumber number, std::string_view format);

// The standard or custom format applied to each kind of argument.
std::string formatSigned(std::int64_t v, std::string_view format);
std::string formatUnsigned(std::uint64_t v, std::string_view format);
std::string formatBinary(double v, bool isFloat, std::string_view format);

} // namespace hs::platform::format_detail
