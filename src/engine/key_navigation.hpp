#pragma once
// Keyboard play on the UI: which buttons the open screen offers, the walk between them with
// the arrow keys, and pressing the focused one with Enter through the button's click path.

#include "engine/input.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"

#include <optional>
#include <string_view>
#include <vector>

namespace hs::engine {

enum class NavDirection { Up, Down, Left, Right };

// A game key by the name scripts use: "1" ... "6", "space", "m", "up", "down", "left",
// "right", "enter".
std::optional<GameKey> gameKeyNamed(std::string_view name);
// Every name gameKeyNamed knows, for messages.
inline constexpr std::string_view kGameKeyNames = "1-6, space, m, up, down, left, right, enter";

// The keys a text field takes as typing while it has the focus (digits, letters, space).
bool isTypingKey(GameKey key);
// The shown text field that has the keyboard, or nullptr.
TextInput* focusedTextInput(Scene& scene);

// The screen a player can reach now and its buttons. A shown blocking panel that covers most
// of the UI starts a screen: it catches every tap meant for what was drawn before it, so
// only the buttons drawn after it count (a popup over the menu over the frame). Buttons are
// those in view (not clipped away by a list or a clipping panel) and usable.
struct OpenScreen {
    const Panel* cover = nullptr; // nullptr: the frame itself, nothing covers it
    std::vector<Button*> buttons; // draw order
};
// Fills `out`, reusing its storage.
void findOpenScreen(Scene& scene, OpenScreen& out);

// The centre of a widget in UI units.
Vec2 centreOf(const Widget& widget);

// The button a move from `from` in direction `d` lands on: the nearest of those that lie
// that way (their centre beyond `from`'s centre along the direction), where a step off the
// straight line counts double. nullptr when none lies that way.
Button* nearestButton(const std::vector<Button*>& buttons, const Button& from, NavDirection d);

// Presses, releases and clicks a button as a finger does; false (nothing run) when it cannot
// be used now.
bool pressButton(Button& button);

// The focus of the arrow keys on the open screen. It shows after the first arrow key, moves
// with the arrows, presses with Enter and goes away on a pointer tap. When the open screen
// changes or its button goes, it moves to the new screen's button nearest where it was; an
// Enter of that frame presses nothing. The focused button carries Button::keyFocus, which
// the renderer rings.
class KeyNavigation {
public:
    // Runs this frame's arrow and Enter keys (others are left alone).
    void update(Scene& scene);
    // The focused button, nullptr when the focus is not shown. Between updates, objects
    // removed from the scene may have taken it: ask with the scene then.
    Button* focused() const { return m_focus; }
    Button* focused(Scene& scene);
    // Drops the focus (a new scene, the player took the pointer).
    void clear();

private:
    void move(NavDirection d);
    // Looks at the open screen again and keeps the focus on it.
    void look(Scene& scene);
    // The focus is still a button of the screen last found.
    bool focusOnScreen() const;

    // Frames between looks at the open screen while no key comes.
    static constexpr int kLookEvery = 10;

    OpenScreen m_screen;
    int m_framesSinceLook = 0;
    Button* m_focus = nullptr;
    // Where the focus was last seen, in UI units.
    Vec2 m_where{};
    // The focus moved by itself this frame.
    bool m_moved = false;
    std::uint64_t m_removalsSeen = 0;
    const Panel* m_cover = nullptr;
};

} // namespace hs::engine
