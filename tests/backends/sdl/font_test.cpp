#include "backends/sdl/font_lookup.hpp"
#include "backends/sdl/scene_renderer.hpp"
#include "backends/sdl/text_renderer.hpp"
#include "data/text_parser.hpp"
#include "engine/text_wrap.hpp"
#include "platform/utf.hpp"

#include <SDL_ttf.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace hs::sdl {
namespace {

struct FontCase {
    int language;
    char32_t sample;       // a character only a face for that language is sure to have
    const char* cjkSuffix; // the Noto CJK face that must be chosen from the collection
};

class FontLookup : public ::testing::TestWithParam<FontCase> {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    static void TearDownTestSuite() { TTF_Quit(); }
};

TEST_P(FontLookup, FindsAFaceWithTheLanguagesGlyphs) {
    const FontCase c = GetParam();
    const auto face = findFontFace(c.language, true);
    if (!face)
        GTEST_SKIP() << "no installed font covers " << fontLanguageName(c.language)
                     << " (install fonts-noto-cjk)";
    TTF_Font* font = TTF_OpenFontIndex(face->file.c_str(), 32, face->index);
    ASSERT_NE(font, nullptr) << face->file << " face " << face->index << ": " << TTF_GetError();
    EXPECT_NE(TTF_GlyphIsProvided32(font, c.sample), 0) << face->file << " face " << face->index;
    TTF_CloseFont(font);
    // The CJK collections hold one face per language; the one for this language has to be
    // opened, or Japanese and Chinese texts get the other's glyph shapes.
    if (face->family.find("CJK") != std::string::npos && c.cjkSuffix != nullptr) {
        EXPECT_NE(face->family.find(c.cjkSuffix), std::string::npos) << face->family;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, FontLookup,
                         ::testing::Values(FontCase{0, U'\uD55C', " KR"},                             // 한
                                           FontCase{1, U'A', nullptr}, FontCase{2, U'\u3042', " JP"}, // あ
                                           FontCase{3, U'\u7E41', " TC"}));                           // 繁

// Surface of a line in white, compared byte for byte: what a label would show.
std::string pixelsOf(TTF_Font* font, const char* text) {
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255});
    if (s == nullptr)
        return {};
    std::string bytes = std::to_string(s->w) + "x" + std::to_string(s->h) + ":";
    for (int y = 0; y < s->h; ++y)
        bytes.append(static_cast<const char*>(s->pixels) + y * s->pitch, static_cast<std::size_t>(s->w) * 4);
    SDL_FreeSurface(s);
    return bytes;
}

TEST(FontLibrary, OneOpenFacePerOutlineDrawsEverySizeAsAFontOpenedAtThatSize) {
    FontLibrary fonts;
    const auto face = fonts.face(2);
    if (!face)
        GTEST_SKIP() << "no installed font covers Japanese (install fonts-noto-cjk)";
    const char* text = "Gold 1,234 \xE3\x81\x82";
    // Sizes in an order that goes back and forth, with and without an outline.
    for (const int outline : {0, 3})
        for (const int size : {24, 60, 24, 33, 128, 12}) {
            TTF_Font* shared = fonts.font(2, size, outline);
            ASSERT_NE(shared, nullptr);
            TTF_Font* fresh = TTF_OpenFontIndex(face->file.c_str(), size, face->index);
            ASSERT_NE(fresh, nullptr) << TTF_GetError();
            TTF_SetFontHinting(fresh, TTF_HINTING_LIGHT);
            TTF_SetFontOutline(fresh, outline);
            EXPECT_EQ(TTF_FontHeight(shared), TTF_FontHeight(fresh)) << size << " outline " << outline;
            EXPECT_EQ(TTF_FontAscent(shared), TTF_FontAscent(fresh)) << size << " outline " << outline;
            EXPECT_EQ(pixelsOf(shared, text), pixelsOf(fresh, text)) << size << " outline " << outline;
            TTF_CloseFont(fresh);
        }
    EXPECT_EQ(fonts.openFonts(), 2u) << "one face with and one without an outline, whatever the sizes";
}

TEST(FontLanguage, TextPicksTheFaceOfItsScript) {
    const struct {
        const char* text;
        int current;
        int expected;
    } cases[] = {
        {"Gold 1,234", 0, 0},
        {"Gold", 2, 2},
        {"\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4", 1, 0}, // 한국어 while English is current
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 2, 2}, // 日本語 in Japanese
        {"\xE3\x81\x82", 3, 2},                         // あ while Chinese is current
        {"\xE7\xB9\x81\xE9\xAB\x94", 1, 3},             // 繁體 while English is current
        {"\xE7\xB9\x81\xE9\xAB\x94", 0, 3},
        {"\xFF\xFE broken", 1, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(languageForText(c.text, c.current), c.expected) << c.text;
    EXPECT_EQ(languageFromLocalization("Korean"), 0);
    EXPECT_EQ(languageFromLocalization("TChinese"), 3);
    EXPECT_EQ(languageFromLocalization("Klingon"), 1);
}

// The hero's speech lines of a language, from the plain script sources.
std::vector<std::string> shippedSpeeches(const char* folder) {
    std::ifstream in(std::string(HS_TEST_SOURCE_DIR) + "/assets/scripts/" + folder + "/speech.txt",
                     std::ios::binary);
    const std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    TextParser parser;
    parser.OpenTextString(platform::utf8ToUtf16(source));
    std::vector<std::string> lines;
    while (true) {
        std::int32_t condition = 0;
        parser.GET_INT_VALUE(condition);
        if (parser.GET_RESULT() == SCRIPT_TYPE_EOF)
            break;
        std::string text;
        parser.GET_STRING_VALUE(text);
        lines.push_back(text);
    }
    return lines;
}

// Every speech line of every language fits the hero's balloon (its label in
// assets/layouts/battle_hud.xml: 380 x 84 at font size 26) in two lines at the window sizes
// players use, and no line of it starts with a closing mark or ends with an opening one.
TEST(FontWrap, EverySpeechLineFitsTheBalloonInTwoLines) {
    constexpr float kLabelWidth = 380, kLabelHeight = 84, kFontSize = 26;
    FontLibrary fonts;
    const char* folders[] = {"kor", "eng", "jpn", "twn"};
    for (int language = 0; language < 4; ++language) {
        if (!fonts.face(language))
            GTEST_SKIP() << "no installed font covers " << fontLanguageName(language)
                         << " (install fonts-noto-cjk)";
        const std::vector<std::string> speeches = shippedSpeeches(folders[language]);
        ASSERT_FALSE(speeches.empty()) << folders[language];
        for (const int windowHeight : {960, 1280, 1920}) {
            const float scale = static_cast<float>(windowHeight) / 1920.0f;
            TTF_Font* font = fonts.font(language, static_cast<int>(std::lround(kFontSize * scale)), 0);
            ASSERT_NE(font, nullptr);
            const int width = static_cast<int>(kLabelWidth * scale);
            for (const std::string& speech : speeches) {
                const std::string wrapped = wrapForFont(font, speech, width, true);
                std::vector<std::string> lines;
                for (std::size_t at = 0;;) {
                    const std::size_t nl = wrapped.find('\n', at);
                    lines.push_back(wrapped.substr(at, nl == std::string::npos ? nl : nl - at));
                    if (nl == std::string::npos)
                        break;
                    at = nl + 1;
                }
                const std::string where =
                    std::string(folders[language]) + " at " + std::to_string(windowHeight) + ": " + speech;
                EXPECT_LE(lines.size(), 2u) << where;
                EXPECT_LE(static_cast<float>(TTF_FontLineSkip(font)) * static_cast<float>(lines.size()),
                          kLabelHeight * scale + 1.0f)
                    << where;
                for (std::size_t i = 0; i < lines.size(); ++i) {
                    const std::u16string u = platform::utf8ToUtf16(lines[i]);
                    ASSERT_FALSE(u.empty()) << where;
                    if (i > 0) {
                        EXPECT_FALSE(engine::isLineStartForbidden(u.front())) << where;
                    }
                    if (i + 1 < lines.size()) {
                        EXPECT_FALSE(engine::isLineEndForbidden(u.back())) << where;
                    }
                    int w = 0, h = 0;
                    TTF_SizeUTF8(font, lines[i].c_str(), &w, &h);
                    EXPECT_LE(w, width) << where;
                }
            }
        }
    }
}

} // namespace
} // namespace hs::sdl
