#pragma once
// Hit testing and delivery of pointer presses, releases and taps to the UI (for the hosts).

#include "engine/scene.hpp"
#include "engine/widgets.hpp"

#include <optional>

namespace hs::engine {

// What a UI point hits: the top-most shown widget that catches input. A usable button is
// returned as button; a blocking panel or a disabled button stops the search with neither
// set; a tap area is returned when nothing above it caught the point.
struct UiHit {
    Button* button = nullptr;
    TapArea* tapArea = nullptr;
    Widget* widget = nullptr; // whatever caught the point (nullptr: nothing)
};

// Top-most means drawn last: later in tree order, higher depth among siblings.
UiHit hitTest(Scene& scene, platform::Vec2 uiPoint);

// Turns a pointer going down and up into press / release / click of a button, or a tap of
// the scene's tap area. A click needs the release on the same, still usable button.
class PointerRouter {
public:
    void pointerDown(Scene& scene, platform::Vec2 uiPoint);
    void pointerUp(Scene& scene, platform::Vec2 uiPoint);
    // Drops a press without a click (scene change, pointer lost).
    void cancel();

private:
    Button* m_pressed = nullptr;
    Scene* m_scene = nullptr;
};

// Every shown tap area of the scene, top-most first.
std::vector<TapArea*> shownTapAreas(Scene& scene);

} // namespace hs::engine
