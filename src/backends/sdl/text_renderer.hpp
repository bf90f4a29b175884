#pragma once
// Draws label text with SDL_ttf in a face that covers the current language, and keeps the
// rendered lines as textures so a label that does not change costs one copy per frame.

#include "backends/sdl/font_lookup.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>

namespace hs::sdl {

enum class TextAlign { Left, Center, Right };

// Fonts by (language, pixel size, outline). A language without a covering face uses the
// fallback face (Latin at least) and says so once in the log; with no font at all text is
// not drawn, which is logged once too.
//
// Each face is opened once per outline width and set to the size asked for: an open CJK face
// costs about 2.7 MB of tables and caches, and the game asks for some thirty sizes. Changing
// the size empties SDL_ttf's glyph cache, which costs little because the text renderer keeps
// the drawn lines.
class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The font set to this size and outline, or nullptr when no font can be opened for the
    // language. Valid until the next call with the same face and outline but another size.
    TTF_Font* font(int language, int pixelSize, int outlinePixels);
    // The face used for the language (after fallbacks), if any.
    std::optional<FontFace> face(int language);
    // Fonts open now (one per face and outline in use), for tests.
    std::size_t openFonts() const { return m_fonts.size(); }

private:
    struct Open {
        TTF_Font* font = nullptr; // null: opening failed, do not try again
        int pixelSize = 0;
    };
    std::map<int, std::optional<FontFace>> m_faces;
    std::map<std::tuple<std::string, int, int>, Open> m_fonts; // by file, face index, outline
    std::set<std::string> m_reported;
    bool m_ttfReady = false;
};

// The text with a '\n' at each place a label of that width breaks it, measured in the
// font (see engine/text_wrap.hpp for the rules); balanced lines for centred text. A
// wrapWidth <= 0 leaves it as it is.
std::string wrapForFont(TTF_Font* font, const std::string& text, int wrapWidth, bool balanced,
                        int maxLines = 0);

class TextRenderer {
public:
    TextRenderer(SDL_Renderer* renderer, FontLibrary& fonts);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    struct Request {
        std::string text;
        int language = 1;
        int pixelSize = 32;
        int wrapWidth = 0; // pixels; 0: break only at '\n'
        // The box's height in pixels, for the lines wrapped text may take (0: unknown).
        int boxHeight = 0;
        TextAlign align = TextAlign::Center;
        int outlinePixels = 0;
    };
    // The text in white (colour it with SDL_SetTextureColorMod) and, when asked, its outline;
    // nullptr textures when nothing can be drawn. The outline texture is outlinePixels larger
    // on every side than the fill texture.
    struct Block {
        SDL_Texture* fill = nullptr;
        SDL_Texture* outline = nullptr;
        int width = 0;
        int height = 0;
    };
    const Block& render(const Request& request);
    // The pixel size at which a wrapped request's lines stand no taller than maxHeight (its
    // own size when they do; 3 at the least), worked out once per request and height and kept
    // until clear().
    int wrappedFitSize(const Request& request, int maxHeight);

    // Frees the blocks not asked for during the last few frames; call once per frame.
    void endFrame();
    void clear();

private:
    using Key = std::tuple<std::string, int, int, int, int, int, int>;
    struct Entry {
        Block block;
        std::uint64_t lastUsed = 0;
    };
    SDL_Texture* draw(TTF_Font* font, const std::string& text, const Request& r);

    SDL_Renderer* m_renderer;
    FontLibrary& m_fonts;
    std::map<Key, Entry> m_cache;
    std::map<std::tuple<Key, int>, int> m_fits;
    std::uint64_t m_frame = 0;
    Block m_empty;
};

} // namespace hs::sdl
