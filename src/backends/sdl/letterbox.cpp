/*
 * Computes the scale and offsets that place the UI root in a window, and converts points both ways
 * with them.
 */
#include "backends/sdl/letterbox.hpp"

#include <algorithm>

namespace hs::sdl {

Letterbox Letterbox::fit(int windowWidth, int windowHeight) {
    Letterbox box;
    box.windowWidth = windowWidth;
    box.windowHeight = windowHeight;
    if (windowWidth <= 0 || windowHeight <= 0) {
        // Half the size as offset puts the empty root at the window's centre, and scale 0 lets
        // windowToUi avoid dividing by it.
        box.scale = 0.0f;
        box.offsetX = static_cast<float>(std::max(windowWidth, 0)) / 2.0f;
        box.offsetY = static_cast<float>(std::max(windowHeight, 0)) / 2.0f;
        return box;
    }
    const float w = static_cast<float>(windowWidth);
    const float h = static_cast<float>(windowHeight);
    // The tighter side decides: 1920 x 1080 gives min(1.78, 0.5625), so the root is 607.5 x 1080
    // with bars of 656.25 on the left and right.
    box.scale = std::min(w / kUiWidth, h / kUiHeight);
    box.offsetX = (w - box.viewportWidth()) / 2.0f;
    box.offsetY = (h - box.viewportHeight()) / 2.0f;
    return box;
}

platform::Vec2 Letterbox::windowToUi(platform::Vec2 window) const {
    if (scale <= 0.0f)
        return {0.0f, 0.0f};
    const float cx = offsetX + viewportWidth() / 2.0f;
    const float cy = offsetY + viewportHeight() / 2.0f;
    return {(window.x - cx) / scale, (cy - window.y) / scale};
}

platform::Vec2 Letterbox::uiToWindow(platform::Vec2 ui) const {
    const float cx = offsetX + viewportWidth() / 2.0f;
    const float cy = offsetY + viewportHeight() / 2.0f;
    return {cx + ui.x * scale, cy - ui.y * scale};
}

bool Letterbox::containsWindowPoint(platform::Vec2 window) const {
    // Right and bottom edges are excluded, so a root of size 0 contains no point.
    return window.x >= offsetX && window.x < offsetX + viewportWidth() && window.y >= offsetY &&
           window.y < offsetY + viewportHeight();
}

} // namespace hs::sdl
