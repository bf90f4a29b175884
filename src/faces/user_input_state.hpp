#pragma once
// The process-wide snapshot of the first two fingers that the touch layer keeps: a button
// handler clears the new-touch flag of finger 0 after a click, so that the press does not
// also count as a tap on the scene or wake the screen saver's timer twice.

#include <array>

namespace hs {

struct UserInputState {
    static inline std::array<bool, 2> s_bTouchBegin{};
};

} // namespace hs
