#pragma once
// Finds a font face that covers a game language through fontconfig, so Hangul, Kana and
// Traditional Chinese glyphs render. A .ttc collection holds one face per language; the
// face index fontconfig reports is the one to open.

#include <optional>
#include <string>
#include <string_view>

namespace hs::sdl {

struct FontFace {
    std::string file;
    int index = 0;
    std::string family;
};

// fontconfig language tag of a LANGUAGES value: 0 Korean "ko", 1 English "en",
// 2 Japanese "ja", 3 Traditional Chinese "zh-tw"; anything else is treated as English.
std::string_view fontLanguageTag(int language);
// Readable name for messages ("Korean").
std::string_view fontLanguageName(int language);

// The best sans-serif face that covers the language, or nothing when no installed font
// has its glyphs (the caller names the language and suggests fonts-noto-cjk).
std::optional<FontFace> findFontFace(int language, bool bold);

} // namespace hs::sdl
