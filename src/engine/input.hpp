#pragma once
// Touch, pointer and key input of one frame, filled by the host before the frame runs.

#include "platform/math.hpp"

#include <vector>

namespace hs::engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// The keys the game plays with on a keyboard; the host maps its own key codes onto these.
enum class GameKey { Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Space, M, Up, Down, Left, Right, Enter };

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
    // Game keys pressed since the last frame, in order (held keys do not repeat). The list
    // keeps its storage between frames.
    std::vector<GameKey> keys;

    // Anything at all for this frame: what wakes the components that sleep between inputs.
    bool holdsAnything() const {
        return !touches.empty() || !keys.empty() || backKeyDown || menuKeyDown || pointerDown;
    }

    void clearFrame() {
        touches.clear();
        keys.clear();
        backKeyDown = false;
        menuKeyDown = false;
        pointerDown = false;
    }
};

} // namespace hs::engine
