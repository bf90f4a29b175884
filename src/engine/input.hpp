#pragma once
// Touch, pointer and key input of one frame, filled by the host before the frame runs.

#include "platform/math.hpp"

#include <vector>

namespace hs::engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    // Screen pixels, origin at the lower left, y up (as Camera::worldToScreenPoint gives).
    platform::Vec2 position;
};

// The host adds what happened since the last frame; the scene manager clears it after the
// frame, so a "down this frame" flag is seen by exactly one frame.
struct Input {
    std::vector<Touch> touches;
    bool backKeyDown = false; // the device back key (escape on desktop)
    bool menuKeyDown = false;
    // A pointer went down on the UI (a finger, the mouse, a console tap or click): what
    // wakes a dimmed screen even where no touch reached the touch layer.
    bool pointerDown = false;

    void clearFrame() {
        touches.clear();
        backKeyDown = false;
        menuKeyDown = false;
        pointerDown = false;
    }
};

} // namespace hs::engine
