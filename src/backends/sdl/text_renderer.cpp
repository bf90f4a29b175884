/*
 * Turns label text into white textures and keeps them for reuse. FontLibrary finds a face for a
 * language, opens it and resizes the open font in place; TextRenderer wraps the text with that
 * font, draws it and stores the result under the request's fields. Because one open font serves
 * many sizes, code here asks for the font again before it measures or draws at a given size.
 * Textures belong to the cache, and endFrame or clear destroys them.
 */
#include "backends/sdl/text_renderer.hpp"

#include "engine/text_wrap.hpp"
#include "platform/log.hpp"

#include <algorithm>

namespace hs::sdl {

namespace {
int textWidth(TTF_Font* font, std::string_view piece) {
    if (piece.empty())
        return 0;
    int w = 0, h = 0;
    // The copy supplies the terminating zero that SDL_ttf needs and a string_view does not
    // promise.
    if (TTF_SizeUTF8(font, std::string(piece).c_str(), &w, &h) != 0)
        return 0;
    return w;
}
} // namespace

std::string wrapForFont(TTF_Font* font, const std::string& text, int wrapWidth, bool balanced, int maxLines) {
    if (wrapWidth <= 0 || font == nullptr)
        return text;
    // Measures at whatever size the font has now, so the caller must fetch it at the right size
    // just before.
    const auto measure = [font](std::string_view piece) { return textWidth(font, piece); };
    return balanced ? engine::wrapTextBalanced(text, wrapWidth, measure, maxLines)
                    : engine::wrapText(text, wrapWidth, measure, maxLines);
}

FontLibrary::FontLibrary() {
    // SDL_ttf counts its users, so every library holds one reference of its own.
    if (TTF_Init() != 0)
        platform::log::error(std::string("text: SDL_ttf does not start: ") + TTF_GetError());
    else
        m_ttfReady = true;
}

FontLibrary::~FontLibrary() {
    // Fonts have to be closed before TTF_Quit. Entries with a null font are remembered failures,
    // and TTF_Quit runs only to match a TTF_Init that succeeded.
    for (auto& [key, open] : m_fonts)
        if (open.font != nullptr)
            TTF_CloseFont(open.font);
    if (m_ttfReady)
        TTF_Quit();
}

std::optional<FontFace> FontLibrary::face(int language) {
    // Languages outside 0 to 3 are treated as 1, so they share its cache entry.
    if (language < 0 || language > 3)
        language = 1;
    if (auto it = m_faces.find(language); it != m_faces.end())
        return it->second;
    std::optional<FontFace> found = findFontFace(language, true);
    if (!found)
        found = findFontFace(language, false);
    if (!found) {
        platform::log::error("text: no installed font has " + std::string(fontLanguageName(language)) +
                             " glyphs (fontconfig :lang=" + std::string(fontLanguageTag(language)) +
                             "); install fonts-noto-cjk. Using the Latin font instead");
        // The recursion is one level deep at most, because language 1 does not fall back any
        // further.
        if (language != 1)
            found = face(1);
    }
    // An empty result is stored too, so the search and its log line happen once per language.
    m_faces.emplace(language, found);
    return found;
}

TTF_Font* FontLibrary::font(int language, int pixelSize, int outlinePixels) {
    pixelSize = std::clamp(pixelSize, 4, 512);
    if (!m_ttfReady)
        return nullptr;
    const std::optional<FontFace> fc = face(language);
    if (!fc) {
        if (m_reported.insert("<none>").second)
            platform::log::error("text: no usable font at all; labels are not drawn");
        return nullptr;
    }
    // The key holds the file and not the language, so languages that resolve to the same face
    // share one open font. The size is left out because the font is resized instead.
    const auto key = std::make_tuple(fc->file, fc->index, outlinePixels);
    auto it = m_fonts.find(key);
    if (it == m_fonts.end()) {
        Open open;
        open.font = TTF_OpenFontIndex(fc->file.c_str(), pixelSize, fc->index);
        if (open.font == nullptr) {
            if (m_reported.insert(fc->file).second)
                platform::log::error("text: cannot open the font " + fc->file + " (face " +
                                     std::to_string(fc->index) + "): " + TTF_GetError());
        } else {
            open.pixelSize = pixelSize;
            TTF_SetFontHinting(open.font, TTF_HINTING_LIGHT);
            if (outlinePixels > 0)
                TTF_SetFontOutline(open.font, outlinePixels);
        }
        // A failed opening is stored with its null font, which keeps later calls from trying the
        // file again.
        it = m_fonts.emplace(key, open).first;
    }
    Open& open = it->second;
    // Resizing changes the font behind pointers handed out earlier: after asking for 32 and then
    // 20 pixels of one face and outline, both pointers are the same font, now at 20. When resizing
    // fails, pixelSize keeps its old value and the next call tries again.
    if (open.font != nullptr && open.pixelSize != pixelSize) {
        if (TTF_SetFontSize(open.font, pixelSize) != 0) {
            if (m_reported.insert(fc->file + " size").second)
                platform::log::error("text: cannot set the font " + fc->file + " to " +
                                     std::to_string(pixelSize) + " pixels: " + TTF_GetError());
            return nullptr;
        }
        open.pixelSize = pixelSize;
    }
    return open.font;
}

TextRenderer::TextRenderer(SDL_Renderer* renderer, FontLibrary& fonts)
    : m_renderer(renderer), m_fonts(fonts) {}

TextRenderer::~TextRenderer() {
    clear();
}

// Blocks returned by render are invalid after this, as are their textures.
void TextRenderer::clear() {
    for (auto& [key, e] : m_cache) {
        if (e.block.fill != nullptr)
            SDL_DestroyTexture(e.block.fill);
        if (e.block.outline != nullptr)
            SDL_DestroyTexture(e.block.outline);
    }
    m_cache.clear();
    m_fits.clear();
}

SDL_Texture* TextRenderer::draw(TTF_Font* font, const std::string& text, const Request& r) {
    int align = TTF_WRAPPED_ALIGN_CENTER;
    if (r.align == TextAlign::Left)
        align = TTF_WRAPPED_ALIGN_LEFT;
    else if (r.align == TextAlign::Right)
        align = TTF_WRAPPED_ALIGN_RIGHT;
    // Alignment is a setting of the shared font, not of one drawing, so it is set anew before each
    // one.
    TTF_SetFontWrappedAlign(font, align);
    const SDL_Color white{255, 255, 255, 255};
    // The lines are already broken (see render), so SDL_ttf breaks only at '\n'.
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, 0);
    if (s == nullptr)
        return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(m_renderer, s);
    SDL_FreeSurface(s);
    if (t != nullptr) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
}

const TextRenderer::Block& TextRenderer::render(const Request& r) {
    if (r.text.empty())
        return m_empty;
    // Every request field is in the key, boxHeight included, because it limits the lines and so
    // can change the breaks.
    const Key key{r.text,          r.language, r.pixelSize, r.wrapWidth, static_cast<int>(r.align),
                  r.outlinePixels, r.boxHeight};
    auto it = m_cache.find(key);
    if (it == m_cache.end()) {
        Entry e;
        if (TTF_Font* f = m_fonts.font(r.language, r.pixelSize, 0)) {
            // Lines break by our rules (SDL_ttf would cut Japanese before a closing mark),
            // measured with the fill's face so the outline gets the very same lines.
            // Japanese phrases may take the lines the box has to spare.
            const int lineSkip = std::max(1, TTF_FontLineSkip(f));
            // With a line skip of 30, a box 100 pixels high allows 3 lines and one of 20 still
            // allows 1. The 0 stands for an unknown height.
            const int maxLines = r.boxHeight > 0 ? std::max(1, r.boxHeight / lineSkip) : 0;
            const std::string text =
                wrapForFont(f, r.text, r.wrapWidth, r.align == TextAlign::Center, maxLines);
            e.block.fill = draw(f, text, r);
            if (e.block.fill != nullptr)
                SDL_QueryTexture(e.block.fill, nullptr, nullptr, &e.block.width, &e.block.height);
            if (r.outlinePixels > 0)
                if (TTF_Font* o = m_fonts.font(r.language, r.pixelSize, r.outlinePixels))
                    e.block.outline = draw(o, text, r);
        }
        // Stored even when drawing failed, so a text that cannot be drawn is not attempted every
        // frame.
        it = m_cache.emplace(key, e).first;
    }
    // Hits are stamped as well as new entries; the stamp is what keeps a visible label from being
    // dropped in endFrame. Map nodes do not move, so the returned reference survives later render
    // calls.
    it->second.lastUsed = m_frame;
    return it->second.block;
}

int TextRenderer::wrappedFitSize(const Request& r, int maxHeight) {
    const Key key{r.text,          r.language, r.pixelSize, r.wrapWidth, static_cast<int>(r.align),
                  r.outlinePixels, r.boxHeight};
    const auto fitKey = std::make_tuple(key, maxHeight);
    if (auto it = m_fits.find(fitKey); it != m_fits.end())
        return it->second;
    const auto metricsAt = [this, &r](int size) {
        engine::FontMetrics m;
        TTF_Font* f = m_fonts.font(r.language, size, 0);
        if (f == nullptr)
            return m;
        m.lineHeight = TTF_FontLineSkip(f);
        // The measure sets the font to its own size again: other sizes may be asked between.
        m.measure = [this, &r, size](std::string_view piece) {
            TTF_Font* g = m_fonts.font(r.language, size, 0);
            return g != nullptr ? textWidth(g, piece) : 0;
        };
        return m;
    };
    // The search runs between the requested size and 3, calling metricsAt for the sizes it tries.
    const int size = engine::fitWrappedTextSize(r.text, r.pixelSize, 3, r.wrapWidth, maxHeight,
                                                r.align == TextAlign::Center, metricsAt);
    // Texts that change every frame would otherwise pile up sizes forever.
    if (m_fits.size() >= 1024)
        m_fits.clear();
    m_fits.emplace(fitKey, size);
    return size;
}

void TextRenderer::endFrame() {
    ++m_frame;
    // Numbers that count up every second would otherwise pile up textures forever.
    if (m_cache.size() < 256)
        return;
    for (auto it = m_cache.begin(); it != m_cache.end();) {
        // With fewer than 256 entries nothing is freed, however old. Above that, an entry last
        // used in frame 100 goes when the counter reaches 191.
        if (m_frame - it->second.lastUsed > 90) {
            if (it->second.block.fill != nullptr)
                SDL_DestroyTexture(it->second.block.fill);
            if (it->second.block.outline != nullptr)
                SDL_DestroyTexture(it->second.block.outline);
            it = m_cache.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace hs::sdl
