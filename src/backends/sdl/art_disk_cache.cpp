/*
 * Saves rasterized pictures as checksummed files and hands one back only when its header, size,
 * length and pixels all agree with the request. A key made from the SVG text and pixel size names
 * the file, so load and store must be given the same key for the same picture. store builds the
 * whole file in memory, writes it under a temporary name, renames it and then trims the folder. A
 * failure on either side is reported by the return value, and the files can be made again.
 */
#include "backends/sdl/art_disk_cache.hpp"

#include "platform/log.hpp"

#include <SDL_image.h>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

namespace hs::sdl {

namespace fs = std::filesystem;

namespace {

constexpr std::array<char, 8> kMagic = {'H', 'S', 'R', 'G', 'B', 'A', '1', '\n'};
// Offset of the first pixel: 8 + 8 + 4 + 4 + 4 + 4 + 8 bytes. load and store spell out the same
// offsets, so a layout change must touch both and the magic.
constexpr std::size_t kHeaderBytes = 40;

// Continues from the value already in h, so successive calls hash their inputs as one run of
// bytes.
void fnv(std::uint64_t& h, const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 0x100000001b3ULL;
    }
}

// Eight bytes at a time: a few tenths of a millisecond for the title picture.
std::uint64_t checksum(const unsigned char* p, std::size_t n) {
    // Mixing in the length gives inputs of different lengths different starting values.
    std::uint64_t h = 0xcbf29ce484222325ULL ^ n;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w = 0;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0x9E3779B97F4A7C15ULL;
        // Multiplying only carries bits upward; this shift brings high bits back down so they
        // affect the low ones too.
        h ^= h >> 29;
    }
    // The 0 to 7 bytes left over: for n = 20 the loop takes 16 and this takes 4.
    fnv(h, p + i, n - i);
    return h;
}

// Stores the lowest byte first whatever the machine's order: 0x01020304 becomes 04 03 02 01.
void putU32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void putU64(unsigned char* p, std::uint64_t v) {
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}
std::uint32_t getU32(const unsigned char* p) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}
std::uint64_t getU64(const unsigned char* p) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

// Both load and store compute a row as width x 4 bytes, which holds only for the formats accepted
// here.
bool usableFormat(std::uint32_t format) {
    return SDL_BITSPERPIXEL(format) == 32 && SDL_BYTESPERPIXEL(format) == 4 &&
           SDL_ISPIXELFORMAT_ALPHA(format) && !SDL_ISPIXELFORMAT_INDEXED(format) &&
           !SDL_ISPIXELFORMAT_FOURCC(format);
}

// Keeps trim away from foreign files and from temporary ones, whose names go on after ".rgba".
bool isCacheFileName(const fs::path& p) {
    const std::string name = p.filename().string();
    if (name.size() != 16 + 5 || !name.ends_with(".rgba"))
        return false;
    return std::all_of(name.begin(), name.begin() + 16,
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

} // namespace

std::optional<fs::path> defaultArtCacheFolder() {
    // The XDG rule: a relative XDG_CACHE_HOME is invalid and ignored.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg != nullptr && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "hoardspire" / "art";
    // An empty or relative HOME is passed over too, so the cache never depends on the working
    // directory.
    if (const char* home = std::getenv("HOME"); home != nullptr && fs::path(home).is_absolute())
        return fs::path(home) / ".cache" / "hoardspire" / "art";
    return std::nullopt;
}

std::uint64_t ArtDiskCache::keyOf(std::string_view svgText, int width, int height) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    fnv(h, kMagic.data(), kMagic.size());
    // The version loaded at run time, not the one in the headers, so upgrading SDL_image without a
    // rebuild also changes the keys.
    const SDL_version* image = IMG_Linked_Version();
    const int numbers[] = {image->major, image->minor, image->patch, width, height};
    fnv(h, numbers, sizeof numbers);
    fnv(h, svgText.data(), svgText.size());
    return h;
}

fs::path ArtDiskCache::fileOf(std::uint64_t key) const {
    // 16 digits, 5 for the extension and the terminator need 22 bytes. Zero padding keeps names at
    // the length isCacheFileName expects: key 255 gives 00000000000000ff.rgba.
    char name[24];
    std::snprintf(name, sizeof name, "%016llx.rgba", static_cast<unsigned long long>(key));
    return m_folder / name;
}

// The caller owns the returned surface and must free it.
SDL_Surface* ArtDiskCache::load(std::uint64_t key, int width, int height) const {
    const fs::path file = fileOf(key);
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return nullptr; // not made yet
    const auto bad = [&](const std::string& what) -> SDL_Surface* {
        platform::log::warning("art: ignoring the cached picture " + file.string() + ": " + what +
                               "; rasterizing it again");
        return nullptr;
    };
    std::array<unsigned char, kHeaderBytes> header{};
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size()))
        return bad("shorter than its header");
    if (std::memcmp(header.data(), kMagic.data(), kMagic.size()) != 0)
        return bad("not a picture of this cache (wrong magic bytes)");
    if (getU64(header.data() + 8) != key)
        return bad("made for another picture (key differs from its name)");
    // Compared before anything is allocated, so the surface and read sizes come from the request,
    // not from the file.
    const std::uint32_t w = getU32(header.data() + 16), h = getU32(header.data() + 20);
    if (w != static_cast<std::uint32_t>(width) || h != static_cast<std::uint32_t>(height))
        return bad("holds " + std::to_string(w) + "x" + std::to_string(h) + " pixels, not " +
                   std::to_string(width) + "x" + std::to_string(height));
    const std::uint32_t format = getU32(header.data() + 24);
    if (!usableFormat(format) || getU32(header.data() + 28) != 0)
        return bad("unknown pixel format " + std::to_string(format));
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
    if (s == nullptr)
        return nullptr;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    auto* pixels = static_cast<unsigned char*>(s->pixels);
    bool ok = true;
    // SDL may pad rows while the file has none; without padding one read fills the whole surface.
    if (static_cast<std::size_t>(s->pitch) == row) {
        ok = static_cast<bool>(
            in.read(reinterpret_cast<char*>(pixels), static_cast<std::streamsize>(row * h)));
    } else {
        for (int y = 0; y < height && ok; ++y)
            ok = static_cast<bool>(
                in.read(reinterpret_cast<char*>(pixels + y * s->pitch), static_cast<std::streamsize>(row)));
    }
    // After a full read the next byte must be the end of the file.
    if (!ok || in.peek() != std::char_traits<char>::eof()) {
        SDL_FreeSurface(s);
        return bad(ok ? "longer than its pixels" : "shorter than its pixels");
    }
    std::uint64_t sum = 0;
    if (static_cast<std::size_t>(s->pitch) == row) {
        sum = checksum(pixels, row * h);
    } else {
        // The checksum covers rows back to back, so padded rows are packed first to match what
        // store summed.
        std::vector<unsigned char> all(row * h);
        for (int y = 0; y < height; ++y)
            std::memcpy(all.data() + y * row, pixels + y * s->pitch, row);
        sum = checksum(all.data(), all.size());
    }
    if (sum != getU64(header.data() + 32)) {
        SDL_FreeSurface(s);
        return bad("its pixels do not match their checksum");
    }
    return s;
}

bool ArtDiskCache::store(std::uint64_t key, SDL_Surface* picture) const {
    if (picture == nullptr || !usableFormat(picture->format->format))
        return false;
    std::error_code ec;
    // The return value is also false when the folder already exists, so only ec tells of failure.
    fs::create_directories(m_folder, ec);
    if (ec) {
        platform::log::info("art: cannot make the cache folder " + m_folder.string() + " (" + ec.message() +
                            "); the title picture is rasterized at every start");
        return false;
    }
    const std::size_t row = static_cast<std::size_t>(picture->w) * 4;
    // Starts zeroed, which leaves bytes 28-31 at the zero load insists on.
    std::vector<unsigned char> bytes(kHeaderBytes + row * static_cast<std::size_t>(picture->h));
    std::memcpy(bytes.data(), kMagic.data(), kMagic.size());
    putU64(bytes.data() + 8, key);
    putU32(bytes.data() + 16, static_cast<std::uint32_t>(picture->w));
    putU32(bytes.data() + 20, static_cast<std::uint32_t>(picture->h));
    putU32(bytes.data() + 24, picture->format->format);
    const auto* pixels = static_cast<const unsigned char*>(picture->pixels);
    for (int y = 0; y < picture->h; ++y)
        std::memcpy(bytes.data() + kHeaderBytes + y * row, pixels + y * picture->pitch, row);
    // Must follow the row copies, since it sums the pixels already in the buffer.
    putU64(bytes.data() + 32, checksum(bytes.data() + kHeaderBytes, bytes.size() - kHeaderBytes));

    const fs::path file = fileOf(key);
    // Same folder as the final file, so the rename stays within one file system.
    fs::path temp = file;
    temp += ".tmp" + std::to_string(SDL_GetTicks64());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes buffered bytes, so a full disk shows in the test below.
        out.close();
        if (!out) {
            fs::remove(temp, ec);
            platform::log::info("art: cannot write the cached picture " + temp.string());
            return false;
        }
    }
    // Replaces an existing file of the same key.
    fs::rename(temp, file, ec);
    if (ec) {
        fs::remove(temp, ec);
        platform::log::info("art: cannot put the cached picture in place as " + file.string());
        return false;
    }
    trim();
    return true;
}

void ArtDiskCache::trim() const {
    std::vector<std::pair<fs::file_time_type, fs::path>> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(m_folder, ec))
        if (entry.is_regular_file(ec) && isCacheFileName(entry.path()))
            files.emplace_back(entry.last_write_time(ec), entry.path());
    if (files.size() <= static_cast<std::size_t>(kMaxFiles))
        return;
    // Oldest write first; load does not update the time, so age counts from storing, not from last
    // use.
    std::sort(files.begin(), files.end());
    // With 50 files this removes indexes 0 and 1 and leaves 48.
    for (std::size_t i = 0; i + kMaxFiles < files.size(); ++i)
        fs::remove(files[i].second, ec);
}

} // namespace hs::sdl
