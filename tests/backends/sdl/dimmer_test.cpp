/*
 * Draws a white picture, darkens it with drawBrightness and reads back the grey that results.
 */
#include "backends/sdl/dimmer.hpp"
#include "sdl_test_env.hpp"

#include <gtest/gtest.h>

namespace hs::sdl {
namespace {

TEST(Dimmer, DarkensByTheBrightnessAndLeavesTheSystemsOwnAlone) {
    // White times brightness, with room for rounding: 0.1 * 255 = 25.5 lies within 24 to 27. A
    // negative brightness leaves the picture unchanged.
    const struct {
        float brightness;
        int lo, hi; // the grey a white picture turns into
    } cases[] = {
        {-1.0f, 255, 255}, {1.0f, 255, 255}, {0.1f, 24, 27}, {0.5f, 126, 129}, {0.0f, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.brightness);
        test::SoftwareTarget target(8, 8);
        ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
        SDL_SetRenderDrawColor(target.renderer, 255, 255, 255, 255);
        SDL_RenderClear(target.renderer);
        drawBrightness(target.renderer, c.brightness);
        SDL_RenderPresent(target.renderer);
        // Opposite corners show that the whole target is covered.
        for (auto [x, y] : {std::pair{0, 0}, std::pair{7, 7}}) {
            const test::Rgba p = test::pixelAt(target.surface, x, y);
            EXPECT_GE(p.r, c.lo);
            EXPECT_LE(p.r, c.hi);
            EXPECT_EQ(p.r, p.b);
        }
    }
}

} // namespace
} // namespace hs::sdl
