#pragma once
// Rasterizes the game's SVG art with SDL_image at the size it is drawn on screen and keeps
// the textures. A sprite or model without a file draws a visible placeholder and is
// logged once, so missing art shows up in screenshots instead of silently vanishing.

#include "backends/sdl/art_disk_cache.hpp"
#include "platform/math.hpp"

#include <SDL.h>
#include <cstdint>
#include <filesystem>
#include <future>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

namespace hs::sdl {

// Where a visual id's picture lives under the art folder: "ui:GUI_icon_gold" →
// "ui/GUI_icon_gold", "monster/03" → "world/monster_03", "hero" → "world/hero". Nothing for
// an id that is empty or holds characters other than letters, digits, '_', '-', '/'.
std::optional<std::string> artFileForVisual(std::string_view visual);

// What the renderer needs to know of an art file, read from its root <svg> element: the
// size (width/height, else the viewBox), and two attributes of ours that nanosvg ignores:
//   data-anchor="X Y"  the point (in the picture's pixels) that sits on the object's
//                      position; world pictures default to the bottom centre (their feet)
//   data-slice="L [T R B]"  borders kept unscaled when the picture is stretched (panels)
//   data-shadow="CX CY RX RY [OPACITY]"  the soft ground shadow the renderer draws under a
//                      model: its centre and radii in picture pixels from the anchor (y down)
//   data-trail="X1 Y1 X2 Y2"  a weapon's blade segment (tip, then near the guard) in picture
//                      pixels from the grip, which the swing trail sweeps
struct ArtInfo {
    platform::Vec2 size;
    std::optional<platform::Vec2> anchor;
    std::optional<platform::Vec4> slice; // left, top, right, bottom
    struct Shadow {
        platform::Vec2 centre;
        platform::Vec2 radii;
        float opacity = 0.22f;
    };
    std::optional<Shadow> shadow;
    std::optional<platform::Vec4> trail; // tip x, y, inner x, y
};
std::optional<ArtInfo> svgArtInfo(std::string_view svgText);
inline std::optional<platform::Vec2> svgDocumentSize(std::string_view svgText) {
    auto info = svgArtInfo(svgText);
    return info ? std::optional<platform::Vec2>(info->size) : std::nullopt;
}

class ArtCache {
public:
    ArtCache(SDL_Renderer* renderer, std::filesystem::path artRoot);
    ~ArtCache();
    ArtCache(const ArtCache&) = delete;
    ArtCache& operator=(const ArtCache&) = delete;

    struct Art {
        SDL_Texture* texture = nullptr; // null only when even the placeholder cannot be made
        ArtInfo info;                   // authored size in virtual pixels, anchor, slices
        bool missing = false;
        bool opaque = false; // no transparent pixel: may be copied without blending
    };

    // The picture of an art file ("ui/GUI_icon_gold") rasterized for drawing at
    // `pixelScale` window pixels per authored pixel. Scales are bucketed so that a tween
    // of the size reuses a few textures instead of rasterizing every frame.
    Art get(std::string_view file, float pixelScale);
    // Authored size and attributes only (reads the file once); nothing when it is missing.
    std::optional<ArtInfo> info(std::string_view file);
    bool exists(std::string_view file);

    // Exact sizes rasterize every picture at the very size asked for instead of a few
    // buckets: right for single pictures drawn in software, where copying a texture that needs
    // no scaling is many times faster than stretching one.
    void setExactSizes(bool exact) { m_exact = exact; }
    // Large pictures are kept in `folder` between runs (see ArtDiskCache); off by default.
    void setDiskCache(std::filesystem::path folder) { m_disk.emplace(std::move(folder)); }
    // Pictures new to the disk cache are rasterized exactly and written on threads of their
    // own (the first frames draw a quick half-size copy meanwhile); this waits for them and
    // takes them up (the destructor waits too).
    void waitForCacheWrites();

    // Drops every texture (the window's scale changed, or the renderer is going away).
    void clear();
    std::size_t textureCount() const { return m_textures.size(); }
    const std::set<std::string, std::less<>>& missingFiles() const { return m_missing; }

private:
    struct Source {
        std::string text;
        ArtInfo info;
        bool ok = false;
    };
    const Source& source(std::string_view file);
    SDL_Texture* placeholder();

    SDL_Renderer* m_renderer;
    std::filesystem::path m_root;
    std::map<std::string, Source, std::less<>> m_sources;
    struct Texture {
        SDL_Texture* texture = nullptr; // null: rasterizing failed, do not try again
        bool opaque = false;
        // A large picture new to the disk cache is first drawn from a quick half-size copy
        // while its exact picture is rasterized on a thread; this is that picture, taken up by
        // the first get() after it is ready.
        std::future<SDL_Surface*> exact;
        std::uint64_t diskKey = 0;
    };
    // Takes up a finished exact picture: its texture replaces the quick one, and it goes to
    // the disk cache. wait: block until it is done.
    void takeUpExact(Texture& entry, bool wait);
    void writeToDisk(std::uint64_t key, SDL_Surface* surface);
    std::map<std::tuple<std::string, int, int>, Texture> m_textures;
    std::set<std::string, std::less<>> m_missing;
    SDL_Texture* m_placeholder = nullptr;
    bool m_exact = false;
    std::optional<ArtDiskCache> m_disk;
    std::vector<std::thread> m_cacheWriters;
};

} // namespace hs::sdl
