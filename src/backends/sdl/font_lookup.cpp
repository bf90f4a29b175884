#include "backends/sdl/font_lookup.hpp"

#include <fontconfig/fontconfig.h>
#include <memory>
#include <vector>

namespace hs::sdl {

std::string_view fontLanguageTag(int language) {
    switch (language) {
    case 0:
        return "ko";
    case 2:
        return "ja";
    case 3:
        return "zh-tw";
    default:
        return "en";
    }
}

std::string_view fontLanguageName(int language) {
    switch (language) {
    case 0:
        return "Korean";
    case 2:
        return "Japanese";
    case 3:
        return "Traditional Chinese";
    default:
        return "English";
    }
}

namespace {

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

// fontconfig is initialised once per process and kept; FcFini at exit would race any
// other user of the library in the same process.
FcConfig* config() {
    static FcConfig* cfg = [] {
        FcInit();
        return FcConfigGetCurrent();
    }();
    return cfg;
}

bool covers(FcPattern* font, const FcChar8* lang) {
    FcLangSet* langs = nullptr;
    if (FcPatternGetLangSet(font, FC_LANG, 0, &langs) != FcResultMatch || langs == nullptr)
        return false;
    // "zh-tw" must be covered as such: a Simplified-only face reports zh-cn, which shares
    // the language but lacks many Traditional glyphs.
    const FcLangResult r = FcLangSetHasLang(langs, lang);
    if (r == FcLangEqual)
        return true;
    return r == FcLangDifferentTerritory && std::string_view(reinterpret_cast<const char*>(lang)) == "en";
}

std::vector<const char*> preferredFamilies(int language) {
    switch (language) {
    case 0:
        return {"Noto Sans CJK KR"};
    case 2:
        return {"Noto Sans CJK JP"};
    case 3:
        return {"Noto Sans CJK TC"};
    default:
        return {"Noto Sans", "Noto Sans CJK KR"};
    }
}

} // namespace

std::optional<FontFace> findFontFace(int language, bool bold) {
    FcConfig* cfg = config();
    if (cfg == nullptr)
        return std::nullopt;
    const std::string tag(fontLanguageTag(language));
    const auto* lang = reinterpret_cast<const FcChar8*>(tag.c_str());

    PatternPtr pattern(FcPatternCreate());
    if (!pattern)
        return std::nullopt;
    // The game's look is Noto: the CJK face of the language, and for English Noto's Latin
    // (the CJK collection has the same Latin letters), so that every language reads alike.
    // Other machines get what fontconfig thinks best for the language.
    for (const char* family : preferredFamilies(language))
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcLangSet* langs = FcLangSetCreate();
    FcLangSetAdd(langs, lang);
    FcPatternAddLangSet(pattern.get(), FC_LANG, langs);
    FcLangSetDestroy(langs);
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcConfigSubstitute(cfg, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());

    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(cfg, pattern.get(), &result));
    if (!match || result != FcResultMatch || !covers(match.get(), lang))
        return std::nullopt;

    FcChar8* file = nullptr;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || file == nullptr)
        return std::nullopt;
    FontFace face;
    face.file = reinterpret_cast<const char*>(file);
    int index = 0;
    if (FcPatternGetInteger(match.get(), FC_INDEX, 0, &index) == FcResultMatch)
        face.index = index & 0xFFFF; // upper bits name an instance of a variable font
    FcChar8* family = nullptr;
    if (FcPatternGetString(match.get(), FC_FAMILY, 0, &family) == FcResultMatch && family != nullptr)
        face.family = reinterpret_cast<const char*>(family);
    return face;
}

} // namespace hs::sdl

#if defined(__SANITIZE_ADDRESS__)
// Memory the system libraries keep for the life of the process: fontconfig's from FcInit
// (freed only by FcFini, which nothing may call while fonts could still be looked up) and
// D-Bus's from SDL's screen-saver inhibition. Without this, every sanitized program that
// draws text or opens a window would fail at exit on leaks that are not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}
#endif
