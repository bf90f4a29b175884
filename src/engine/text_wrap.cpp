#include "engine/text_wrap.hpp"

#include "platform/utf.hpp"

#include <algorithm>
#include <cstddef>

namespace hs::engine {

namespace {

struct Char {
    std::size_t begin = 0;
    std::size_t end = 0;
    char32_t code = 0;
};

char32_t decodeAt(std::string_view s, std::size_t i, std::size_t length) {
    const auto b = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(s[i + k])); };
    switch (length) {
    case 1:
        return b(0);
    case 2:
        return ((b(0) & 0x1Fu) << 6) | (b(1) & 0x3Fu);
    case 3:
        return ((b(0) & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
    default:
        return ((b(0) & 0x07u) << 18) | ((b(1) & 0x3Fu) << 12) | ((b(2) & 0x3Fu) << 6) | (b(3) & 0x3Fu);
    }
}

std::vector<Char> decode(std::string_view s) {
    std::vector<Char> out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = platform::utf8SequenceLength(s, i);
        if (n == 0) {
            out.push_back({i, i + 1, U'\uFFFD'});
            ++i;
            continue;
        }
        out.push_back({i, i + n, decodeAt(s, i, n)});
        i += n;
    }
    return out;
}

bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u3000';
}

constexpr std::u32string_view kNoStart = U")]},.!?:;%"
                                         U"\u2019\u201D\u2026\u2025\u30FB\u30FC\u3001\u3002\u3005\u300D"
                                         U"\u300F\u3011\u3015\u3009\u300B\u3017\u3019\u301F\u309B\u309C"
                                         U"\u309D\u309E\u30FD\u30FE\u3041\u3043\u3045\u3047\u3049\u3063"
                                         U"\u3083\u3085\u3087\u308E\u3095\u3096\u30A1\u30A3\u30A5\u30A7"
                                         U"\u30A9\u30C3\u30E3\u30E5\u30E7\u30EE\u30F5\u30F6\uFF01\uFF09"
                                         U"\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F\uFF3D\uFF5D\uFF5E\uFF61\uFF63"
                                         U"\uFF64\u00B7";
constexpr std::u32string_view kNoEnd = U"([{\u2018\u201C\u300C\u300E\u3010\u3014\u3008\u300A\u3016"
                                       U"\u3018\u301D\uFF08\uFF3B\uFF5B\uFF62";

// Katakana letters and the long mark: a loanword written in them reads as one word, so a
// line does not break inside it ("クラウ|ド").
bool isKatakanaLetter(char32_t c) {
    return (c >= 0x30A1 && c <= 0x30FA) || c == 0x30FC;
}

// Marks that close a clause; a Japanese or Chinese line that ends on one reads better than
// one cut mid-word.
bool endsClause(char32_t c) {
    return isSpace(c) || c == U'\u3001' || c == U'\u3002' || c == U'\uFF01' || c == U'\uFF1F' ||
           c == U'\uFF0C' || c == U'\uFF1B' || c == U'\uFF1A' || c == U'\u300D' || c == U'\u300F' ||
           c == U'\uFF09';
}

// Whether a paragraph has any of the marks endsClause looks for past the spaces: only then
// can ending lines at clauses change them.
bool hasClauseMark(std::string_view text) {
    constexpr std::string_view kMarks[] = {"\u3001", "\u3002", "\uFF01", "\uFF1F", "\uFF0C", "\uFF1B",
                                           "\uFF1A", "\u300D", "\u300F", "\uFF09", "\u3000"};
    for (std::string_view m : kMarks)
        if (text.find(m) != std::string_view::npos)
            return true;
    return false;
}

} // namespace

bool isLineStartForbidden(char32_t c) {
    return kNoStart.find(c) != std::u32string_view::npos;
}

bool isLineEndForbidden(char32_t c) {
    return kNoEnd.find(c) != std::u32string_view::npos;
}

bool breaksAnywhere(char32_t c) {
    // Korean spaces its words and breaks between them, so Hangul is not in these ranges.
    return (c >= 0x2E80 && c <= 0x303F) || // radicals, CJK marks and brackets
           (c >= 0x3040 && c <= 0x30FF) || // kana
           (c >= 0x3100 && c <= 0x312F) || // bopomofo
           (c >= 0x31F0 && c <= 0x31FF) || // small kana extensions
           (c >= 0x3400 && c <= 0x4DBF) || // ideographs, extension A
           (c >= 0x4E00 && c <= 0x9FFF) || // ideographs
           (c >= 0xF900 && c <= 0xFAFF) || // compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF) || // full- and half-width forms
           (c >= 0x20000 && c <= 0x3FFFF); // ideographs of the supplementary planes
}

namespace {

bool isHiragana(char32_t c) {
    return c >= 0x3041 && c <= 0x309F;
}

bool isIdeograph(char32_t c) {
    return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0x20000 && c <= 0x3FFFF) || c == 0x3005;
}

// Japanese writes no spaces, but a phrase mostly starts where a kanji or katakana word
// follows the hiragana that end the one before ("小さな|手押し車", "宝箱を|市場まで"), so
// those places read as the language's word breaks. The honorific お/ご goes with its word.
bool startsJapanesePhrase(const std::vector<Char>& chars, std::size_t i) {
    const char32_t prev = chars[i - 1].code, cur = chars[i].code;
    if (endsClause(prev))
        return true;
    if ((cur == U'\u304A' || cur == U'\u3054') && i + 1 < chars.size() && isIdeograph(chars[i + 1].code) &&
        isHiragana(prev))
        return true;
    if (isHiragana(cur) && (prev == U'\u304A' || prev == U'\u3054') && i >= 2 &&
        !isHiragana(chars[i - 2].code))
        return false;
    const bool word = isIdeograph(cur) || isKatakanaLetter(cur);
    if (word && isHiragana(prev) && prev != U'\u304A' && prev != U'\u3054') {
        // One hiragana between kanji is mostly the ending of a word ("手押し車"), unless
        // it is a particle ("宝箱を落とす").
        constexpr std::u32string_view kParticles = U"をはがにへでともの";
        const bool single = isIdeograph(cur) && (i < 2 || !isHiragana(chars[i - 2].code));
        return !single || kParticles.find(prev) != std::u32string_view::npos;
    }
    if (word && (prev == U'\u304A' || prev == U'\u3054'))
        return false;
    return isIdeograph(cur) && isKatakanaLetter(prev);
}

// Lines of one paragraph (no '\n' in it).
// With preferClauses, a cut in the middle of a Japanese or Chinese clause moves back to the
// clause's end when that still leaves the line at least 70 % full.
// Returns how many lines of Japanese text end inside a phrase.
// With preferPhrases, Japanese lines end between phrases where that leaves them at least
// half full.
int wrapParagraph(std::string_view text, int maxWidth, const TextMeasure& measure,
                  std::vector<std::string>& lines, bool preferClauses, bool preferPhrases) {
    const std::vector<Char> chars = decode(text);
    const std::size_t n = chars.size();
    const auto canBreakBefore = [&](std::size_t i) {
        const char32_t prev = chars[i - 1].code, cur = chars[i].code;
        if (isSpace(cur))
            return false;
        if (isSpace(prev))
            return true;
        if (isLineStartForbidden(cur) || isLineEndForbidden(prev))
            return false;
        if (isKatakanaLetter(prev) && isKatakanaLetter(cur))
            return false;
        return breaksAnywhere(prev) || breaksAnywhere(cur);
    };
    // The line chars[s, e) without its trailing spaces.
    const auto piece = [&](std::size_t s, std::size_t e) {
        while (e > s && isSpace(chars[e - 1].code))
            --e;
        if (e == s)
            return std::string_view{};
        return text.substr(chars[s].begin, chars[e - 1].end - chars[s].begin);
    };
    const auto fits = [&](std::size_t s, std::size_t e) { return measure(piece(s, e)) <= maxWidth; };
    std::vector<std::size_t> breaks;
    for (std::size_t b = 1; b < n; ++b)
        if (canBreakBefore(b))
            breaks.push_back(b);
    // In Japanese text, the breaks between phrases come first; a cut inside one is only
    // taken when the phrases would leave the line less than half full.
    std::vector<std::size_t> phraseBreaks;
    if (preferPhrases)
        for (std::size_t b : breaks)
            if (startsJapanesePhrase(chars, b) && isSpace(chars[b - 1].code) == false)
                phraseBreaks.push_back(b);

    int insidePhrase = 0;
    std::size_t s = 0;
    while (true) {
        if (maxWidth <= 0 || s >= n || fits(s, n)) {
            lines.emplace_back(piece(s, n));
            return insidePhrase;
        }
        // The furthest break that fits, found by halving: a longer line is never narrower.
        std::size_t cut = 0;
        auto lo = std::upper_bound(breaks.begin(), breaks.end(), s), hi = breaks.end();
        while (lo < hi) {
            const auto mid = lo + (hi - lo) / 2;
            if (fits(s, *mid)) {
                cut = *mid;
                lo = mid + 1;
            } else {
                hi = mid;
            }
        }
        if (!phraseBreaks.empty() && cut != 0 &&
            !std::binary_search(phraseBreaks.begin(), phraseBreaks.end(), cut)) {
            auto p = std::lower_bound(phraseBreaks.begin(), phraseBreaks.end(), cut);
            if (p != phraseBreaks.begin() && *(p - 1) > s &&
                static_cast<long>(measure(piece(s, *(p - 1)))) * 2 >= static_cast<long>(maxWidth))
                cut = *(p - 1);
        }
        if (preferClauses && cut != 0 && !endsClause(chars[cut - 1].code) &&
            breaksAnywhere(chars[cut - 1].code) && breaksAnywhere(chars[cut].code)) {
            auto b = std::lower_bound(breaks.begin(), breaks.end(), cut);
            while (b != breaks.begin() && *(b - 1) > s && !endsClause(chars[*(b - 1) - 1].code))
                --b;
            if (b != breaks.begin() && *(b - 1) > s &&
                static_cast<long>(measure(piece(s, *(b - 1)))) * 10 >= static_cast<long>(maxWidth) * 7)
                cut = *(b - 1);
        }
        if (cut == 0) {
            // Nothing breakable fits: cut between characters, at least one per line.
            // Step back to keep the marks rule; a run made only of marks fills the line.
            std::size_t full = s + 1;
            while (full < n && fits(s, full + 1))
                ++full;
            const auto badCut = [&](std::size_t e) {
                return isLineStartForbidden(chars[e].code) || isLineEndForbidden(chars[e - 1].code);
            };
            std::size_t e = full;
            while (e > s + 1 && badCut(e))
                --e;
            cut = badCut(e) ? full : e;
        }
        if (!phraseBreaks.empty() && !std::binary_search(phraseBreaks.begin(), phraseBreaks.end(), cut) &&
            !isSpace(chars[cut].code) && !isSpace(chars[cut - 1].code))
            ++insidePhrase;
        lines.emplace_back(piece(s, cut));
        s = cut;
        while (s < n && isSpace(chars[s].code))
            ++s;
        if (s >= n)
            return insidePhrase;
    }
}

// Lines of a paragraph with Japanese phrases kept whole, where that costs no more lines
// over breaking anywhere than the spare lines allow (taking them); else the plain lines.
// Returns whether phrases were kept.
bool preferPhrasesFor(std::string_view paragraph, int maxWidth, const TextMeasure& measure,
                      std::vector<std::string>& lines, int& spareLines) {
    wrapParagraph(paragraph, maxWidth, measure, lines, false, false);
    const std::vector<Char> chars = decode(paragraph);
    if (lines.size() < 2 ||
        std::none_of(chars.begin(), chars.end(), [](const Char& c) { return isHiragana(c.code); }))
        return false;
    std::vector<std::string> phrases;
    wrapParagraph(paragraph, maxWidth, measure, phrases, false, true);
    const int extra = static_cast<int>(phrases.size()) - static_cast<int>(lines.size());
    if (extra > spareLines)
        return false;
    spareLines -= std::max(extra, 0);
    lines = std::move(phrases);
    return true;
}

// The lines a box of maxLines has beyond what the text needs when broken anywhere.
int spareLinesFor(std::string_view text, int maxWidth, const TextMeasure& measure, int maxLines) {
    if (maxLines <= 0)
        return 0;
    int used = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t nl = text.find('\n', start);
        std::vector<std::string> plain;
        wrapParagraph(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start),
                      maxWidth, measure, plain, false, false);
        used += static_cast<int>(plain.size());
        if (nl == std::string_view::npos)
            return std::max(maxLines - used, 0);
        start = nl + 1;
    }
}

} // namespace

std::vector<std::string> wrapTextLines(std::string_view text, int maxWidth, const TextMeasure& measure,
                                       int maxLines) {
    int spare = spareLinesFor(text, maxWidth, measure, maxLines);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t nl = text.find('\n', start);
        const std::string_view paragraph =
            text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        std::vector<std::string> plain, clauses;
        const bool phrases = preferPhrasesFor(paragraph, maxWidth, measure, plain, spare);
        if (plain.size() > 1 && hasClauseMark(paragraph))
            wrapParagraph(paragraph, maxWidth, measure, clauses, true, phrases);
        // Clause ends are only worth it while they cost no extra line.
        const auto& chosen = !clauses.empty() && clauses.size() <= plain.size() ? clauses : plain;
        lines.insert(lines.end(), chosen.begin(), chosen.end());
        if (nl == std::string_view::npos)
            return lines;
        start = nl + 1;
    }
}

namespace {
std::string joinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += '\n';
        out += lines[i];
    }
    return out;
}
} // namespace

std::string wrapText(std::string_view text, int maxWidth, const TextMeasure& measure, int maxLines) {
    return joinLines(wrapTextLines(text, maxWidth, measure, maxLines));
}

std::vector<std::string> wrapTextLinesBalanced(std::string_view text, int maxWidth,
                                               const TextMeasure& measure, int maxLines) {
    int spare = spareLinesFor(text, maxWidth, measure, maxLines);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t nl = text.find('\n', start);
        const std::string_view paragraph =
            text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        std::vector<std::string> best;
        const bool phrases = preferPhrasesFor(paragraph, maxWidth, measure, best, spare);
        // Narrower lines may not cut more Japanese phrases than the full width does.
        std::vector<std::string> ignored;
        const int cuts = phrases ? wrapParagraph(paragraph, maxWidth, measure, ignored, false, true) : 0;
        if (best.size() > 1) {
            // The line count only grows as the width shrinks, so the narrowest width that
            // keeps it is found by halving.
            // No line of n can be narrower than the whole paragraph's width over n.
            const int whole = measure(paragraph);
            int lo = std::clamp(whole / static_cast<int>(best.size()), 1, maxWidth), hi = maxWidth;
            while (lo < hi) {
                const int mid = lo + (hi - lo) / 2;
                std::vector<std::string> tried;
                const int triedCuts = wrapParagraph(paragraph, mid, measure, tried, false, phrases);
                if (tried.size() <= best.size() && triedCuts <= cuts)
                    hi = mid;
                else
                    lo = mid + 1;
            }
            const int narrowest = hi;
            if (narrowest < maxWidth) {
                std::vector<std::string> narrow;
                const int narrowCuts = wrapParagraph(paragraph, narrowest, measure, narrow, false, phrases);
                if (narrow.size() == best.size() && narrowCuts <= cuts)
                    best = std::move(narrow);
            }
            // Then the narrowest width from there on at which a line ends at a clause
            // instead of mid-word without costing a line; without one they stay as they are.
            const bool clauses = hasClauseMark(paragraph);
            lo = narrowest;
            hi = clauses ? maxWidth : narrowest;
            std::vector<std::string> tried;
            while (lo < hi) {
                const int mid = lo + (hi - lo) / 2;
                tried.clear();
                const int triedCuts = wrapParagraph(paragraph, mid, measure, tried, true, phrases);
                if (tried.size() <= best.size() && triedCuts <= cuts)
                    hi = mid;
                else
                    lo = mid + 1;
            }
            if (clauses) {
                tried.clear();
                const int triedCuts = wrapParagraph(paragraph, hi, measure, tried, true, phrases);
                std::vector<std::string> plainThere;
                wrapParagraph(paragraph, hi, measure, plainThere, false, phrases);
                if (tried.size() == best.size() && triedCuts <= cuts && tried != plainThere)
                    best = std::move(tried);
            }
        }
        lines.insert(lines.end(), best.begin(), best.end());
        if (nl == std::string_view::npos)
            return lines;
        start = nl + 1;
    }
}

std::string wrapTextBalanced(std::string_view text, int maxWidth, const TextMeasure& measure, int maxLines) {
    return joinLines(wrapTextLinesBalanced(text, maxWidth, measure, maxLines));
}

int fitWrappedTextSize(std::string_view text, int wanted, int smallest, int boxWidth, int boxHeight,
                       bool balanced, const std::function<FontMetrics(int pixelSize)>& metricsAt) {
    smallest = std::max(1, smallest);
    if (wanted <= smallest)
        return wanted;
    const auto fits = [&](int size) {
        const FontMetrics m = metricsAt(size);
        const std::size_t lines = balanced ? wrapTextLinesBalanced(text, boxWidth, m.measure).size()
                                           : wrapTextLines(text, boxWidth, m.measure).size();
        return static_cast<long long>(lines) * m.lineHeight <= boxHeight;
    };
    if (fits(wanted))
        return wanted;
    // Fewer, shorter lines as the size falls: the largest size that fits, by halving.
    int lo = smallest, hi = wanted - 1;
    int best = smallest;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        if (fits(mid)) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

} // namespace hs::engine
