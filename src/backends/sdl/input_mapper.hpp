#pragma once
// Turns SDL mouse, touch and key events into the engine's input: button presses, releases
// and clicks and scene taps through the pointer router, per-finger touches for the game's
// touch snapshot, Escape (or Android's back) as the back key, typing into a focused field.

#include "backends/sdl/letterbox.hpp"
#include "engine/pointer_router.hpp"
#include "engine/scene_manager.hpp"

#include <SDL.h>
#include <map>

namespace hs::sdl {

class InputMapper {
public:
    // pixelRatio: renderer output pixels per window coordinate (2 on a HiDPI screen).
    void handle(const SDL_Event& event, engine::SceneManager& manager, const Letterbox& box,
                float pixelRatioX, float pixelRatioY);
    // Forgets a press when the scene it belongs to has gone.
    void sceneChanged();

private:
    void pointer(engine::SceneManager& manager, const Letterbox& box, platform::Vec2 window, int phase);
    void touch(engine::SceneManager& manager, const Letterbox& box, int finger, engine::TouchPhase phase,
               platform::Vec2 window);
    void typeText(engine::Scene& scene, const char* text, bool backspace, bool submit);

    engine::PointerRouter m_router;
    bool m_mouseDown = false;
    std::map<SDL_FingerID, int> m_fingers; // extra fingers (ids 1..4); the first comes as the mouse
    bool m_textInput = false;
};

} // namespace hs::sdl
