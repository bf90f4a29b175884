#pragma once
// The process-wide snapshot of the first two fingers that the touch layer keeps, after the
// latest event of each: a button handler clears the new-touch flag of finger 0 after a
// click, so that the press does not also count as a tap on the scene or wake the screen
// saver's timer twice. Nothing clears it per frame.

#include <algorithm>
#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace hs {

// A finger's new-touch flag. What sleeps until the next touch (the dimmed screen) hangs a
// waker on it, called whenever the flag is raised, however it is written.
class TouchBeginFlag {
public:
    TouchBeginFlag() = default;
    // A copy carries the value only: the wakers stay with the flag they were hung on.
    TouchBeginFlag(const TouchBeginFlag& other) : m_bRaised(other.m_bRaised) {}
    TouchBeginFlag& operator=(const TouchBeginFlag& other) { return *this = other.m_bRaised; }
    TouchBeginFlag& operator=(bool bRaised) {
        m_bRaised = bRaised;
        if (bRaised)
            for (const auto& waker : m_Wakers)
                waker.second();
        return *this;
    }
    operator bool() const { return m_bRaised; }

    // A waker is taken off by the owner it was hung with.
    void addWaker(const void* owner, std::function<void()> waker) {
        m_Wakers.emplace_back(owner, std::move(waker));
    }
    void removeWakers(const void* owner) {
        std::erase_if(m_Wakers, [owner](const auto& w) { return w.first == owner; });
    }

private:
    bool m_bRaised = false;
    std::vector<std::pair<const void*, std::function<void()>>> m_Wakers;
};

struct UserInputState {
    static inline std::array<TouchBeginFlag, 2> s_bTouchBegin{};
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
