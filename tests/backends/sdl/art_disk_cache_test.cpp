/*
 * Checks that rasterized SVG pictures survive on disk and that bad files are replaced. The fixture
 * has an ArtDiskCache on one folder, and several tests point an ArtCache at that same folder, so a
 * file written through one is seen by the other under the shared key. Because ArtCache can draw
 * first and write later, tests that look at its files while it lives call waitForCacheWrites
 * first. The last test stands apart and checks how the default folder follows from the
 * environment.
 */
#include "backends/sdl/art_cache.hpp"
#include "backends/sdl/art_disk_cache.hpp"
#include "sdl_test_env.hpp"
#include "support/scratch_dir.hpp"

#include <SDL_image.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace hs::sdl {
namespace {

namespace fs = std::filesystem;

// 512 x 512: just large enough to be kept on disk.
constexpr std::string_view kBigSvg =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">)svg"
    R"svg(<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#0E1330"/>)svg"
    R"svg(<stop offset="1" stop-color="#FFD27A"/></linearGradient></defs>)svg"
    R"svg(<rect width="512" height="512" fill="url(#g)"/><circle cx="256" cy="256" r="180" fill="#F5B82E"/>)svg"
    R"svg(<ellipse cx="300" cy="120" rx="90" ry="40" fill="#ffffff" opacity="0.5"/></svg>)svg";
// At 64 x 64 this one lies below the size worth a file, so it serves as the picture that must stay
// out of the folder.
constexpr std::string_view kSmallSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"><rect width="64" height="64" fill="#F00"/></svg>)";

// The stream reads the text in place, so svg must stay alive during the call. The loader leaves
// the stream open, hence the close here. The caller owns the surface and must free it; a failed
// load gives null.
SDL_Surface* rasterize(std::string_view svg, int w, int h) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    return s;
}

// Rows of a surface without their padding, with its size and format in front.
std::string pixelsOf(const SDL_Surface* s) {
    // With size and format in front, two pictures with the same bytes but another shape do not
    // compare equal.
    std::string bytes =
        std::to_string(s->w) + "x" + std::to_string(s->h) + "/" + std::to_string(s->format->format);
    // Rows lie pitch bytes apart, which may be more than the pixels need, and the padding has no
    // defined content. The copy takes w * 4 bytes per row, 2048 for a width of 512, so the surface
    // must have four bytes per pixel.
    for (int y = 0; y < s->h; ++y)
        bytes.append(static_cast<const char*>(s->pixels) + y * s->pitch, static_cast<std::size_t>(s->w) * 4);
    return bytes;
}

int rgbaFiles(const fs::path& folder) {
    int n = 0;
    // With an error code, a folder that cannot be opened counts as 0 files instead of throwing.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        n += e.path().extension() == ".rgba" ? 1 : 0;
    return n;
}

class ArtDiskCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_scratch.write("art/ui/big.svg", kBigSvg);
        m_scratch.write("art/ui/small.svg", kSmallSvg);
    }
    // A good file of the big picture, as the cache writes it; its bytes.
    std::string storeBig() {
        SDL_Surface* s = rasterize(kBigSvg, 512, 512);
        EXPECT_NE(s, nullptr);
        EXPECT_TRUE(m_disk.store(m_key, s));
        SDL_FreeSurface(s);
        return hs::test::ScratchDir::read(m_disk.fileOf(m_key));
    }
    // These members are initialized in this order and each of the next two needs the one before
    // it: the scratch folder, the cache folder inside it, then the disk cache on that folder.
    hs::test::ScratchDir m_scratch{"hs_art_disk_test"};
    fs::path m_folder = m_scratch / "cache";
    ArtDiskCache m_disk{m_folder};
    // Exact sizes at scale 1 ask for 512 x 512, so an ArtCache drawing ui/big arrives at this same
    // key.
    std::uint64_t m_key = ArtDiskCache::keyOf(kBigSvg, 512, 512);
};

TEST_F(ArtDiskCacheTest, APictureComesBackPixelForPixelUnderAKeyOfItsTextAndSize) {
    SDL_Surface* original = rasterize(kBigSvg, 512, 512);
    ASSERT_NE(original, nullptr) << IMG_GetError();
    ASSERT_TRUE(m_disk.store(m_key, original));
    // A header of 40 bytes and four bytes per pixel: 40 + 1,048,576 = 1,048,616.
    EXPECT_EQ(fs::file_size(m_disk.fileOf(m_key)), 40u + 512u * 512u * 4u);
    SDL_Surface* loaded = m_disk.load(m_key, 512, 512);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(pixelsOf(loaded), pixelsOf(original));
    SDL_FreeSurface(loaded);
    SDL_FreeSurface(original);

    // One row less is enough to change the key, so a picture is not loaded for another size.
    EXPECT_NE(ArtDiskCache::keyOf(kBigSvg, 512, 511), m_key);
    EXPECT_NE(ArtDiskCache::keyOf(kSmallSvg, 512, 512), m_key);
    EXPECT_EQ(m_disk.load(ArtDiskCache::keyOf(kSmallSvg, 512, 512), 512, 512), nullptr) << "never stored";
}

TEST_F(ArtDiskCacheTest, TheArtCacheReadsLargePicturesFromTheFolderAndLeavesSmallOnesOut) {
    test::SoftwareTarget target(64, 64);
    ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
    {
        // The file count after this scope relies on the cache having finished its writing by the
        // time it is destroyed.
        ArtCache cache(target.renderer, m_scratch / "art");
        cache.setExactSizes(true);
        cache.setDiskCache(m_folder);
        EXPECT_FALSE(cache.get("ui/big", 1.0f).missing);
        EXPECT_FALSE(cache.get("ui/small", 1.0f).missing);
    }
    EXPECT_EQ(rgbaFiles(m_folder), 1) << "only the large picture is worth a file";
    ASSERT_TRUE(fs::exists(m_disk.fileOf(m_key)));

    // Put a plain blue picture in its place: a cache that reads the folder draws blue.
    SDL_Surface* blue = SDL_CreateRGBSurfaceWithFormat(0, 512, 512, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(blue, nullptr);
    SDL_FillRect(blue, nullptr, SDL_MapRGBA(blue->format, 0, 0, 255, 255));
    // Same key, so the blue picture replaces the file of the real one.
    ASSERT_TRUE(m_disk.store(m_key, blue));
    SDL_FreeSurface(blue);
    // A new cache has no textures from the first one, so it has to go to the folder.
    ArtCache cache(target.renderer, m_scratch / "art");
    cache.setExactSizes(true);
    cache.setDiskCache(m_folder);
    const ArtCache::Art art = cache.get("ui/big", 1.0f);
    ASSERT_FALSE(art.missing);
    EXPECT_TRUE(art.opaque);
    // A 64 x 64 part drawn on a 64 x 64 target is copied without scaling, so the pixel read back
    // is not blended by a filter.
    const SDL_Rect part{0, 0, 64, 64};
    SDL_RenderCopy(target.renderer, art.texture, &part, nullptr);
    const test::Rgba p = test::pixelAt(target.surface, 32, 32);
    // The gradient of the real picture starts in this corner at #0E1330, so red 0 with blue 255
    // shows that the stored file was drawn and not the SVG.
    EXPECT_EQ(p.r, 0);
    EXPECT_EQ(p.b, 255);
}

TEST_F(ArtDiskCacheTest, ANewLargePictureIsFirstDrawnFromAQuickCopyThenExactly) {
    test::SoftwareTarget target(64, 64);
    ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
    ArtCache cache(target.renderer, m_scratch / "art");
    cache.setExactSizes(true);
    cache.setDiskCache(m_folder);
    // Asks the texture itself for its size, because the quick copy and the exact picture differ
    // there.
    const auto sizeOf = [](SDL_Texture* t) {
        int w = 0, h = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
        return std::make_pair(w, h);
    };
    const ArtCache::Art quick = cache.get("ui/big", 1.0f);
    ASSERT_FALSE(quick.missing);
    EXPECT_EQ(sizeOf(quick.texture), std::make_pair(256, 256)) << "the stand-in is half the size";

    // The exact picture is made after the first get has returned. Without this wait, the second
    // get could still meet the quick copy.
    cache.waitForCacheWrites();
    const ArtCache::Art exact = cache.get("ui/big", 1.0f);
    EXPECT_EQ(sizeOf(exact.texture), std::make_pair(512, 512));
    EXPECT_EQ(cache.textureCount(), 1u) << "the exact picture took the quick one's place";
    ASSERT_TRUE(fs::exists(m_disk.fileOf(m_key))) << "and went to the disk cache";
    SDL_Surface* stored = m_disk.load(m_key, 512, 512);
    ASSERT_NE(stored, nullptr);
    // Comparing with a new rasterization proves that the file holds the exact picture and not the
    // 256 x 256 copy enlarged.
    SDL_Surface* fresh = rasterize(kBigSvg, 512, 512);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(pixelsOf(stored), pixelsOf(fresh)) << "exactly what a fresh rasterization gives";
    SDL_FreeSurface(stored);
    SDL_FreeSurface(fresh);
}

TEST_F(ArtDiskCacheTest, ADamagedFileIsReportedRasterizedAgainAndRewritten) {
    const std::string good = storeBig();
    ASSERT_EQ(good.size(), 40u + 512u * 512u * 4u);
    // Each case spoils a good file in one place and names a piece of the message it must cause.
    // For "another size", the width 512 is stored low byte first as 0, 2, 0, 0 from byte 16;
    // setting byte 17 to 1 makes it 256. The changed pixel is number 1000, counted after the 40
    // header bytes, and leaves the length right, so the checksum has to catch it.
    const struct {
        const char* name;
        void (*damage)(std::string&);
        const char* reported;
    } cases[] = {
        {"cut in its header", [](std::string& b) { b.resize(20); }, "shorter than its header"},
        {"wrong magic", [](std::string& b) { b[0] = 'X'; }, "wrong magic"},
        {"another key", [](std::string& b) { b[9] ^= 1; }, "key differs"},
        {"another size", [](std::string& b) { b[17] = 1; }, "holds 256x512 pixels, not 512x512"},
        {"unknown format", [](std::string& b) { b[24] = b[25] = b[26] = b[27] = 0; }, "pixel format"},
        {"cut in its pixels", [](std::string& b) { b.pop_back(); }, "shorter than its pixels"},
        {"too long", [](std::string& b) { b.push_back('x'); }, "longer than its pixels"},
        {"a changed pixel", [](std::string& b) { b[40 + 4 * 1000] ^= 0x10; }, "checksum"},
    };
    test::SoftwareTarget target(64, 64);
    ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts again from the good bytes, so damage from one case does not carry into the next.
        std::string bytes = good;
        c.damage(bytes);
        const fs::path file = m_disk.fileOf(m_key);
        m_scratch.write(fs::relative(file, m_scratch.path()), bytes);
        // Capturing starts anew for each case, which is why exactly one line is expected from the
        // load below.
        test::CapturedLog log;
        EXPECT_EQ(m_disk.load(m_key, 512, 512), nullptr);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(file.string()), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find(c.reported), std::string::npos) << log.lines[0];

        ArtCache cache(target.renderer, m_scratch / "art");
        cache.setExactSizes(true);
        cache.setDiskCache(m_folder);
        EXPECT_FALSE(cache.get("ui/big", 1.0f).missing) << "the picture is drawn all the same";
        cache.waitForCacheWrites();
        // Equality with the first file covers the header too, so the rewrite must give the same
        // key, size, format and checksum.
        EXPECT_EQ(hs::test::ScratchDir::read(file), good) << "and its file made whole again";
    }
}

TEST_F(ArtDiskCacheTest, TheFolderKeepsTheNewestPicturesAndNothingElseIsTouched) {
    const fs::path notes = m_scratch.write("cache/notes.txt", "not ours");
    SDL_Surface* dot = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(dot, nullptr);
    // Key k gets the time one hour ago plus k seconds. That makes key 1 the oldest and keeps the
    // order clear even where file times are coarse; the two files stored later are newer than all
    // of these.
    const auto past = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (int key = 1; key <= ArtDiskCache::kMaxFiles; ++key) {
        ASSERT_TRUE(m_disk.store(static_cast<std::uint64_t>(key), dot));
        fs::last_write_time(m_disk.fileOf(static_cast<std::uint64_t>(key)), past + std::chrono::seconds(key));
    }
    // Two files over the limit push out the two oldest, keys 1 and 2, and key 3 is the first to
    // stay. Both new keys must lie above kMaxFiles, or they would overwrite a file instead of
    // adding one.
    ASSERT_TRUE(m_disk.store(1000, dot));
    ASSERT_TRUE(m_disk.store(1001, dot));
    SDL_FreeSurface(dot);
    EXPECT_EQ(rgbaFiles(m_folder), ArtDiskCache::kMaxFiles);
    EXPECT_FALSE(fs::exists(m_disk.fileOf(1)));
    EXPECT_FALSE(fs::exists(m_disk.fileOf(2)));
    EXPECT_TRUE(fs::exists(m_disk.fileOf(3)));
    EXPECT_TRUE(fs::exists(m_disk.fileOf(1001)));
    EXPECT_TRUE(fs::exists(notes));
}

// Sets or clears an environment variable for the life of the object.
class EnvVar {
public:
    // The old value is copied into a string at once, because setenv and unsetenv may invalidate
    // what getenv returned. A null value unsets the variable, while "" sets it to an empty text.
    EnvVar(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvVar() {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }
    // A copy would restore the variable a second time, possibly after someone else had set it.
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    // Kept as a pointer and used again in the destructor, so the name must outlive the object;
    // string literals do.
    const char* m_name;
    // Empty means the variable was not set before, which differs from being set to "".
    std::optional<std::string> m_old;
};

TEST(ArtCacheFolder, FollowsXdgCacheHomeAndIgnoresARelativeOne) {
    // An absolute XDG_CACHE_HOME wins. A relative, empty or unset one falls back to .cache under
    // HOME, and with HOME unset or relative as well there is no folder at all.
    const struct {
        const char* xdg;
        const char* home;
        std::optional<fs::path> folder;
    } cases[] = {
        {"/c", "/h", fs::path("/c/hoardspire/art")},
        {"relative/c", "/h", fs::path("/h/.cache/hoardspire/art")},
        {nullptr, "/h", fs::path("/h/.cache/hoardspire/art")},
        {"", "/h", fs::path("/h/.cache/hoardspire/art")},
        {nullptr, nullptr, std::nullopt},
        {nullptr, "h", std::nullopt},
    };
    for (const auto& c : cases) {
        // Both variables return to their earlier values at the end of each round, so the cases do
        // not affect one another.
        EnvVar xdg("XDG_CACHE_HOME", c.xdg);
        EnvVar home("HOME", c.home);
        EXPECT_EQ(defaultArtCacheFolder(), c.folder)
            << "XDG_CACHE_HOME=" << (c.xdg ? c.xdg : "(unset)") << " HOME=" << (c.home ? c.home : "(unset)");
    }
}

} // namespace
} // namespace hs::sdl
