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
class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // nullptr when no font can be opened for the language.
    TTF_Font* font(int language, int pixelSize, int outlinePixels);
    // The face used for the language (after fallbacks), if any.
    std::optional<FontFace> face(int language);

private:
    std::map<int, std::optional<FontFace>> m_faces;
    std::map<std::tuple<int, int, int>, TTF_Font*> m_fonts;
    std::set<std::string> m_reported;
    bool m_ttfReady = false;
};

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

    // Frees the blocks not asked for during the last few frames; call once per frame.
    void endFrame();
    void clear();

private:
    using Key = std::tuple<std::string, int, int, int, int, int>;
    struct Entry {
        Block block;
        std::uint64_t lastUsed = 0;
    };
    SDL_Texture* draw(TTF_Font* font, const Request& r);

    SDL_Renderer* m_renderer;
    FontLibrary& m_fonts;
    std::map<Key, Entry> m_cache;
    std::uint64_t m_frame = 0;
    Block m_empty;
};

} // namespace hs::sdl
