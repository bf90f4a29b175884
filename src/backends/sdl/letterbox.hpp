#pragma once
// Fits the portrait UI root (1080 x 1920 virtual pixels, origin at the centre, y up) into a
// window of any shape: the largest uniform scale that shows all of it, centred, with bars
// on the long sides.

#include "platform/math.hpp"

namespace hs::sdl {

inline constexpr float kUiWidth = 1080.0f;
inline constexpr float kUiHeight = 1920.0f;

struct Letterbox {
    int windowWidth = 0;
    int windowHeight = 0;
    float scale = 1.0f;   // window pixels per virtual pixel
    float offsetX = 0.0f; // left edge of the UI root in window pixels
    float offsetY = 0.0f; // top edge of the UI root in window pixels

    // A zero or negative size yields scale 0; every mapping then gives the centre.
    static Letterbox fit(int windowWidth, int windowHeight);

    float viewportWidth() const { return kUiWidth * scale; }
    float viewportHeight() const { return kUiHeight * scale; }

    // Window pixel (x right, y down, origin top-left) to UI units (origin centre, y up).
    platform::Vec2 windowToUi(platform::Vec2 window) const;
    platform::Vec2 uiToWindow(platform::Vec2 ui) const;
    // True when the window pixel lies on the UI root rather than on a bar.
    bool containsWindowPoint(platform::Vec2 window) const;
};

} // namespace hs::sdl
