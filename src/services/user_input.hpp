#pragma once
// UserInput ("UserInput"): turns the host's pointer and per-finger touches into touch events
// per finger and keeps the process-wide snapshot of the first two fingers (UserInputState)
// that the screen saver and the tower's buttons use. Taps on buttons and on the scene reach
// them through the pointer router, not through here.

#include "engine/component.hpp"
#include "engine/input.hpp"
#include "platform/math.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace hs {

namespace engine {
class Scene;
}

enum TOUCH_EVENT : std::int32_t {
    TOUCH_BEGIN = 0,
    TOUCH_END = 1,
    TOUCH_MOVE = 2,
    TOUCH_STATIONARY = 3,
};

class UserInput : public engine::Component {
public:
    static constexpr int MAX_FINGERS = 5;

    // (type, finger, x, y in screen pixels, offset from where that finger came down).
    using Listener = std::function<void(TOUCH_EVENT, int, float, float, float, float)>;

    // Handlers of one finger and one phase; a handler is removed by the id add gave it.
    class ListenerList {
    public:
        int add(Listener listener);
        bool remove(int id);
        bool empty() const { return m_listeners.empty(); }
        void call(TOUCH_EVENT eType, int iId, float x, float y, float dx, float dy) const;

    private:
        std::vector<std::pair<int, Listener>> m_listeners;
        int m_iNextId = 1;
    };

    std::array<ListenerList, MAX_FINGERS> begin;
    std::array<ListenerList, MAX_FINGERS> move;
    // A lift and a rest both go here.
    std::array<ListenerList, MAX_FINGERS> end;
    // Where each finger's touch came down.
    std::array<platform::Vec2, MAX_FINGERS> delta{};

    void OnCreate() override;
    void OnUpdate(float dt) override;

    // Takes the touches of one frame as the host reported them, in order.
    [[gnu::noinline]] void HandleFrame(const std::vector<engine::Touch>& touches);

    // Writes one event of a finger into the snapshot; fingers other than 0 and 1 and types
    // it does not know change nothing.
    static void onTouch(TOUCH_EVENT eType, int iId, float x, float y, float dx, float dy);
    // Back to the start: nothing touched.
    static void ResetSnapshot();

private:
    void handleEvents(const std::vector<engine::Touch>& touches);
    bool PointerOverWidget() const;
    void Deliver(const engine::Touch& t);

    // A touch-down or lift of finger 0 (the pointer) takes its frame: what the host reported
    // after it waits for the next frame, so that a quick press and release are both seen.
    std::vector<engine::Touch> m_Pending;
    std::vector<engine::Touch> m_Events;
    // Fingers that are down (a bit per finger) and where they last were: a resting finger
    // reports no event of its own from the host, so it is reported as stationary here, as a
    // phone would. One word, so the untouched frame is told by one test.
    std::uint32_t m_uHeld = 0;
    bool held(int iFinger) const { return (m_uHeld >> iFinger & 1u) != 0; }
    void setHeld(int iFinger, bool bHeld) {
        const std::uint32_t bit = 1u << iFinger;
        m_uHeld = bHeld ? (m_uHeld | bit) : (m_uHeld & ~bit);
    }
    std::array<platform::Vec2, MAX_FINGERS> m_vLast{};
};

// Makes the scene's touch input object.
UserInput& AddUserInput(engine::Scene& scene);

} // namespace hs
