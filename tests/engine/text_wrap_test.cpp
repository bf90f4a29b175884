#include "engine/text_wrap.hpp"
#include "platform/utf.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace hs::engine {
namespace {

// One unit per character, whatever its bytes, so widths read as character counts.
int charCount(std::string_view s) {
    int n = 0;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t len = platform::utf8SequenceLength(s, i);
        i += len == 0 ? 1 : len;
        ++n;
    }
    return n;
}

std::vector<std::string> wrap(std::string_view text, int width) {
    return wrapTextLines(text, width, charCount);
}

struct WrapCase {
    const char* what;
    const char* text;
    int width;
    std::vector<std::string> lines;
};

class WrapTable : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapTable, BreaksWhereTheRulesAllow) {
    const WrapCase& c = GetParam();
    EXPECT_EQ(wrap(c.text, c.width), c.lines) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrapTable,
    ::testing::Values(
        WrapCase{"latin breaks between words and drops the space",
                 "the hero walks on",
                 10,
                 {"the hero", "walks on"}},
        WrapCase{"latin word exactly filling the line", "abcde fghij", 5, {"abcde", "fghij"}},
        WrapCase{"latin word wider than the line is cut", "abcdefgh ij", 5, {"abcde", "fgh", "ij"}},
        WrapCase{"latin text that fits is left alone", "Day 1", 40, {"Day 1"}},
        WrapCase{"explicit line feeds always break", "ab\ncd", 40, {"ab", "cd"}},
        WrapCase{"korean keeps its words whole", "오늘도 보물을 찾자", 6, {"오늘도", "보물을 찾자"}},
        WrapCase{"japanese breaks between any two characters",
                 "あいうえおかきくけこ",
                 4,
                 {"あいうえ", "おかきく", "けこ"}},
        WrapCase{"a final stop never stands alone", "あいうえ。", 4, {"あいう", "え。"}},
        WrapCase{
            "a comma goes down with the character before it", "あいう、えお", 3, {"あい", "う、", "えお"}},
        WrapCase{"two closing marks stay with their text", "あい「うえ」。", 6, {"あい「う", "え」。"}},
        WrapCase{"exclamation and question marks", "すごい！ほんと？", 3, {"すご", "い！ほ", "んと？"}},
        WrapCase{"an opening bracket never ends a line", "あいう「えお」", 4, {"あいう", "「えお」"}},
        WrapCase{"small kana do not start a line", "ちょっとまって", 3, {"ちょっ", "とまっ", "て"}},
        WrapCase{"nor does the long mark", "スーパー", 2, {"スー", "パー"}},
        WrapCase{"chinese full-width comma and stop",
                 "寶箱飛來了，快撿起來。",
                 5,
                 {"寶箱飛來", "了，快撿起", "來。"}},
        WrapCase{"latin word inside japanese stays whole", "ボスはGold好き", 5, {"ボスは", "Gold好", "き"}},
        WrapCase{"a katakana word stays whole",
                 "データをクラウドにセーブ",
                 6,
                 {"データを", "クラウドに", "セーブ"}},
        WrapCase{"a clause's end wins over a cut mid-word when the line stays well filled",
                 "すべて消え、最初からやり直し",
                 8,
                 {"すべて消え、", "最初からやり直し"}},
        WrapCase{"the same in chinese", "寶箱飛來了，快撿起來吧", 7, {"寶箱飛來了，", "快撿起來吧"}},
        WrapCase{
            "a run of closing marks wider than the line is still cut", "」」」」", 2, {"」」", "」」"}}));

// Balanced lines keep the line count of the plain wrap and share the text out evenly.
TEST(WrapText, BalancedLinesShareTheTextEvenly) {
    const struct {
        const char* text;
        int width;
        std::vector<std::string> greedy, balanced;
    } cases[] = {
        {"このへん、お宝のにおいがする。",
         14,
         {"このへん、お宝のにおいがす", "る。"},
         {"このへん、", "お宝のにおいがする。"}},
        {"the hero walks on", 14, {"the hero walks", "on"}, {"the hero", "walks on"}},
        {"one line", 14, {"one line"}, {"one line"}},
        // Even lines would cut a word ("最|初"); ending the first line at the comma does not.
        {"すべての進行状況が消え、最初からやり直しになります。",
         16,
         {"すべての進行状況が消え、", "最初からやり直しになります。"},
         {"すべての進行状況が消え、", "最初からやり直しになります。"}},
        // A comma that would cost a line is passed over.
        {"あいうえおかきくけ、こさしすせそたちつてとなにぬ",
         12,
         {"あいうえおかきくけ、こさ", "しすせそたちつてとなにぬ"},
         {"あいうえおかきくけ、こさ", "しすせそたちつてとなにぬ"}},
        {"ab cd\nあいうえおかきくけこ",
         8,
         {"ab cd", "あいうえおかきく", "けこ"},
         {"ab cd", "あいうえお", "かきくけこ"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wrap(c.text, c.width), c.greedy) << c.text;
        EXPECT_EQ(wrapTextLinesBalanced(c.text, c.width, charCount), c.balanced) << c.text;
    }
    EXPECT_EQ(wrapTextBalanced("the hero walks on", 14, charCount), "the hero\nwalks on");
}

// Japanese lines end between phrases (after the hiragana that close one, before the kanji
// or katakana that open the next) when the box has the lines; without them, breaking
// anywhere keeps the text in the lines it needs.
TEST(WrapText, JapanesePhrasesStayWholeWhereTheBoxHasTheLines) {
    const char* cart = "ギシギシ鳴る小さな手押し車。遅いけれど、宝箱をちゃんと市場まで運んでくれる。";
    const char* story = "道で出会うモンスターは、剣をふるうたびに宝箱を落としました。";
    const struct {
        const char* text;
        int width, maxLines;
        std::vector<std::string> lines;
    } cases[] = {
        {cart,
         9,
         0,
         {"ギシギシ鳴る小さ", "な手押し車。遅い", "けれど、宝箱を", "ちゃんと市場まで", "運んでくれる。"}},
        {cart,
         10,
         0,
         {"ギシギシ鳴る小さな手", "押し車。遅いけれど、", "宝箱をちゃんと市場ま", "で運んでくれる。"}},
        {cart,
         10,
         6,
         {"ギシギシ鳴る小さな", "手押し車。", "遅いけれど、", "宝箱をちゃんと", "市場まで運んでくれ",
          "る。"}},
        {cart,
         16,
         0,
         {"ギシギシ鳴る小さな手押し車。", "遅いけれど、宝箱をちゃんと", "市場まで運んでくれる。"}},
        {story, 16, 0, {"道で出会うモンスターは、剣をふ", "るうたびに宝箱を落としました。"}},
        {story, 16, 4, {"道で出会うモンスターは、", "剣をふるうたびに宝箱を", "落としました。"}},
        {story, 16, 2, {"道で出会うモンスターは、剣をふ", "るうたびに宝箱を落としました。"}},
        // The honorific stays with its word; one kana between kanji is a word's ending.
        {"あいうえおお宝箱", 6, 0, {"あいうえお", "お宝箱"}},
        {"ちいさな手押し車", 5, 0, {"ちいさな", "手押し車"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wrapTextLinesBalanced(c.text, c.width, charCount, c.maxLines), c.lines)
            << c.text << " at " << c.width << ", " << c.maxLines << " lines";
    // Chinese and Korean are left as they were.
    EXPECT_EQ(wrap("寶箱飛來了，快撿起來吧", 7), (std::vector<std::string>{"寶箱飛來了，", "快撿起來吧"}));
}

TEST(WrapText, NoLineStartsWithAClosingMarkOrEndsWithAnOpeningOne) {
    const std::string text = "「宝箱だ！」と勇者は言った。「まだまだ、いける？」そして、また歩き出した。";
    for (int width = 3; width <= 12; ++width) {
        const std::vector<std::string> lines = wrap(text, width);
        std::string joined;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            joined += lines[i];
            EXPECT_LE(charCount(lines[i]), width) << "width " << width << " line " << i;
            const std::u16string u = platform::utf8ToUtf16(lines[i]);
            ASSERT_FALSE(u.empty());
            if (i > 0) {
                EXPECT_FALSE(isLineStartForbidden(u.front())) << "width " << width << ": " << lines[i];
            }
            if (i + 1 < lines.size()) {
                EXPECT_FALSE(isLineEndForbidden(u.back())) << "width " << width << ": " << lines[i];
            }
        }
        EXPECT_EQ(joined, text) << "width " << width;
    }
}

TEST(WrapText, JoinsLinesAndKeepsMalformedBytes) {
    EXPECT_EQ(wrapText("ab cd", 2, charCount), "ab\ncd");
    EXPECT_EQ(wrapText("a\xFF"
                       "b",
                       2, charCount),
              "a\xFF\nb");
    EXPECT_EQ(wrapText("", 5, charCount), "");
    EXPECT_EQ(wrapText("ab cd", 0, charCount), "ab cd");
}

} // namespace
} // namespace hs::engine

namespace hs::engine {
namespace {

// A font whose every character is half its size wide and whose lines are 1.25 sizes tall.
FontMetrics halfEmFont(int size) {
    FontMetrics m;
    m.lineHeight = size + size / 4;
    m.measure = [size](std::string_view s) { return charCount(s) * size / 2; };
    return m;
}

// Wrapped text keeps its size while its lines fit the box's height, and otherwise gets the
// largest size whose lines do: the larger text sizes never spill out of a box.
TEST(TextFit, WrappedTextShrinksOnlyAsFarAsItsBoxNeeds) {
    struct Case {
        const char* what;
        const char* text;
        int wanted, boxWidth, boxHeight;
        int expected; // -1: any size that fits and is the largest that does
    };
    const Case cases[] = {
        {"fits as it is", "a short line", 20, 400, 30, 20},
        {"three lines at 150 %, two fit", "aaaa bbbb cccc dddd eeee ffff", 30, 200, 80, -1},
        {"a Japanese sentence at 150 %",
         "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x88\xE3\x81\x8A\xE3\x81\x8B"
         "\xE3\x81\x8D\xE3\x81\x8F\xE3\x81\x91\xE3\x81\x93",
         60, 200, 100, -1},
        {"a box too small for any size", "aaaa bbbb cccc dddd", 40, 100, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int size = fitWrappedTextSize(c.text, c.wanted, 3, c.boxWidth, c.boxHeight, false, halfEmFont);
        if (c.expected >= 0) {
            EXPECT_EQ(size, c.expected);
            continue;
        }
        const auto height = [&](int s) {
            const FontMetrics m = halfEmFont(s);
            return static_cast<int>(wrapTextLines(c.text, c.boxWidth, m.measure).size()) * m.lineHeight;
        };
        EXPECT_LT(size, c.wanted);
        EXPECT_LE(height(size), c.boxHeight);
        for (const std::string& line : wrapTextLines(c.text, c.boxWidth, halfEmFont(size).measure))
            EXPECT_LE(halfEmFont(size).measure(line), c.boxWidth) << line;
        EXPECT_GT(height(size + 1), c.boxHeight) << "a larger size would have fitted";
    }
}

} // namespace
} // namespace hs::engine
