/*
 * Checks how single values and whole composite strings turn into text, by comparing the results
 * with fixed expected strings. Most tests hand a table of value, format and expected text to one
 * shared helper, which calls formatValue on each row. The composite tests call Format instead,
 * where an item such as {0,5:0.0} picks an argument, a width and a format in turn. Formats that
 * cannot be used are expected to throw FormatError, with a message that quotes the whole string.
 * The tests share no state, so they can run in any order.
 */
#include "platform/format.hpp"

#include <cmath>
#include <cstdint>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>

namespace hs::platform {
namespace {

using ::testing::HasSubstr;

// The literal's type decides the rules that apply, so the suffix matters: 0.1f is rounded to 7
// digits and 0.1 to 15. Holding the value as a FormatArg lets one table mix integers, floats,
// doubles and strings.
struct ValueCase {
    FormatArg arg;
    const char* format;
    const char* expected;
};

void expectAll(std::initializer_list<ValueCase> cases) {
    for (const auto& c : cases) {
        // Every row fails on the same source line, so this trace is what tells which row went
        // wrong.
        SCOPED_TRACE(std::string("format \"") + c.format + "\" expecting " + c.expected);
        EXPECT_EQ(formatValue(c.arg, c.format), c.expected);
    }
}

// Scientific form starts when the exponent reaches the digit count: 1234567 stays plain as a
// float, while 10000000 becomes 1E+07 although it has one significant digit. For doubles the
// switch comes at 1E+15. At the small end 0.0001 is still plain and 0.00001 is not. Negative zero
// loses its sign, and infinity ignores a picture such as "0.0".
TEST(FormatValue, PlainFloatUsesSevenDigitsAndDoubleFifteen) {
    expectAll({
        {0.1f, "", "0.1"},
        {1234567.0f, "", "1234567"},
        {12345678.0f, "", "1.234568E+07"},
        {10000000.0f, "", "1E+07"},
        {0.0001f, "", "0.0001"},
        {0.00001f, "", "1E-05"},
        {-1.5f, "", "-1.5"},
        {1.0f / 3.0f, "", "0.3333333"},
        {0.0f, "", "0"},
        {-0.0f, "", "0"},
        {0.1, "", "0.1"},
        {0.1 + 0.2, "", "0.3"},
        {1.0 / 3.0, "", "0.333333333333333"},
        {123456789012345.0, "", "123456789012345"},
        {1e15, "", "1E+15"},
        {std::numeric_limits<double>::quiet_NaN(), "", "NaN"},
        {-std::numeric_limits<float>::infinity(), "0.0", "-Infinity"},
    });
}

// 1.005f is stored as about 1.00499999, so rounding it straight to two decimals would give 1.00.
// Its 7-digit form is 1.005000, which rounds up to 1.01. A negative value that rounds to zero
// drops its sign, as -0.4 does with "0", and a carry may add a digit, as 9.96 does in becoming
// 10.0.
TEST(FormatValue, CustomFormatsRoundTheShortDecimalFormHalfAwayFromZero) {
    expectAll({
        {55.55f, "0.0", "55.6"},
        {1.005f, "0.00", "1.01"},
        {2.5f, "0", "3"},
        {-2.5f, "0", "-3"},
        {0.05f, "0.0", "0.1"},
        {-0.01f, "0.0", "0.0"},
        {-0.4f, "0", "0"},
        {2.675, "0.00", "2.68"}, // the double's 15 digits are 2.67500000000000
        {1.00001f, "0.00", "1.00"},
        {10.01f, "0.0", "10.0"},
        {1000.00001f, "0", "1000"},
        {9.96f, "0.0", "10.0"},
        {0.999f, "0.00", "1.00"},
        {1.0f / 3.0f, "0.00", "0.33"},
    });
}

// The first step writes the exact binary value to 7 (float) or 15 (double) digits,
// half away from zero, the way the runtime's number conversion does; the format then
// rounds that decimal form again. Neither step starts from the shortest round-trip
// text, nor rounds ties to even.
TEST(FormatValue, TheDigitStepRoundsTheExactBinaryValue) {
    // The limit holds for whole numbers too: 16777215 has eight digits, becomes 1.677722E+07 at
    // seven, and the picture "0" then fills the lost place with a zero.
    expectAll({
        // 1.0000005f is 1.00000047683...: 7 digits give 1.000000. The shortest text
        // "1.0000005" would round up instead.
        {1.0000005f, "", "1"},
        {1.0000005f, "0.000000", "1.000000"},
        {1.0000013f, "0.000000", "1.000001"}, // 1.00000131130...
        // Exact ties at the 8th digit go away from zero.
        {1234566.5f, "", "1234567"},
        {1234566.5f, "0.0", "1234567.0"},
        {-1234566.5f, "", "-1234567"},
        {10000005.0f, "", "1.000001E+07"},
        {16777215.0f, "0", "16777220"},
        // 2.000000000000005 is 2.00000000000000488...: 15 digits give 2.
        {2.000000000000005, "", "2"},
        {2.000000000000005, "0.00000000000000", "2.00000000000000"},
    });
}

// A '#' prints nothing for a zero that isn't needed, so 0 with "#.##" is an empty string. The
// percent sign multiplies by 100 before rounding: 0.256 becomes 25.6 and then 26%. Sections split
// by ';' serve positive, negative and zero values in that order, and the negative section receives
// the value without its sign, so -5 prints as (5).
TEST(FormatValue, CustomPictureFormats) {
    expectAll({
        {7, "00", "07"},
        {123, "00", "123"},
        {5, "000", "005"},
        {0, "0", "0"},
        {3, "0", "3"},
        {1234567, "#,##0", "1,234,567"},
        {12, "#,##0", "12"},
        {0, "#,##0", "0"},
        {-1234, "#,##0", "-1,234"},
        {1234.5f, "#,##0", "1,235"},
        {1234567, "#,##0,", "1,235"}, // a comma before the point scales by 1000
        {0.5f, "#.##", ".5"},
        {1.256f, "#.##", "1.26"},
        {0.0f, "#.##", ""},
        {12, "0.0", "12.0"},
        {0.256f, "0%", "26%"},
        {1234, "0.00E+00", "1.23E+03"},
        {42, "'#'0", "#42"},
        {42, "\\#0", "#42"},
        {42, "0 km", "42 km"},
        {5, "0;(0)", "5"},
        {-5, "0;(0)", "(5)"},
        {0, "0;(0);zero", "zero"},
        {0.001f, "0.0;-0.0;nil", "nil"}, // rounds to zero: the zero section
    });
}

// A letter with an optional count selects a standard form; N and F use two decimals when no count
// is given. D pads the digits only, so the minus of -005 comes on top of the three. E writes at
// least three exponent digits and G at least two, and the exponent letter follows the case of the
// format letter.
TEST(FormatValue, StandardFormats) {
    expectAll({
        {1234567, "n0", "1,234,567"},
        {1234567, "N0", "1,234,567"},
        {1234567, "n2", "1,234,567.00"},
        {1234.5f, "N", "1,234.50"},
        {-1234567, "n0", "-1,234,567"},
        {999, "n0", "999"},
        {0, "n0", "0"},
        {5, "D3", "005"},
        {-5, "D3", "-005"},
        {12345, "d", "12345"},
        {3.14159f, "F2", "3.14"},
        {3.14159f, "F", "3.14"},
        {2.5f, "F0", "3"},
        {-0.001, "F2", "0.00"},
        {1234, "F1", "1234.0"},
        {3.14159f, "G3", "3.14"},
        {12345, "G3", "1.23E+04"},
        {0.000012345, "g2", "1.2e-05"},
        {1234.5f, "E2", "1.23E+003"},
        {0.0, "e1", "0.0e+000"},
    });
}

// Integers must not pass through the digit step or a double. 9007199254740993 is 2^53 + 1, which a
// double cannot hold, and 15 digits would lose its end. The magnitude of kMin does not fit in a
// signed 64-bit integer, so negating it as one would overflow.
TEST(FormatValue, IntegersFormatExactlyAcrossTheWholeRange) {
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    constexpr auto kMaxU = std::numeric_limits<std::uint64_t>::max();
    expectAll({
        {42, "", "42"},
        {-42, "", "-42"},
        {kMin, "", "-9223372036854775808"},
        {kMaxU, "", "18446744073709551615"},
        {kMaxU, "n0", "18,446,744,073,709,551,615"},
        {kMaxU, "0", "18446744073709551615"},
        {std::uint64_t{900'000'000'000'000'000}, "#,##0", "900,000,000,000,000,000"},
        {std::uint64_t{9007199254740993}, "", "9007199254740993"},
        {std::int32_t{-7}, "00", "-07"},
    });
}

TEST(FormatValue, StringsIgnoreTheFormat) {
    expectAll({
        {"abc", "0.00", "abc"},
        {std::string("x"), "n0", "x"},
        {true, "", "True"},
    });
}

// D takes integers only, so a float is refused instead of being rounded. A lone unknown letter is
// an error too, not literal text.
TEST(FormatValue, RejectsFormatsThatDoNotApply) {
    EXPECT_THROW(formatValue(1.5f, "D"), FormatError);
    EXPECT_THROW(formatValue(7, "Q"), FormatError);
}

// "{{{0}}}" reads as an escaped brace, an item and another escaped brace. The alignment is a
// minimum width, with a negative one padding on the right; it never cuts, so 42 in a width of 1
// stays whole.
TEST(FormatComposite, FillsPlaceholdersWithAlignmentAndEscapes) {
    EXPECT_EQ(Format("{0}/{1}", 3, 10), "3/10");
    EXPECT_EQ(Format("{1}{0}{1}", "a", "b"), "bab");
    EXPECT_EQ(Format("{{{0}}}", 5), "{5}");
    EXPECT_EQ(Format("{{0}}"), "{0}");
    EXPECT_EQ(Format("{0,5}|", 42), "   42|");
    EXPECT_EQ(Format("{0,-5}|", 42), "42   |");
    EXPECT_EQ(Format("{0,1}", 42), "42");
    EXPECT_EQ(Format("{0, 4:0.0}", 2.5f), " 2.5");
    EXPECT_EQ(Format("{0,3}", "\xEA\xB0\x80"), "  \xEA\xB0\x80"); // one Hangul syllable is one unit
    EXPECT_EQ(Format("{0:00}:{1:00}", 1, 5), "01:05");
    EXPECT_EQ(Format("GUI_icon_magic{0:0}", 3), "GUI_icon_magic3");
    EXPECT_EQ(Format("{0:0.00}km", 100001 / 100000.0f), "1.00km");
    EXPECT_EQ(Format("{0}\n~{1}", "1", "2"), "1\n~2");
    EXPECT_EQ(Format("x{0}", 0.1f), "x0.1");
    EXPECT_EQ(Format("no placeholders"), "no placeholders");
}

TEST(FormatComposite, ErrorsNameTheProblemAndTheFormatString) {
    const struct {
        const char* composite;
        const char* message;
    } cases[] = {
        {"a}b", "'}' without a matching '{'"},
        {"{0}}", "'}' without a matching '{'"},
        {"x{", "not followed by an argument index"},
        {"{a}", "not followed by an argument index"},
        {"{ 0}", "not followed by an argument index"},
        {"{-1}", "not followed by an argument index"},
        {"{0", "not closed"},
        {"{0:00", "not closed"},
        {"{0 x}", "not closed"},
        {"{2}", "argument index 2 is beyond the 2 argument(s) given at offset 0"},
        {"{0,}", "alignment after ',' is not a number"},
        {"{0,x}", "alignment after ',' is not a number"},
        {"{1:D}", "'D' needs an integer argument"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.composite);
        try {
            // The same two arguments serve every row: index 2 is the first one out of range, and
            // index 1 is a float so that "{1:D}" meets a type it cannot format.
            Format(c.composite, 1, 2.5f);
            ADD_FAILURE() << "no error";
        } catch (const FormatError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message));
            EXPECT_THAT(e.what(), HasSubstr(std::string("\"") + c.composite + "\""));
        }
    }
}

} // namespace
} // namespace hs::platform
