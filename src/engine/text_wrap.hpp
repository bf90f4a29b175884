#pragma once
// Where a label's text breaks into lines: between words in scripts that space their words,
// between any two characters in Japanese and Chinese (but not inside a katakana word, and
// at the end of a clause when that leaves the line well filled), never before a closing
// mark nor after an opening one. Japanese lines keep their phrases whole where the box has
// the lines for it ("小さな|手押し車", not "手押|し車").

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hs::engine {

// Width of a piece of text in the caller's units (pixels for a font).
using TextMeasure = std::function<int(std::string_view)>;

// The text's lines when none may be wider than maxWidth, as far as the rules allow: a word
// or an unbreakable run wider than the line is cut between characters, keeping the marks
// rules where the line leaves room. Every '\n' ends a line; spaces at a break are dropped.
// Malformed UTF-8 bytes count as characters of their own. maxWidth <= 0: only '\n' breaks.
// maxLines is how many lines the box holds (0: unknown): Japanese phrases are kept whole
// when that costs no line over breaking anywhere, or only lines the box has spare.
std::vector<std::string> wrapTextLines(std::string_view text, int maxWidth, const TextMeasure& measure,
                                       int maxLines = 0);

// The same lines joined with '\n'.
std::string wrapText(std::string_view text, int maxWidth, const TextMeasure& measure, int maxLines = 0);

// As wrapTextLines, but each paragraph that needs several lines gets them as even as the
// rules allow: the narrowest width that still gives it that many lines, so that centred
// text does not end in a word or two (or a lone "る。") under a full line.
std::vector<std::string> wrapTextLinesBalanced(std::string_view text, int maxWidth,
                                               const TextMeasure& measure, int maxLines = 0);
std::string wrapTextBalanced(std::string_view text, int maxWidth, const TextMeasure& measure,
                             int maxLines = 0);

// How a font of one pixel size measures: a piece's width and the height of a line.
struct FontMetrics {
    TextMeasure measure;
    int lineHeight = 0;
};

// The pixel size at which wrapped text stays inside its box: `wanted` when its lines (at
// boxWidth, balanced when asked) are no taller together than boxHeight, otherwise the largest
// size from wanted down to `smallest` at which they are (`smallest` when none is). A word
// wider than the box is cut between characters, so the width always fits.
int fitWrappedTextSize(std::string_view text, int wanted, int smallest, int boxWidth, int boxHeight,
                       bool balanced, const std::function<FontMetrics(int pixelSize)>& metricsAt);

// Characters that may not start a line (closing brackets, stops and commas, small kana,
// the prolonged sound mark) and that may not end one (opening brackets).
bool isLineStartForbidden(char32_t c);
bool isLineEndForbidden(char32_t c);
// Japanese and Chinese characters, which break between any two of them.
bool breaksAnywhere(char32_t c);

} // namespace hs::engine
