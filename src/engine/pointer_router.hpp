#pragma once
// Hit testing and delivery of pointer presses, releases and taps to the UI (for the hosts).

#include "engine/scene.hpp"
#include "engine/widgets.hpp"

#include <optional>

namespace hs::engine {

class RecyclingList;

// What a UI point hits: the top-most shown widget that catches input. A usable button is
// returned as button; a blocking panel or a disabled button stops the search with neither
// set; a tap area is returned when nothing above it caught the point.
struct UiHit {
    Button* button = nullptr;
    TapArea* tapArea = nullptr;
    Widget* widget = nullptr; // whatever caught the point (nullptr: nothing)
    // The top-most shown scroll list under the point, unless a blocking panel covers it.
    RecyclingList* list = nullptr;
};

// Top-most means drawn last: later in tree order, higher depth among siblings.
UiHit hitTest(Scene& scene, platform::Vec2 uiPoint);

// Turns a pointer going down and up into press / release / click of a button, or a tap of
// the scene's tap area. A click needs the release on the same, still usable button. A
// pointer that goes down on a scroll list and moves more than kDragStart drags the list
// with it, and the button it went down on is released without a click.
class PointerRouter {
public:
    static constexpr float kDragStart = 12.0f;

    void pointerDown(Scene& scene, platform::Vec2 uiPoint);
    void pointerMove(Scene& scene, platform::Vec2 uiPoint);
    void pointerUp(Scene& scene, platform::Vec2 uiPoint);
    // Drops a press without a click (scene change, pointer lost).
    void cancel();

private:
    Button* m_pressed = nullptr;
    Scene* m_scene = nullptr;
    RecyclingList* m_list = nullptr;
    Scene* m_listScene = nullptr;
    float m_downY = 0.0f;
    float m_lastY = 0.0f;
    bool m_dragging = false;
};

// Every shown tap area of the scene, top-most first.
std::vector<TapArea*> shownTapAreas(Scene& scene);

} // namespace hs::engine
