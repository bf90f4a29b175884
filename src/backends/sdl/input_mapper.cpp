/*
 * Translates SDL events into calls on the pointer router and entries in the manager's input, which
 * the next frame reads. The left button drives presses and touch 0, extra fingers become touches 1
 * to 4, and keys go either to the focused text field or to the game. The m_textInput flag decides
 * between those two, and syncTextInput keeps it in step with the focused field after pointer
 * events and after frames that had a key. Positions are converted to output pixels first, the unit
 * the Letterbox works in.
 */
#include "backends/sdl/input_mapper.hpp"

#include "engine/key_navigation.hpp"
#include "engine/widgets.hpp"

#include <optional>
#include <string>

namespace hs::sdl {

namespace {

using platform::Vec2;

enum { kDown, kMove, kUp };

// Screen pixels as the engine counts them: origin at the lower left of the UI root, y up.
Vec2 toScreen(const Letterbox& box, Vec2 window) {
    // With an output of 1200 x 1920 the root starts at x = 60, so window point (60, 1920) becomes
    // (0, 0) and (600, 960) becomes (540, 960).
    return {window.x - box.offsetX, box.offsetY + box.viewportHeight() - window.y};
}

// Walks the whole tree under the object, so no field keeps the keyboard when a tap hands it to
// another.
void blurAll(engine::SceneObject& o) {
    if (auto* t = o.getComponent<engine::TextInput>())
        t->blur();
    for (engine::SceneObject* c : o.children())
        blurAll(*c);
}

// Keypad digits and Enter count as their main-keyboard twins. Keys the game has no use for give
// nothing.
std::optional<engine::GameKey> gameKeyOf(SDL_Keycode sym) {
    using engine::GameKey;
    switch (sym) {
    case SDLK_1:
    case SDLK_KP_1:
        return GameKey::Digit1;
    case SDLK_2:
    case SDLK_KP_2:
        return GameKey::Digit2;
    case SDLK_3:
    case SDLK_KP_3:
        return GameKey::Digit3;
    case SDLK_4:
    case SDLK_KP_4:
        return GameKey::Digit4;
    case SDLK_5:
    case SDLK_KP_5:
        return GameKey::Digit5;
    case SDLK_6:
    case SDLK_KP_6:
        return GameKey::Digit6;
    case SDLK_SPACE:
        return GameKey::Space;
    case SDLK_m:
        return GameKey::M;
    case SDLK_UP:
        return GameKey::Up;
    case SDLK_DOWN:
        return GameKey::Down;
    case SDLK_LEFT:
        return GameKey::Left;
    case SDLK_RIGHT:
        return GameKey::Right;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return GameKey::Enter;
    default:
        return std::nullopt;
    }
}

// Drops the last UTF-8 character.
void popCharacter(std::string& s) {
    // Continuation bytes have 10 as their top bits, so bytes are removed up to and including the
    // first that does not. The three bytes EA B0 80 of one Hangul syllable go together: 80 and B0
    // continue, EA ends the loop. An empty string is left alone.
    while (!s.empty()) {
        const auto c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80)
            break;
    }
}

} // namespace

// Clearing m_mouseDown makes pointer ignore the release still to come, and emptying m_fingers does
// the same for extra fingers held across the change.
void InputMapper::sceneChanged() {
    m_router.cancel();
    m_mouseDown = false;
    m_fingers.clear();
}

void InputMapper::touch(engine::SceneManager& manager, const Letterbox& box, int finger,
                        engine::TouchPhase phase, Vec2 window) {
    // A finger numbered 5 found ids 1 to 4 taken; it is tracked but not reported.
    if (finger > 4)
        return;
    manager.input().touches.push_back({finger, phase, toScreen(box, window)});
}

// A gesture has to begin on the UI root. Once it has, moves and the release are followed even over
// the bars, so a press that started is also ended.
void InputMapper::pointer(engine::SceneManager& manager, const Letterbox& box, Vec2 window, int phase) {
    engine::Scene* scene = manager.currentScene();
    if (scene == nullptr)
        return;
    const Vec2 ui = box.windowToUi(window);
    if (phase == kDown) {
        if (!box.containsWindowPoint(window))
            return; // a press on the bars beside the game
        m_mouseDown = true;
        // A tap on a text field gives it the keyboard; a tap anywhere else takes it away.
        const engine::UiHit hit = engine::hitTest(*scene, ui);
        // Blurring comes before the focus call below, or it would take the keyboard from the field
        // just tapped.
        blurAll(scene->uiRoot());
        if (auto* field = dynamic_cast<engine::TextInput*>(hit.widget))
            field->focus();
        m_router.pointerDown(*scene, ui);
        touch(manager, box, 0, engine::TouchPhase::Began, window);
    } else if (phase == kMove) {
        if (m_mouseDown) {
            m_router.pointerMove(*scene, ui);
            touch(manager, box, 0, engine::TouchPhase::Moved, window);
        }
    } else {
        // The matching press fell on a bar or was forgotten by sceneChanged.
        if (!m_mouseDown)
            return;
        m_mouseDown = false;
        m_router.pointerUp(*scene, ui);
        touch(manager, box, 0, engine::TouchPhase::Ended, window);
    }
    syncTextInput(*scene);
}

void InputMapper::syncTextInput(engine::Scene& scene) {
    const bool wantText = engine::focusedTextInput(scene) != nullptr;
    // SDL is called only when the state changes, so moving the mouse does not restart text input
    // again and again.
    if (wantText != m_textInput) {
        m_textInput = wantText;
        if (wantText)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
}

void InputMapper::frameDone(engine::SceneManager& manager) {
    // A key may have opened a window whose field takes the keyboard (the coupon entry).
    if (!m_keyPressed)
        return;
    m_keyPressed = false;
    if (engine::Scene* scene = manager.currentScene())
        syncTextInput(*scene);
}

// Submit wins over the other two actions. The edit is made on a copy and passed to setText whole,
// so the field's own text is not changed behind its back.
void InputMapper::typeText(engine::Scene& scene, const char* text, bool backspace, bool submit) {
    engine::TextInput* field = engine::focusedTextInput(scene);
    if (field == nullptr)
        return;
    if (submit) {
        field->submit();
        return;
    }
    std::string value = field->text;
    if (backspace)
        popCharacter(value);
    else
        value += text;
    field->setText(std::move(value));
}

// Mouse positions arrive in window coordinates and are scaled by rx and ry. Finger positions
// arrive as fractions from 0 to 1 and are scaled by the box's size; both end up in output pixels.
void InputMapper::handle(const SDL_Event& e, engine::SceneManager& manager, const Letterbox& box, float rx,
                         float ry) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT)
            pointer(manager, box, {static_cast<float>(e.button.x) * rx, static_cast<float>(e.button.y) * ry},
                    kDown);
        break;
    case SDL_MOUSEMOTION:
        pointer(manager, box, {static_cast<float>(e.motion.x) * rx, static_cast<float>(e.motion.y) * ry},
                kMove);
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT)
            pointer(manager, box, {static_cast<float>(e.button.x) * rx, static_cast<float>(e.button.y) * ry},
                    kUp);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // The first finger arrives as the mouse too (SDL's touch-to-mouse); only the others
        // are reported from here, numbered in the order they touched.
        const Vec2 window{e.tfinger.x * static_cast<float>(box.windowWidth),
                          e.tfinger.y * static_cast<float>(box.windowHeight)};
        if (e.type == SDL_FINGERDOWN) {
            // A lone finger is the one SDL also sends as the mouse, so it gets no entry here and
            // its later events find none. Any entries left over from earlier touches are dropped.
            if (SDL_GetNumTouchFingers(e.tfinger.touchId) <= 1) {
                m_fingers.clear();
                break;
            }
            // Finds the lowest free number. The map is ordered by SDL's finger id, not by number,
            // so the scan restarts after a match: with numbers stored as 2, 1 it tries 1, then 2,
            // and settles on 3. One pass would stop at 2 and give it out twice.
            int id = 1;
            for (bool used = true; used && id <= 4;) {
                used = false;
                for (const auto& [f, n] : m_fingers)
                    if (n == id) {
                        used = true;
                        ++id;
                        break;
                    }
            }
            m_fingers[e.tfinger.fingerId] = id;
            touch(manager, box, id, engine::TouchPhase::Began, window);
        } else if (auto it = m_fingers.find(e.tfinger.fingerId); it != m_fingers.end()) {
            touch(manager, box, it->second,
                  e.type == SDL_FINGERUP ? engine::TouchPhase::Ended : engine::TouchPhase::Moved, window);
            if (e.type == SDL_FINGERUP)
                m_fingers.erase(it);
        }
        break;
    }
    case SDL_KEYDOWN: {
        // Holding a key counts once, except Backspace, which goes on deleting.
        if (e.key.repeat != 0 && e.key.keysym.sym != SDLK_BACKSPACE)
            break;
        const SDL_Keycode sym = e.key.keysym.sym;
        m_keyPressed = true;
        const std::optional<engine::GameKey> key = gameKeyOf(sym);
        // Tested before the text field's keys, so Escape still acts as back while the player is
        // typing.
        if (sym == SDLK_ESCAPE || sym == SDLK_AC_BACK) {
            manager.input().backKeyDown = true;
        } else if (sym == SDLK_MENU || sym == SDLK_APPLICATION) {
            manager.input().menuKeyDown = true;
        } else if (manager.currentScene() != nullptr && m_textInput &&
                   (sym == SDLK_BACKSPACE || sym == SDLK_RETURN || sym == SDLK_KP_ENTER)) {
            // While a field has the keyboard, Backspace edits it and either Enter submits it; the
            // game does not see that Enter.
            typeText(*manager.currentScene(), "", sym == SDLK_BACKSPACE, sym != SDLK_BACKSPACE);
        } else if (key && !(m_textInput && engine::isTypingKey(*key))) {
            // A typed letter, digit or space arrives as text for the field instead.
            manager.input().keys.push_back(*key);
        }
        break;
    }
    case SDL_TEXTINPUT:
        if (manager.currentScene() != nullptr && m_textInput)
            typeText(*manager.currentScene(), e.text.text, false, false);
        break;
    default:
        break;
    }
}

} // namespace hs::sdl
