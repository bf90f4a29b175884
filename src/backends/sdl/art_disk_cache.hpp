#pragma once
// Keeps large rasterized pictures between runs in the user's cache folder, so that the title
// picture (65 ms to rasterize) costs a file read on every start after the first. A file is
// used only when everything in it checks out; anything else is rasterized again and the file
// written anew, since the cache only ever holds what the SVG art can make again.
//
// File format, version 1, little-endian, one picture per file named <key as 16 hex>.rgba:
//   bytes 0-7    "HSRGBA1\n"
//   bytes 8-15   key: 64-bit FNV-1a of the format version, SDL_image's version, the SVG text
//                and the pixel size, so a changed picture or rasterizer never matches
//   bytes 16-23  width, height (32-bit each)
//   bytes 24-27  SDL pixel format of the rows (a 32-bit format with alpha)
//   bytes 28-31  zero
//   bytes 32-39  64-bit checksum of the pixel bytes
//   bytes 40-    width x height x 4 bytes of pixels, rows top to bottom, no padding
// Files are written to a temporary name and renamed, so a reader never sees half a file.

#include <SDL.h>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace hs::sdl {

// $XDG_CACHE_HOME/hoardspire/art, or ~/.cache/hoardspire/art; nothing when neither an absolute
// XDG_CACHE_HOME nor HOME is set.
std::optional<std::filesystem::path> defaultArtCacheFolder();

class ArtDiskCache {
public:
    explicit ArtDiskCache(std::filesystem::path folder) : m_folder(std::move(folder)) {}

    // Pictures smaller than this many pixels rasterize faster than they load.
    static constexpr int kMinPixels = 512 * 512;
    // The folder keeps at most this many pictures (window sizes come and go); older ones go.
    static constexpr int kMaxFiles = 48;

    static std::uint64_t keyOf(std::string_view svgText, int width, int height);
    std::filesystem::path fileOf(std::uint64_t key) const;

    // The picture stored under `key` at exactly width x height, or null (missing, or a file
    // that fails a check: that one is logged, naming the file and what was wrong).
    SDL_Surface* load(std::uint64_t key, int width, int height) const;
    // Stores a 32-bit picture; false (and a log line) when the folder cannot be written.
    bool store(std::uint64_t key, SDL_Surface* picture) const;

private:
    void trim() const;
    std::filesystem::path m_folder;
};

} // namespace hs::sdl
