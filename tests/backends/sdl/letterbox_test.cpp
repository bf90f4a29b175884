#include "backends/sdl/letterbox.hpp"

#include <gtest/gtest.h>

namespace hs::sdl {
namespace {

struct FitCase {
    int w, h;
    float scale, offsetX, offsetY;
};

class LetterboxFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(LetterboxFit, FillsTheShorterSideAndCentresTheRoot) {
    const FitCase c = GetParam();
    const Letterbox box = Letterbox::fit(c.w, c.h);
    EXPECT_FLOAT_EQ(box.scale, c.scale);
    EXPECT_FLOAT_EQ(box.offsetX, c.offsetX);
    EXPECT_FLOAT_EQ(box.offsetY, c.offsetY);

    // The corners of the UI root land on the viewport's corners, and back.
    const platform::Vec2 topLeft = box.uiToWindow({-540, 960});
    EXPECT_NEAR(topLeft.x, c.offsetX, 1e-3);
    EXPECT_NEAR(topLeft.y, c.offsetY, 1e-3);
    const platform::Vec2 bottomRight = box.uiToWindow({540, -960});
    EXPECT_NEAR(bottomRight.x, c.offsetX + 1080 * c.scale, 1e-3);
    EXPECT_NEAR(bottomRight.y, c.offsetY + 1920 * c.scale, 1e-3);
    for (platform::Vec2 ui : {platform::Vec2{0, 0}, {-540, 960}, {123.5f, -700}, {539, 250}}) {
        const platform::Vec2 back = box.windowToUi(box.uiToWindow(ui));
        EXPECT_NEAR(back.x, ui.x, 1e-2);
        EXPECT_NEAR(back.y, ui.y, 1e-2);
    }
    // The window's centre is the UI origin; y grows upwards.
    const platform::Vec2 centre = box.windowToUi({c.w / 2.0f, c.h / 2.0f});
    EXPECT_NEAR(centre.x, 0, 1e-3);
    EXPECT_NEAR(centre.y, 0, 1e-3);
    EXPECT_GT(box.windowToUi({c.w / 2.0f, c.h / 2.0f - 10}).y, 0);
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, LetterboxFit,
                         ::testing::Values(FitCase{1080, 1920, 1.0f, 0, 0},          // exact
                                           FitCase{540, 960, 0.5f, 0, 0},            // smaller, same shape
                                           FitCase{1920, 1080, 0.5625f, 656.25f, 0}, // landscape: side bars
                                           FitCase{1080, 2400, 1.0f, 0, 240}, // taller: bars above and below
                                           FitCase{1081, 1920, 1.0f, 0.5f, 0})); // one spare column

TEST(Letterbox, PointsOnTheBarsAreOutsideTheRoot) {
    const Letterbox box = Letterbox::fit(1920, 1080);
    EXPECT_FALSE(box.containsWindowPoint({100, 500}));
    EXPECT_FALSE(box.containsWindowPoint({1900, 500}));
    EXPECT_TRUE(box.containsWindowPoint({960, 540}));
    // A point on the left bar maps beyond the root's left edge.
    EXPECT_LT(box.windowToUi({100, 540}).x, -540);
}

TEST(Letterbox, EmptyWindowMapsEverythingToTheCentre) {
    const Letterbox box = Letterbox::fit(0, 0);
    EXPECT_EQ(box.scale, 0.0f);
    const platform::Vec2 ui = box.windowToUi({10, 10});
    EXPECT_EQ(ui.x, 0.0f);
    EXPECT_EQ(ui.y, 0.0f);
    EXPECT_FALSE(box.containsWindowPoint({0, 0}));
}

} // namespace
} // namespace hs::sdl
