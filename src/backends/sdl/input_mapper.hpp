#pragma once
// Turns SDL mouse, touch and key events into the engine's input: button presses, releases
// and clicks and scene taps through the pointer router, per-finger touches for the game's
// touch snapshot, Escape (or Android's back) as the back key, typing into a focused field, and
// the keys the game plays with (digits, space, M, arrows, Enter) unless a field takes them.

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
    // After each frame: starts or stops text input when a key's frame focused or left a field.
    void frameDone(engine::SceneManager& manager);

private:
    void pointer(engine::SceneManager& manager, const Letterbox& box, platform::Vec2 window, int phase);
    void touch(engine::SceneManager& manager, const Letterbox& box, int finger, engine::TouchPhase phase,
               platform::Vec2 window);
    void typeText(engine::Scene& scene, const char* text, bool backspace, bool submit);
    void syncTextInput(engine::Scene& scene);

    engine::PointerRouter m_router;
    bool m_mouseDown = false;
    std::map<SDL_FingerID, int> m_fingers; // extra fingers (ids 1..4); the first comes as the mouse
    bool m_textInput = false;
    bool m_keyPressed = false; // since the last frameDone
};

} // namespace hs::sdl
