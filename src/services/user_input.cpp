#include "services/user_input.hpp"

#include "engine/camera.hpp"
#include "engine/pointer_router.hpp"
#include "engine/scene.hpp"
#include "faces/scene_names.hpp"
#include "faces/user_input_state.hpp"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace hs {

namespace {

// More than a frame's worth of events of any real hand; beyond it the oldest wait no more.
constexpr std::size_t kMaxPending = 256;

bool isPointerEvent(const engine::Touch& t) {
    return t.fingerId == 0 && (t.phase == engine::TouchPhase::Began || t.phase == engine::TouchPhase::Ended);
}

} // namespace

int UserInput::ListenerList::add(Listener listener) {
    const int iId = m_iNextId++;
    m_listeners.emplace_back(iId, std::move(listener));
    return iId;
}

bool UserInput::ListenerList::remove(int id) {
    const auto it =
        std::find_if(m_listeners.begin(), m_listeners.end(), [id](const auto& l) { return l.first == id; });
    if (it == m_listeners.end())
        return false;
    m_listeners.erase(it);
    return true;
}

void UserInput::ListenerList::call(TOUCH_EVENT eType, int iId, float x, float y, float dx, float dy) const {
    for (const auto& [id, listener] : m_listeners)
        listener(eType, iId, x, y, dx, dy);
}

void UserInput::OnCreate() {
    setWakesOnInput(true);
    for (int i = 0; i < 2; ++i) {
        begin[static_cast<std::size_t>(i)].add(&UserInput::onTouch);
        end[static_cast<std::size_t>(i)].add(&UserInput::onTouch);
        move[static_cast<std::size_t>(i)].add(&UserInput::onTouch);
    }
}

void UserInput::OnUpdate(float) {
    const std::vector<engine::Touch>& touches = scene().input().touches;
    // The untouched frame, told apart without the call.
    if (touches.empty() && m_Pending.empty() && m_uHeld == 0) {
        m_Events.clear();
        // No finger down and nothing held over: the next frame with input wakes it.
        setNeedsUpdate(false);
        return;
    }
    HandleFrame(touches);
}

void UserInput::onTouch(TOUCH_EVENT eType, int iId, float x, float y, float dx, float dy) {
    if (iId < 0 || iId > 1)
        return;
    if (eType != TOUCH_BEGIN && eType != TOUCH_END && eType != TOUCH_MOVE && eType != TOUCH_STATIONARY)
        return;
    const auto i = static_cast<std::size_t>(iId);
    using S = UserInputState;
    S::s_bTouchBegin[i] = eType == TOUCH_BEGIN;
    S::s_bTouchEnd[i] = eType == TOUCH_END;
    S::s_bTouchMove[i] = eType == TOUCH_MOVE;
    S::s_bTouchStationary[i] = eType == TOUCH_STATIONARY;
    S::s_fTouchPos_x[i] = x;
    S::s_fTouchPos_y[i] = y;
    S::s_fTouchMove_x[i] = eType == TOUCH_BEGIN ? 0.0f : dx;
    S::s_fTouchMove_y[i] = eType == TOUCH_BEGIN ? 0.0f : dy;
}

void UserInput::ResetSnapshot() {
    UserInputState::s_bTouchBegin = {};
    UserInputState::s_bTouchEnd = {};
    UserInputState::s_bTouchMove = {};
    UserInputState::s_bTouchStationary = {};
    UserInputState::s_fTouchPos_x = {};
    UserInputState::s_fTouchPos_y = {};
    UserInputState::s_fTouchMove_x = {};
    UserInputState::s_fTouchMove_y = {};
}

bool UserInput::PointerOverWidget() const {
    const engine::Scene& s = scene();
    const platform::Vec2 ui = engine::screenToUi(m_vLast[0], s.screen().width, s.screen().height);
    // The scene's own tap area is the battle or the tower, not a widget over them.
    const engine::UiHit hit = engine::hitTest(const_cast<engine::Scene&>(s), ui);
    return hit.widget != nullptr && hit.tapArea == nullptr;
}

void UserInput::HandleFrame(const std::vector<engine::Touch>& touches) {
    handleEvents(touches);
    // A finger left resting or events held over are work for the next frames, input or not.
    if (m_uHeld != 0 || !m_Pending.empty())
        setNeedsUpdate(true);
}

void UserInput::handleEvents(const std::vector<engine::Touch>& touches) {
    // Most frames nobody touches the screen: no events, no finger resting, nothing to hand on.
    if (touches.empty() && m_Pending.empty() && m_uHeld == 0) {
        m_Events.clear();
        return;
    }
    // One list reused every frame: a finger resting on the screen costs no allocation.
    std::vector<engine::Touch>& events = m_Events;
    events.assign(m_Pending.begin(), m_Pending.end());
    m_Pending.clear();
    events.insert(events.end(), touches.begin(), touches.end());
    for (const engine::Touch& t : events)
        if (t.fingerId >= 0 && t.fingerId < MAX_FINGERS)
            m_vLast[static_cast<std::size_t>(t.fingerId)] = t.position;

    const auto pointer = std::find_if(events.begin(), events.end(), isPointerEvent);
    if (pointer != events.end()) {
        const engine::Touch t = *pointer;
        setHeld(0, t.phase == engine::TouchPhase::Began);
        m_vLast[0] = t.position;
        // Both go to the first finger's touch-down handlers, which are the snapshot's.
        begin[0].call(t.phase == engine::TouchPhase::Began ? TOUCH_BEGIN : TOUCH_END, 0, t.position.x,
                      t.position.y, 0.0f, 0.0f);
        const auto rest = std::distance(pointer + 1, events.end());
        const auto kept = std::min<std::ptrdiff_t>(rest, static_cast<std::ptrdiff_t>(kMaxPending));
        m_Pending.assign(events.end() - kept, events.end());
        return;
    }
    // Fingers held down without an event of their own this frame rest where they were.
    for (int f = 0; f < MAX_FINGERS; ++f) {
        const auto i = static_cast<std::size_t>(f);
        if (held(f) && std::none_of(events.begin(), events.end(),
                                    [f](const engine::Touch& t) { return t.fingerId == f; }))
            events.push_back({f, engine::TouchPhase::Stationary, m_vLast[i]});
    }
    if (events.empty() || PointerOverWidget())
        return;
    for (const engine::Touch& t : events)
        Deliver(t);
}

void UserInput::Deliver(const engine::Touch& t) {
    if (t.fingerId < 0 || t.fingerId >= MAX_FINGERS)
        return;
    const auto f = static_cast<std::size_t>(t.fingerId);
    const platform::Vec2 p = t.position;
    switch (t.phase) {
    case engine::TouchPhase::Began:
        setHeld(t.fingerId, true);
        delta[f] = p;
        begin[f].call(TOUCH_BEGIN, t.fingerId, p.x, p.y, 0.0f, 0.0f);
        break;
    case engine::TouchPhase::Moved:
        move[f].call(TOUCH_MOVE, t.fingerId, p.x, p.y, p.x - delta[f].x, p.y - delta[f].y);
        break;
    case engine::TouchPhase::Ended:
        setHeld(t.fingerId, false);
        end[f].call(TOUCH_END, t.fingerId, p.x, p.y, p.x - delta[f].x, p.y - delta[f].y);
        break;
    case engine::TouchPhase::Stationary:
        end[f].call(TOUCH_STATIONARY, t.fingerId, p.x, p.y, p.x - delta[f].x, p.y - delta[f].y);
        break;
    case engine::TouchPhase::Canceled:
        setHeld(t.fingerId, false);
        break;
    }
}

UserInput& AddUserInput(engine::Scene& scene) {
    return scene.createObject(names::kUserInput).addComponent<UserInput>();
}

} // namespace hs
