#pragma once
// The process-wide snapshot of the first two fingers that the touch layer keeps, after the
// latest event of each: a button handler clears the new-touch flag of finger 0 after a
// click, so that the press does not also count as a tap on the scene or wake the screen
// saver's timer twice. Nothing clears it per frame.

#include <array>

namespace hs {

struct UserInputState {
    static inline std::array<bool, 2> s_bTouchBegin{};
    static inline std::array<bool, 2> s_bTouchEnd{};
    static inline std::array<bool, 2> s_bTouchMove{};
    static inline std::array<bool, 2> s_bTouchStationary{};
    // Screen pixels of the event.
    static inline std::array<float, 2> s_fTouchPos_x{};
    static inline std::array<float, 2> s_fTouchPos_y{};
    // The offset from where the finger came down (0 for a touch-down).
    static inline std::array<float, 2> s_fTouchMove_x{};
    static inline std::array<float, 2> s_fTouchMove_y{};
};

} // namespace hs
