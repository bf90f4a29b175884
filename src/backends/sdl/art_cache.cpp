#include "backends/sdl/art_cache.hpp"

#include "platform/log.hpp"

#include <SDL_image.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace hs::sdl {

namespace {

// The SVG text rasterized at exactly w x h pixels, or null (SDL_GetError says why).
SDL_Surface* rasterize(const std::string& text, int w, int h) {
    // The stream reads straight from the text without copying it, so the text must outlive this
    // call. The loader does not close the stream, hence the close below on success and failure
    // alike.
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    SDL_Surface* surface = rw != nullptr ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw != nullptr)
        SDL_RWclose(rw);
    return surface;
}

// Serves two checks: which characters a picture name may hold, and whether a matched svg tag is
// really the start of a longer element name.
bool isArtChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// Value of attribute `name` inside one tag's text, or empty.
std::string_view attribute(std::string_view tag, std::string_view name) {
    std::size_t pos = 0;
    while ((pos = tag.find(name, pos)) != std::string_view::npos) {
        // A search for "width" also hits the end of "stroke-width". Only a match with whitespace
        // before it and an equals sign after it counts; otherwise the search moves on.
        const bool startsWord = pos > 0 && (tag[pos - 1] == ' ' || tag[pos - 1] == '\n' ||
                                            tag[pos - 1] == '\t' || tag[pos - 1] == '\r');
        std::size_t p = pos + name.size();
        while (p < tag.size() && (tag[p] == ' ' || tag[p] == '\t'))
            ++p;
        if (startsWord && p < tag.size() && tag[p] == '=') {
            ++p;
            while (p < tag.size() && (tag[p] == ' ' || tag[p] == '\t'))
                ++p;
            if (p < tag.size() && (tag[p] == '"' || tag[p] == '\'')) {
                const char quote = tag[p];
                const std::size_t end = tag.find(quote, p + 1);
                if (end != std::string_view::npos)
                    return tag.substr(p + 1, end - p - 1);
            }
            return {};
        }
        pos += name.size();
    }
    return {};
}

std::optional<float> number(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    const std::string s(text);
    char* end = nullptr;
    const float v = std::strtof(s.c_str(), &end);
    // Written as !(v > 0) so that NaN is refused along with zero and negative sizes.
    if (end == s.c_str() || !(v > 0.0f) || !std::isfinite(v))
        return std::nullopt;
    // What strtof left unread is the unit: "64" and "64px" both give 64, while "100%" leaves "%"
    // and is refused.
    const std::string_view unit(end);
    if (!unit.empty() && unit != "px")
        return std::nullopt; // percentages and physical units have no pixel size here
    return v;
}

// True when every pixel of a 32-bit surface is fully opaque.
bool isOpaque(SDL_Surface* s) {
    // Without an alpha mask no pixel can be transparent. A format with alpha but another pixel
    // size counts as not opaque, because the loop below reads 32-bit pixels.
    if (s->format->BytesPerPixel != 4 || s->format->Amask == 0)
        return s->format->Amask == 0;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0)
        return false;
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & s->format->Amask) != s->format->Amask) {
                opaque = false;
                break;
            }
    }
    if (SDL_MUSTLOCK(s))
        SDL_UnlockSurface(s);
    return opaque;
}

// Scale buckets: quarter octaves, rounded up so a texture is never stretched up by more
// than a fifth.
int bucketOf(float scale) {
    // The lower bound keeps log2 away from zero and negative scales. A scale of 1.1 gives 0.55
    // quarter octaves, so bucket 1, which scaleOfBucket() turns back into about 1.19.
    return static_cast<int>(std::ceil(std::log2(std::max(scale, 1.0f / 64.0f)) * 4.0f));
}
float scaleOfBucket(int bucket) {
    return std::exp2(static_cast<float>(bucket) / 4.0f);
}

} // namespace

// "ui:shop/buy" becomes "ui/shop_buy" and "hero/idle" becomes "world/hero_idle". Since slashes
// turn into underscores, "a/b" and "a_b" name the same file. Dots and other characters are
// refused, so the result stays one name inside its folder.
std::optional<std::string> artFileForVisual(std::string_view visual) {
    std::string folder = "world";
    if (visual.starts_with("ui:")) {
        folder = "ui";
        visual.remove_prefix(3);
    }
    if (visual.empty() || visual.size() > 120)
        return std::nullopt;
    std::string name;
    for (char c : visual) {
        if (c == '/')
            c = '_';
        else if (!isArtChar(c))
            return std::nullopt;
        name.push_back(c);
    }
    return folder + "/" + name;
}

std::optional<ArtInfo> svgArtInfo(std::string_view svg) {
    // Skips elements whose name merely begins with svg, by checking the character after the match.
    std::size_t start = svg.find("<svg");
    while (start != std::string_view::npos && start + 4 < svg.size() && isArtChar(svg[start + 4]))
        start = svg.find("<svg", start + 4);
    if (start == std::string_view::npos)
        return std::nullopt;
    const std::size_t end = svg.find('>', start);
    if (end == std::string_view::npos)
        return std::nullopt;
    const std::string_view tag = svg.substr(start, end - start);
    ArtInfo info;
    const auto w = number(attribute(tag, "width"));
    const auto h = number(attribute(tag, "height"));
    // Both dimensions must be usable; if one is absent or a percentage, the view box supplies
    // both. A box of "0 0 64 32" gives 64 x 32, its origin being read but not used.
    if (w && h) {
        info.size = {*w, *h};
    } else {
        const std::string box(attribute(tag, "viewBox"));
        std::istringstream in(box);
        float x = 0, y = 0, bw = 0, bh = 0;
        if (!(in >> x >> y >> bw >> bh) || !(bw > 0) || !(bh > 0))
            return std::nullopt;
        info.size = {bw, bh};
    }
    {
        std::istringstream in{std::string(attribute(tag, "data-anchor"))};
        float ax = 0, ay = 0;
        if (in >> ax >> ay)
            info.anchor = platform::Vec2{ax, ay};
    }
    {
        std::istringstream in{std::string(attribute(tag, "data-slice"))};
        float v[4] = {0, 0, 0, 0};
        int n = 0;
        // Counts the numbers that parse: one applies to all four values, four are taken in order,
        // and two or three leave the picture without a slice.
        while (n < 4 && in >> v[n])
            ++n;
        if (n == 1)
            info.slice = platform::Vec4{v[0], v[0], v[0], v[0]};
        else if (n == 4)
            info.slice = platform::Vec4{v[0], v[1], v[2], v[3]};
    }
    {
        std::istringstream in{std::string(attribute(tag, "data-shadow"))};
        float v[5] = {0, 0, 0, 0, 0.22f};
        int n = 0;
        // The fifth number is optional: with four given, v[4] keeps its preset 0.22. The third and
        // fourth must be positive and finite or there is no shadow.
        while (n < 5 && in >> v[n])
            ++n;
        if (n >= 4 && v[2] > 0.0f && v[3] > 0.0f && std::isfinite(v[2]) && std::isfinite(v[3]))
            info.shadow = ArtInfo::Shadow{{v[0], v[1]}, {v[2], v[3]}, std::clamp(v[4], 0.0f, 1.0f)};
    }
    {
        std::istringstream in{std::string(attribute(tag, "data-trail"))};
        float v[4] = {0, 0, 0, 0};
        if (in >> v[0] >> v[1] >> v[2] >> v[3])
            info.trail = platform::Vec4{v[0], v[1], v[2], v[3]};
    }
    return info;
}

ArtCache::ArtCache(SDL_Renderer* renderer, std::filesystem::path artRoot)
    : m_renderer(renderer), m_root(std::move(artRoot)) {}

// The order matters: pending exact pictures are first taken up and written, which still uses the
// renderer, so the renderer must outlive the cache. clear() leaves the placeholder alone, so it is
// destroyed separately.
ArtCache::~ArtCache() {
    waitForCacheWrites();
    clear();
    if (m_placeholder != nullptr)
        SDL_DestroyTexture(m_placeholder);
}

// Takes up the pending pictures before joining, because takeUpExact() can start further writer
// threads. Every thread must be joined before m_cacheWriters is emptied, since destroying a
// joinable std::thread ends the program.
void ArtCache::waitForCacheWrites() {
    for (auto& [key, entry] : m_textures)
        if (entry.exact.valid())
            takeUpExact(entry, true);
    for (std::thread& t : m_cacheWriters)
        t.join();
    m_cacheWriters.clear();
}

// Drops the textures but keeps the parsed sources. A pending exact picture is waited for and freed
// unsaved, as its surface has no other owner. Pointers handed out by get() are invalid afterwards.
void ArtCache::clear() {
    for (auto& [key, entry] : m_textures) {
        if (entry.exact.valid())
            if (SDL_Surface* s = entry.exact.get())
                SDL_FreeSurface(s);
        if (entry.texture != nullptr)
            SDL_DestroyTexture(entry.texture);
    }
    m_textures.clear();
}

const ArtCache::Source& ArtCache::source(std::string_view file) {
    if (auto it = m_sources.find(file); it != m_sources.end())
        return it->second;
    Source src;
    const std::filesystem::path path = m_root / (std::string(file) + ".svg");
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        platform::log::warning("art: missing picture '" + std::string(file) + "' (no file " + path.string() +
                               "); drawing a placeholder");
    } else {
        std::ostringstream text;
        text << in.rdbuf();
        src.text = text.str();
        if (auto info = svgArtInfo(src.text)) {
            src.info = *info;
            src.ok = true;
        } else {
            platform::log::warning("art: " + path.string() +
                                   " has no pixel width/height or viewBox on its <svg> element; "
                                   "drawing a placeholder");
        }
    }
    if (!src.ok)
        m_missing.emplace(file);
    // Failed files are stored too, with ok false, so a missing picture is read and logged once
    // instead of on every draw.
    return m_sources.emplace(std::string(file), std::move(src)).first->second;
}

bool ArtCache::exists(std::string_view file) {
    return source(file).ok;
}

std::optional<ArtInfo> ArtCache::info(std::string_view file) {
    const Source& src = source(file);
    if (!src.ok)
        return std::nullopt;
    return src.info;
}

// Made on first use and then shared. If SDL cannot create it the result is null, and the next call
// tries again.
SDL_Texture* ArtCache::placeholder() {
    if (m_placeholder != nullptr)
        return m_placeholder;
    // Magenta and black checks inside a white frame: impossible to mistake for real art.
    constexpr int n = 32;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_RGBA32);
    if (s == nullptr)
        return nullptr;
    auto* px = static_cast<Uint32*>(s->pixels);
    const Uint32 white = SDL_MapRGBA(s->format, 255, 255, 255, 255);
    const Uint32 magenta = SDL_MapRGBA(s->format, 255, 0, 200, 255);
    const Uint32 black = SDL_MapRGBA(s->format, 20, 0, 20, 255);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const bool frame = x < 2 || y < 2 || x >= n - 2 || y >= n - 2;
            const bool check = ((x / 8) + (y / 8)) % 2 == 0;
            // The pitch is in bytes, so dividing by 4 gives the row step in 32-bit pixels.
            px[y * (s->pitch / 4) + x] = frame ? white : (check ? magenta : black);
        }
    }
    m_placeholder = SDL_CreateTextureFromSurface(m_renderer, s);
    SDL_FreeSurface(s);
    if (m_placeholder != nullptr)
        SDL_SetTextureScaleMode(m_placeholder, SDL_ScaleModeNearest);
    return m_placeholder;
}

ArtCache::Art ArtCache::get(std::string_view file, float pixelScale) {
    const Source& src = source(file);
    if (!src.ok)
        return {placeholder(),
                ArtInfo{{100.0f, 100.0f}, std::nullopt, std::nullopt, std::nullopt, std::nullopt}, true,
                true};
    // Rounding to a bucket lets nearby scales share one texture: a 100 x 50 picture at 1.1 is made
    // at about 1.19, that is 119 x 59 pixels. With m_exact set, each scale gets its own size.
    const float scale = m_exact ? std::max(pixelScale, 1.0f / 64.0f) : scaleOfBucket(bucketOf(pixelScale));
    // Very large requests (a zoom tween on a full-screen picture) are capped; drawing then
    // stretches the capped texture a little instead of allocating hundreds of megabytes.
    const float cap = std::min(1.0f, 4096.0f / std::max(src.info.size.x * scale, src.info.size.y * scale));
    const int w = std::max(1, static_cast<int>(std::lround(src.info.size.x * scale * cap)));
    const int h = std::max(1, static_cast<int>(std::lround(src.info.size.y * scale * cap)));
    const auto key = std::make_tuple(std::string(file), w, h);
    if (auto it = m_textures.find(key); it != m_textures.end()) {
        // Polls without waiting, and before the texture is read, because taking up the exact
        // picture replaces both the texture and its opaque flag.
        if (it->second.exact.valid())
            takeUpExact(it->second, false);
        if (it->second.texture == nullptr)
            return {placeholder(), src.info, true, true}; // failed before; do not retry every frame
        return {it->second.texture, src.info, false, it->second.opaque};
    }

    const bool cached = m_disk && w * h >= ArtDiskCache::kMinPixels;
    // The key is made from the SVG text and the pixel size, not from the file name.
    const std::uint64_t diskKey = cached ? ArtDiskCache::keyOf(src.text, w, h) : 0;
    SDL_Surface* surface = cached ? m_disk->load(diskKey, w, h) : nullptr;
    std::future<SDL_Surface*> exact;
    if (surface == nullptr && cached && !src.info.slice) {
        // Not on disk yet (the first start): the exact picture is made on a thread and a
        // quick half-size one stands in for the few frames it takes. (Not for sliced panels:
        // the renderer keeps their composed pictures by texture.)
        exact = std::async(std::launch::async, [text = src.text, w, h] { return rasterize(text, w, h); });
        surface = rasterize(src.text, std::max(1, w / 2), std::max(1, h / 2));
    } else if (surface == nullptr) {
        // Small pictures, sliced ones and those without a disk cache are drawn at full size right
        // here. The disk writer gets a duplicate because it frees its surface on its own thread,
        // while this one is still needed for the texture.
        surface = rasterize(src.text, w, h);
        if (surface != nullptr && cached)
            if (SDL_Surface* copy = SDL_DuplicateSurface(surface))
                writeToDisk(diskKey, copy);
    }
    SDL_Texture* texture = nullptr;
    bool opaque = false;
    if (surface != nullptr) {
        opaque = isOpaque(surface);
        texture = SDL_CreateTextureFromSurface(m_renderer, surface);
        SDL_FreeSurface(surface);
    }
    if (texture == nullptr && exact.valid()) {
        // The quick picture failed: wait for the exact one instead.
        surface = exact.get();
        // get() has emptied the future, so the stored entry will not be polled again. The surface
        // goes either to the disk writer, which frees it, or is freed here.
        if (surface != nullptr) {
            opaque = isOpaque(surface);
            texture = SDL_CreateTextureFromSurface(m_renderer, surface);
            if (texture != nullptr)
                writeToDisk(diskKey, surface);
            else
                SDL_FreeSurface(surface);
        }
    }
    if (texture == nullptr) {
        if (m_missing.emplace(file).second)
            platform::log::warning("art: cannot rasterize '" + std::string(file) +
                                   ".svg': " + SDL_GetError() + "; drawing a placeholder");
        // An entry with a null texture records the failure for this size; the lookup above then
        // answers with the placeholder.
        m_textures.emplace(key, Texture{});
        return {placeholder(), src.info, true, true};
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    m_textures.emplace(key, Texture{texture, opaque, std::move(exact), diskKey});
    return {texture, src.info, false, opaque};
}

// The entry's future must be valid. Taking its result empties it, so each exact picture is taken
// up once.
void ArtCache::takeUpExact(Texture& entry, bool wait) {
    if (!wait && entry.exact.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    SDL_Surface* surface = entry.exact.get();
    if (surface == nullptr)
        return; // the quick picture stays
    if (SDL_Texture* texture = SDL_CreateTextureFromSurface(m_renderer, surface)) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        SDL_DestroyTexture(entry.texture);
        entry.texture = texture;
        entry.opaque = isOpaque(surface);
    }
    // Stored even when no texture could be made from it; this also passes on ownership of the
    // surface.
    writeToDisk(entry.diskKey, surface);
}

// Needs m_disk to be set. The thread works on its own copy of the disk cache object and stays in
// m_cacheWriters until waitForCacheWrites() joins it.
void ArtCache::writeToDisk(std::uint64_t key, SDL_Surface* surface) {
    // Written beside the frame: the first start should not wait for the disk either. The
    // thread owns the surface.
    m_cacheWriters.emplace_back([disk = *m_disk, key, surface] {
        disk.store(key, surface);
        SDL_FreeSurface(surface);
    });
}

} // namespace hs::sdl
