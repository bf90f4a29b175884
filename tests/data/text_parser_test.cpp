/*
 * Pins down how TextParser cuts UTF-16 script text into numbers, strings, commands and braces, and
 * how its readers hand on the values. OpenTextString supplies the text, and GetToken moves on by
 * one token, leaving its kind in GetResult and its value in a number or a text buffer. The
 * integer, float, vector and string readers take tokens themselves and then copy from the buffers.
 * Those buffers outlive tokens of another kind and even the opening of a new text, so several
 * cases check what stays as well as what changes.
 */
#include "data/text_parser.hpp"
#include "platform/utf.hpp"

#include <charconv>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace hs {
namespace {

// "KIND value" per token, numbers in shortest form, then nothing for EOF.
std::vector<std::string> tokensOf(std::u16string text) {
    TextParser parser;
    parser.OpenTextString(std::move(text));
    std::vector<std::string> out;
    while (parser.GetToken()) {
        std::string item = scriptTypeName(parser.GetResult());
        if (parser.GetResult() == SCRIPT_TYPE_NUMBER) {
            char buf[64];
            // to_chars writes no terminating zero, so the text is built from the returned end.
            // Without a precision it gives the shortest form that reads back as the same value, so
            // "5." is listed as 5.
            auto [end, ec] = std::to_chars(buf, buf + sizeof buf, parser.GetNumberBuffer());
            item += " " + std::string(buf, end);
        } else if (parser.GetResult() == SCRIPT_TYPE_STRING || parser.GetResult() == SCRIPT_TYPE_COMMAND) {
            item += " " + platform::utf16ToUtf8(parser.GetTextBuffer());
        }
        out.push_back(item);
    }
    // The loop must have stopped at the end of the text and not on some other result.
    EXPECT_EQ(parser.GetResult(), SCRIPT_TYPE_EOF);
    return out;
}

struct TokenCase {
    const char* name;
    std::u16string text;
    std::vector<std::string> expected;
};

class TokenizerTest : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenizerTest, GivesTheExpectedTokens) {
    EXPECT_EQ(tokensOf(GetParam().text), GetParam().expected);
}

// The first character decides the kind: a digit, '-' or '.' starts a number, a quote starts a
// string, and '+' or a letter starts a command. Braces end a number but become part of a command,
// so {12} is three tokens and a{ is one. A comment can follow a number directly, yet // inside a
// command belongs to it. Texts with a NUL pass their length, because a constructor given only a
// pointer would stop there.
const TokenCase kTokenCases[] = {
    {"Empty", u"", {}},
    {"OnlyWhitespaceAndComments", u" \t\r\n// note\r\n  //last comment without a line feed", {}},
    {"OnlyByteOrderMark", u"\uFEFF", {}},
    {"OnlySwappedByteOrderMark", u"\uFFFE\n", {}},
    {"OneOfEachKind",
     u"12 \"a b\" word { }",
     {"NUMBER 12", "STRING a b", "COMMAND word", "LEFT_BRACE", "RIGHT_BRACE"}},
    {"NegativeNumber", u"-7.5", {"NUMBER -7.5"}},
    {"PlusStartsACommand", u"+7", {"COMMAND +7"}},
    {"SmallXStartsACommand", u"x1", {"COMMAND x1"}},
    {"PointForms", u".5 5. -.25 -5.", {"NUMBER 0.5", "NUMBER 5", "NUMBER -0.25", "NUMBER -5"}},
    {"SolidiInsideStringAndCommand", u"\"a//b\" c//d", {"STRING a//b", "COMMAND c//d"}},
    {"SingleSolidusIsACommand", u"/a", {"COMMAND /a"}},
    {"NulEndsTheText", std::u16string(u"12\0 34 \"x\"", 11), {"NUMBER 12"}},
    {"NulInsideAString", std::u16string(u"\"ab\0cd\" 5", 9), {"STRING ab"}},
    {"BraceEndsANumber", u"{12}{{", {"LEFT_BRACE", "NUMBER 12", "RIGHT_BRACE", "LEFT_BRACE", "LEFT_BRACE"}},
    {"BraceInsideACommand", u"a{ b} \"c\"d", {"COMMAND a{", "COMMAND b}", "STRING c", "COMMAND d"}},
    {"OnlyFourWhitespaceCharacters",
     u"\f \v \u00A0x y",
     {"COMMAND \f", "COMMAND \v", "COMMAND \u00A0x", "COMMAND y"}},
    {"StringRunsToTheEnd", u"1 \"abc def", {"NUMBER 1", "STRING abc def"}},
    {"StringKeepsLineBreaksAndBraces", u"\"{\n}\t//\"", {"STRING {\n}\t//"}},
    {"CommentEndsAtLineFeed", u"1 // two\r\n2//three\n3", {"NUMBER 1", "NUMBER 2", "NUMBER 3"}},
    {"ByteOrderMarkBetweenTokens", u"1\uFEFF2 \uFEFF\"s\"", {"NUMBER 1", "NUMBER 2", "STRING s"}},
    {"ByteOrderMarkInsideACommand", u"a\uFEFFb", {"COMMAND a\uFEFFb"}},
    {"QuoteInsideACommand", u"ab\"cd\" e", {"COMMAND ab\"cd\"", "COMMAND e"}},
    {"NonAsciiCommandAndString", u"검 \"武器 ⚔\" 😀", {"COMMAND 검", "STRING 武器 ⚔", "COMMAND 😀"}},
    {"EmptyString", u"\"\" 1", {"STRING ", "NUMBER 1"}},
};

// Shows each case under its own name instead of an index. GoogleTest requires such names to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Texts, TokenizerTest, ::testing::ValuesIn(kTokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextParser, BadNumberRunsAreFormatErrorsWithTheirLine) {
    const std::u16string bad[] = {u"-",   u".",   u"-.", u"1..2", u"1.2.3",
                                  u"1-2", u"--1", u"1x", u"0x10", u"12-"};
    for (const auto& run : bad) {
        TextParser parser;
        parser.OpenTextString(u"1\n// c\n" + run + u" 5");
        // Reads the leading 1, which gives the number buffer a known value to compare after the
        // failure.
        ASSERT_TRUE(parser.GetToken());
        try {
            parser.GetToken();
            ADD_FAILURE() << "no error for " << platform::utf16ToUtf8(run);
        } catch (const ScriptFormatError& e) {
            EXPECT_EQ(e.line(), 3);
            EXPECT_NE(std::string(e.what()).find("line 3"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(platform::utf16ToUtf8(run)), std::string::npos) << e.what();
        }
        EXPECT_EQ(parser.GetNumberBuffer(), 1.0) << "a failed run leaves the number buffer alone";
    }
}

TEST(TextParser, NumberRunIsLimitedTo255Characters) {
    TextParser parser;
    // 255 nines are about 1e255 and 256 ones about 1.1e255. Both fit in a double, so the second is
    // refused for its length and not for its size.
    parser.OpenTextString(std::u16string(255, u'9') + u"\n" + std::u16string(256, u'1'));
    ASSERT_TRUE(parser.GetToken());
    EXPECT_EQ(parser.GetResult(), SCRIPT_TYPE_NUMBER);
    EXPECT_GT(parser.GetNumberBuffer(), 9e254);
    try {
        parser.GetToken();
        ADD_FAILURE() << "no error for a run of 256 characters";
    } catch (const ScriptFormatError& e) {
        EXPECT_EQ(e.line(), 2);
        EXPECT_EQ(std::string(e.what()), "bad number of 256 characters (at most 255) at line 2");
    }
}

TEST(TextParser, TracksLinesOfTokens) {
    TextParser parser;
    parser.OpenTextString(u"1\r\n// two\n\"three\nfour\" 5\n\n{");
    std::vector<int> lines;
    while (parser.GetToken())
        lines.push_back(parser.tokenLine());
    EXPECT_EQ(lines, (std::vector<int>{1, 3, 4, 6}));
    EXPECT_EQ(parser.line(), 6);
}

TEST(TextParser, StartsEmptyAndRefusesReadsWithoutText) {
    TextParser parser;
    EXPECT_EQ(parser.GetResult(), SCRIPT_TYPE_ERROR);
    EXPECT_EQ(parser.GetNumberBuffer(), 0.0);
    EXPECT_TRUE(parser.GetTextBuffer().empty());
    EXPECT_THROW(parser.GetToken(), std::logic_error);
    parser.OpenTextString(u"1");
    // Closing brings back the state before any text was opened, in which reading is an error of
    // the caller and not an end of text.
    parser.CloseTextFile();
    EXPECT_THROW(parser.GetToken(), std::logic_error);
}

TEST(TextParser, IntegerReadersConvertTheNumberBuffer) {
    struct Case {
        const char16_t* number;
        std::int32_t i32;
        std::uint32_t u32;
        std::uint16_t u16;
        std::uint8_t u8;
        std::int64_t i64;
        std::uint64_t u64;
    };
    // Fractions are cut towards zero. The 32-bit and 64-bit targets clamp to their range, so
    // negatives become 0 when unsigned. The 16-bit and 8-bit targets keep the low bits of the
    // clamped 32-bit value: 65537 gives 1, -3 gives 65533 or 253, and 10000000000 first becomes
    // 2147483647 and then 65535 or 255. The number buffer is a double, so 2^53 + 1 already arrives
    // as 2^53.
    const Case cases[] = {
        {u"3.9", 3, 3, 3, 3, 3, 3},
        {u"-3.9", -3, 0, 65533, 253, -3, 0},
        {u"65537", 65537, 65537, 1, 1, 65537, 65537},
        {u"258", 258, 258, 258, 2, 258, 258},
        {u"-1", -1, 0, 65535, 255, -1, 0},
        {u"10000000000", 2147483647, 4294967295u, 65535, 255, 10000000000, 10000000000u},
        {u"-10000000000", -2147483647 - 1, 0, 0, 0, -10000000000, 0},
        {u"9007199254740993", 2147483647, 4294967295u, 65535, 255, 9007199254740992, 9007199254740992u},
        {u"100000000000000000000", 2147483647, 4294967295u, 65535, 255,
         std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::uint64_t>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::utf16ToUtf8(c.number));
        TextParser parser;
        std::u16string n = c.number;
        // Each reader uses up one token, so the number is repeated once for each of the six types.
        parser.OpenTextString(n + u" " + n + u" " + n + u" " + n + u" " + n + u" " + n);
        std::int32_t i32;
        std::uint32_t u32;
        std::uint16_t u16;
        std::uint8_t u8;
        std::int64_t i64;
        std::uint64_t u64;
        parser.GET_INT_VALUE(i32);
        parser.GET_INT_VALUE(u32);
        parser.GET_INT_VALUE(u16);
        parser.GET_INT_VALUE(u8);
        parser.GET_INT_VALUE(i64);
        parser.GET_INT_VALUE(u64);
        EXPECT_EQ(i32, c.i32);
        EXPECT_EQ(u32, c.u32);
        EXPECT_EQ(u16, c.u16);
        EXPECT_EQ(u8, c.u8);
        EXPECT_EQ(i64, c.i64);
        EXPECT_EQ(u64, c.u64);
    }
}

TEST(TextParser, FloatAndVectorReaders) {
    TextParser parser;
    // The thirteen numbers are used up in order: one for each scalar, then three, four and four
    // for the vector types.
    parser.OpenTextString(u"0.1 0.1 1 2 3 4 5 6 7 -1 -2 -3 -4");
    double d;
    float f;
    platform::Vec3 v3;
    platform::Vec4 v4;
    platform::Quaternion q;
    parser.GET_FLOAT_VALUE(d);
    parser.GET_FLOAT_VALUE(f);
    parser.GET_VECTOR3_VALUE(v3);
    parser.GET_VECTOR4_VALUE(v4);
    parser.GET_QUATERNION_VALUE(q);
    EXPECT_EQ(d, 0.1);
    EXPECT_EQ(f, 0.1f);
    EXPECT_EQ(v3, (platform::Vec3{1, 2, 3}));
    EXPECT_EQ(v4, (platform::Vec4{4, 5, 6, 7}));
    EXPECT_EQ(q, (platform::Quaternion{-1, -2, -3, -4}));
}

TEST(TextParser, FloatReaderRoundsToTheNearestFloat) {
    // Just above the largest float still rounds down to it; half a float step above
    // (from 2^128 - 2^103 on) is an infinity.
    TextParser parser;
    parser.OpenTextString(u"340282350000000000000000000000000000000 -340282350000000000000000000000000000000 "
                          u"340282360000000000000000000000000000000 -340282360000000000000000000000000000000 "
                          u"16777217 0.1");
    // 16777217 is 2^24 + 1, halfway between two floats, and goes to the even one, 16777216.
    const float expected[] = {std::numeric_limits<float>::max(),
                              -std::numeric_limits<float>::max(),
                              std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(),
                              16777216.0f,
                              0.1f};
    for (float want : expected) {
        float f = 0;
        parser.GET_FLOAT_VALUE(f);
        EXPECT_EQ(f, want) << parser.GetNumberText();
    }
}

TEST(TextParser, OpeningATextKeepsTheLastResultAndBuffers) {
    TextParser parser;
    parser.OpenTextString(u"\"name\" 7");
    parser.GetToken();
    parser.GetToken();
    // Opening reads nothing yet: x would be a command, but the kind and both buffers still come
    // from the last token of the old text.
    parser.OpenTextString(u"x");
    EXPECT_EQ(parser.GetResult(), SCRIPT_TYPE_NUMBER);
    EXPECT_EQ(parser.GetNumberBuffer(), 7.0);
    EXPECT_EQ(parser.GetNumberText(), "7");
    EXPECT_EQ(parser.GetTextBuffer(), u"name");
}

TEST(TextParser, ReadersTakeTheBuffersWhateverTheToken) {
    TextParser parser;
    parser.OpenTextString(u"5 \"name\" 6 {");
    int i = 0;
    std::string s;
    parser.GET_INT_VALUE(i);
    EXPECT_EQ(i, 5);
    parser.GET_INT_VALUE(i); // a string: the number stays
    EXPECT_EQ(i, 5);
    parser.GET_STRING_VALUE(s); // a number: the text stays
    EXPECT_EQ(s, "name");
    // CHECK_SCRIPT compares with the text buffer, which still holds "name" although the number 6
    // was read after it. Upper and lower case differ.
    EXPECT_TRUE(parser.CHECK_SCRIPT(u"name"));
    EXPECT_FALSE(parser.CHECK_SCRIPT(u"Name"));
    parser.GET_INT_VALUE(i); // a brace
    EXPECT_EQ(i, 6);
    parser.GET_INT_VALUE(i); // the end
    parser.GET_STRING_VALUE(s);
    EXPECT_EQ(parser.GetResult(), SCRIPT_TYPE_EOF);
    EXPECT_EQ(i, 6);
    EXPECT_EQ(s, "name");

    // A new text keeps the old buffers, so a reader at its end repeats the last values.
    parser.CloseTextFile();
    parser.OpenTextString(u"  // nothing\n");
    // This is still the result from the end of the previous text; the new one has not been read.
    EXPECT_EQ(parser.GetResult(), SCRIPT_TYPE_EOF);
    parser.GET_INT_VALUE(i);
    parser.GET_STRING_VALUE(s);
    EXPECT_EQ(i, 6);
    EXPECT_EQ(s, "name");
}

TEST(TextParser, StringReaderGivesUtf8OrUtf16) {
    TextParser parser;
    parser.OpenTextString(u"\"검 武器 😀\" 1");
    std::string utf8;
    std::u16string utf16;
    parser.GET_STRING_VALUE(utf8);
    EXPECT_EQ(utf8, "\xEA\xB2\x80 \xE6\xAD\xA6\xE5\x99\xA8 \xF0\x9F\x98\x80");
    // The next token is the number 1, which leaves the text buffer alone, so this reader gets the
    // same string again, now as UTF-16.
    parser.GET_STRING_VALUE(utf16);
    EXPECT_EQ(utf16, u"검 武器 😀");
}

TEST(TextParser, SkipBlockSkipsNestedBracesOrRunsToTheEnd) {
    TextParser parser;
    // The depth goes to 1, 2, 1 and 0. The quoted brace is a string token and does not count; if
    // it did, the skip would stop one brace early and the reader would find 1 instead of 5.
    parser.OpenTextString(u"{ a { b \"}\" } 1 } 5");
    parser.SKIP_BLOCK();
    int i = 0;
    parser.GET_INT_VALUE(i);
    EXPECT_EQ(i, 5);

    // Two braces open and one closes, so the depth never gets back to 0 and the skip stops at the
    // end of the text without throwing.
    parser.OpenTextString(u"{ { 7 }");
    parser.SKIP_BLOCK();
    EXPECT_EQ(parser.GetResult(), SCRIPT_TYPE_EOF);
}

} // namespace
} // namespace hs
