/*
 * Checks the way from a visual id to a drawable texture in three steps: the id becomes a file
 * name, the root element of the SVG gives size, anchor and slices, and ArtCache rasterizes the
 * file for a scale. Names and headers that cannot be used give an empty result, while ArtCache
 * answers with a placeholder texture, so its callers still have something to draw.
 */
#include "backends/sdl/art_cache.hpp"
#include "sdl_test_env.hpp"
#include "support/scratch_dir.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace hs::sdl {
namespace {

namespace fs = std::filesystem;

TEST(ArtInfo, ReadsSizeAnchorAndSlicesFromTheRootElement) {
    const auto plain = svgArtInfo(
        R"(<?xml version="1.0"?><svg xmlns="http://www.w3.org/2000/svg" width="80" height="60px">)");
    ASSERT_TRUE(plain);
    // The "px" unit is accepted and dropped: "60px" reads as 60.
    EXPECT_EQ(plain->size, (platform::Vec2{80, 60}));
    EXPECT_FALSE(plain->anchor);
    EXPECT_FALSE(plain->slice);

    // Without width and height, the size comes from the last two numbers of the viewBox. A single
    // slice number stands for all four sides.
    const auto boxed = svgArtInfo(R"(<svg viewBox="0 0 1080 860" data-anchor="540 860" data-slice="48">)");
    ASSERT_TRUE(boxed);
    EXPECT_EQ(boxed->size, (platform::Vec2{1080, 860}));
    ASSERT_TRUE(boxed->anchor);
    EXPECT_EQ(*boxed->anchor, (platform::Vec2{540, 860}));
    ASSERT_TRUE(boxed->slice);
    EXPECT_EQ(*boxed->slice, (platform::Vec4{48, 48, 48, 48}));

    const auto four = svgArtInfo(R"(<svg width="10" height="10" data-slice="1 2 3 4">)");
    ASSERT_TRUE(four && four->slice);
    EXPECT_EQ(*four->slice, (platform::Vec4{1, 2, 3, 4}));

    // No usable size: percentages, nothing at all, not an SVG.
    EXPECT_FALSE(svgArtInfo(R"(<svg width="100%" height="100%">)"));
    EXPECT_FALSE(svgArtInfo(R"(<svg>)"));
    EXPECT_FALSE(svgArtInfo("hello"));
    // <svgx> is not the root element.
    EXPECT_FALSE(svgArtInfo(R"(<svgx width="1" height="1">)"));
}

TEST(ArtInfo, VisualIdsMapToFilesAndNeverToOtherFolders) {
    // The "ui:" prefix selects the ui folder; other ids go to world, with the slash turned into an
    // underscore, so "monster/03" becomes "world/monster_03".
    EXPECT_EQ(artFileForVisual("ui:GUI_icon_gold"), "ui/GUI_icon_gold");
    EXPECT_EQ(artFileForVisual("monster/03"), "world/monster_03");
    EXPECT_EQ(artFileForVisual("hero"), "world/hero");
    EXPECT_FALSE(artFileForVisual(""));
    EXPECT_FALSE(artFileForVisual("ui:"));
    // The result is used as a path below the art folder, so an id that climbs out of it must give
    // nothing.
    EXPECT_FALSE(artFileForVisual("../../etc/passwd"));
    EXPECT_FALSE(artFileForVisual("ui:a b"));
}

class ArtCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_scratch.write(
            "ui/ok.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">)"
            R"(<rect x="0" y="0" width="40" height="20" fill="#F5B82E"/></svg>)");
        // This file exists but does not parse, which is a different failure from a file that is
        // not there.
        m_scratch.write("ui/broken.svg", "this is not a picture");
    }
    hs::test::ScratchDir m_scratch{"hs_art_test"};
    fs::path m_dir = m_scratch.path();
};

TEST_F(ArtCacheTest, RasterizesAtTheRequestedScaleAndReusesTheTexture) {
    test::SoftwareTarget target(64, 64);
    ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
    ArtCache cache(target.renderer, m_dir);
    const ArtCache::Art a = cache.get("ui/ok", 2.0f);
    ASSERT_FALSE(a.missing);
    int w = 0, h = 0;
    SDL_QueryTexture(a.texture, nullptr, nullptr, &w, &h);
    // 40 x 20 at scale 2 gives 80 x 40 pixels, while info.size below stays in the picture's own
    // units.
    EXPECT_EQ(w, 80);
    EXPECT_EQ(h, 40);
    EXPECT_EQ(a.info.size, (platform::Vec2{40, 20}));
    // A slightly different scale falls in the same bucket; a much larger one does not.
    EXPECT_EQ(cache.get("ui/ok", 1.95f).texture, a.texture);
    EXPECT_NE(cache.get("ui/ok", 4.0f).texture, a.texture);
    EXPECT_EQ(cache.textureCount(), 2u);
}

TEST_F(ArtCacheTest, MissingOrBrokenArtDrawsThePlaceholderAndIsLoggedOnce) {
    test::SoftwareTarget target(64, 64);
    ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
    // Declared before the cache, so it still captures while the cache is destroyed.
    test::CapturedLog log;
    ArtCache cache(target.renderer, m_dir);
    // Asking repeatedly shows that a failure is remembered: three rounds, yet one log line per
    // file.
    for (int i = 0; i < 3; ++i) {
        const ArtCache::Art missing = cache.get("ui/GUI_no_such_sprite", 1.0f);
        EXPECT_TRUE(missing.missing);
        EXPECT_NE(missing.texture, nullptr) << "the placeholder must be drawable";
        const ArtCache::Art broken = cache.get("ui/broken", 1.0f);
        EXPECT_TRUE(broken.missing);
        EXPECT_EQ(broken.texture, missing.texture);
    }
    EXPECT_EQ(log.count("ui/GUI_no_such_sprite"), 1);
    EXPECT_EQ(log.count("broken.svg"), 1);
    EXPECT_FALSE(cache.exists("ui/GUI_no_such_sprite"));
    // One entry for the absent file and one for the broken one, however often they were asked for.
    EXPECT_EQ(cache.missingFiles().size(), 2u);
}

} // namespace
} // namespace hs::sdl
