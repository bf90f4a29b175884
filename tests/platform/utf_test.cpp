/*
 * Checks conversion between UTF-8 and UTF-16 and the function that measures one UTF-8 sequence.
 * Well-formed text must survive both directions, while broken input turns into U+FFFD instead of
 * failing. The tables sit on the edges of the encoding rules, where a wrong comparison would show.
 */
#include "platform/utf.hpp"

#include <gtest/gtest.h>

namespace hs::platform {
namespace {

TEST(Utf, WellFormedTextRoundTrips) {
    const struct {
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"", u""},
        {"abc", u"abc"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)}, // NUL is kept
        {"\xC3\xA9", u"\u00E9"},                              // 2 bytes
        {"\xEA\xB0\x80\xED\x9E\xA3", u"\uAC00\uD7A3"},        // first and last Hangul syllable
        {"\xE2\x82\xAC", u"\u20AC"},                          // 3 bytes
        {"\xEF\xBF\xBF", u"\uFFFF"},
        {"\xF0\x9D\x84\x9E", u"\xD834\xDD1E"},   // 4 bytes: a surrogate pair
        {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},   // U+10FFFF
        {"\xF0\x90\x80\x80z", u"\xD800\xDC00z"}, // U+10000
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16);
        EXPECT_EQ(utf16ToUtf8(c.utf16), c.utf8);
    }
}

// A cut-off but valid beginning, such as E2 82, counts as one bad part. In E0 80 AF the 80 is not
// allowed after E0, so the lead and both strays are replaced one by one. The byte that breaks a
// sequence is not swallowed: the z stays, and after C3 C3 A9 the second C3 still forms a letter.
TEST(Utf, MalformedUtf8BecomesOneReplacementPerBadPart) {
    const struct {
        const char* name;
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"stray continuation", "a\x80z", u"a\uFFFDz"},
        {"invalid byte", "\xFF", u"\uFFFD"},
        {"truncated at end", "\xE2\x82", u"\uFFFD"},
        {"truncated 4-byte at end", "ok\xF0\x9F\x98", u"ok\uFFFD"},
        {"truncated before ASCII", "\xE2\x82z", u"\uFFFDz"},
        {"lead then lead", "\xC3\xC3\xA9", u"\uFFFD\u00E9"},
        {"overlong 2-byte", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong 3-byte", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"F5 lead", "\xF5\x80", u"\uFFFD\uFFFD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16);
    }
}

// The boundaries of every rule: the last byte value just inside each range and the first
// just outside it, at the start of the text and after other text.
TEST(Utf, SequenceLengthAcceptsOnlyWellFormedUtf8) {
    const struct {
        const char* name;
        std::string text;
        // A byte offset into the text, not a character count. It may lie at or beyond the end,
        // where the answer must be 0 without reading.
        std::size_t at;
        // 0 means that no well-formed sequence starts at the offset. Overlong forms fail on the
        // second byte: E0 9F BF would be U+07FF, which fits in two bytes, while E0 A0 80 is
        // U+0800. In the same way ED 9F BF is U+D7FF, the last value before the surrogates, and ED
        // A0 80 would be the first of them.
        std::size_t length;
    } cases[] = {
        {"ASCII", "a", 0, 1},
        {"NUL", std::string("\0", 1), 0, 1},
        {"DEL", "\x7F", 0, 1},
        {"lowest 2-byte", "\xC2\x80", 0, 2},
        {"highest 2-byte", "\xDF\xBF", 0, 2},
        {"lowest 3-byte", "\xE0\xA0\x80", 0, 3},
        {"last before surrogates", "\xED\x9F\xBF", 0, 3},
        {"first after surrogates", "\xEE\x80\x80", 0, 3},
        {"U+FFFF", "\xEF\xBF\xBF", 0, 3},
        {"U+10000", "\xF0\x90\x80\x80", 0, 4},
        {"U+10FFFF", "\xF4\x8F\xBF\xBF", 0, 4},
        {"after text", "ab\xE2\x82\xAC", 2, 3},
        {"only the sequence at i", "\xC3\xA9\xFF", 0, 2},
        {"stray continuation", "\x80", 0, 0},
        {"continuation inside a sequence", "\xE2\x82\xAC", 1, 0},
        {"overlong C0", "\xC0\xAF", 0, 0},
        {"overlong C1", "\xC1\xBF", 0, 0},
        {"overlong 3-byte", "\xE0\x9F\xBF", 0, 0},
        {"overlong 4-byte", "\xF0\x8F\xBF\xBF", 0, 0},
        {"first surrogate", "\xED\xA0\x80", 0, 0},
        {"last surrogate", "\xED\xBF\xBF", 0, 0},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0, 0},
        {"F5 lead", "\xF5\x80\x80\x80", 0, 0},
        {"FF", "\xFF", 0, 0},
        {"2-byte cut short", "\xC3", 0, 0},
        {"3-byte cut short", "\xE2\x82", 0, 0},
        {"4-byte cut short", "\xF0\x9F\x98", 0, 0},
        {"ASCII in place of a continuation", "\xE2\x82z", 0, 0},
        {"lead in place of a continuation", "\xF0\x9F\x98\xC3", 0, 0},
        {"at the end", "ab", 2, 0},
        {"past the end", "ab", 7, 0},
        {"empty", "", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8SequenceLength(c.text, c.at), c.length);
    }
}

TEST(Utf, UnpairedSurrogatesEncodeAsReplacement) {
    EXPECT_EQ(utf16ToUtf8(u"\xD800z"), "\xEF\xBF\xBDz");
    // A low surrogate before a high one makes no pair, so each is replaced by itself.
    EXPECT_EQ(utf16ToUtf8(u"\xDC00\xD800"), "\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(utf16ToUtf8(u"a\xD834"), "a\xEF\xBF\xBD");
}

} // namespace
} // namespace hs::platform
