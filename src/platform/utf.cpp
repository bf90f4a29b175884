#include "platform/utf.hpp"

namespace hs::platform {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// What the bytes at s[i] hold: a well-formed sequence of `length` bytes or, when not valid,
// the maximal ill-formed subpart (the longest start of a sequence that could still have
// become well-formed, at least one byte), which a decoder replaces as one character.
struct Utf8Scan {
    std::size_t length;
    bool valid;
};

Utf8Scan scanUtf8(std::string_view s, std::size_t i) {
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = at(i);
    if (lead < 0x80)
        return {1, true};
    std::size_t n = 0;
    // The second byte's range is what excludes overlong forms, surrogates and values past
    // U+10FFFF; later bytes are plain continuations.
    unsigned char lo = 0x80, hi = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        if (lead == 0xE0)
            lo = 0xA0; // overlong
        else if (lead == 0xED)
            hi = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        if (lead == 0xF0)
            lo = 0x90; // overlong
        else if (lead == 0xF4)
            hi = 0x8F; // beyond U+10FFFF
    } else {
        return {1, false};
    }
    for (std::size_t k = 1; k < n; ++k) {
        const std::size_t j = i + k;
        const bool fits = j < s.size() && (k == 1 ? at(j) >= lo && at(j) <= hi : (at(j) & 0xC0) == 0x80);
        if (!fits)
            return {k, false};
    }
    return {n, true};
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

std::size_t utf8SequenceLength(std::string_view s, std::size_t i) {
    if (i >= s.size())
        return 0;
    const Utf8Scan scan = scanUtf8(s, i);
    return scan.valid ? scan.length : 0;
}

// Each maximal ill-formed subsequence becomes one U+FFFD (the Unicode "maximal subpart"
// practice, which is what managed runtimes' decoders do), so a stray byte costs one
// character and never swallows the valid text after it.
std::u16string utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out += static_cast<char16_t>(lead);
            ++i;
            continue;
        }
        const Utf8Scan scan = scanUtf8(utf8, i);
        if (!scan.valid) {
            out += kReplacement;
            i += scan.length;
            continue;
        }
        auto cp = static_cast<char32_t>(lead & (0x7F >> scan.length));
        for (std::size_t k = 1; k < scan.length; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += scan.length;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size() * 3);
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t u = utf16[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            const char32_t cp =
                0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            appendUtf8(out, cp);
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

} // namespace hs::platform
