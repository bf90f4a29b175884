#pragma once
// The UI widgets: labels, sprites, buttons, panels, text input, and the scene's tap area.
// Widgets sit on scene objects under the scene's UI root; the object's world position is the
// widget's centre in UI units (1080 x 1920, origin at the centre, y up).

#include "engine/component.hpp"
#include "platform/math.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace hs::engine {

using platform::Colour;
using platform::Vec2;

class TweenScale;

// Common part of every widget: size, colour, alpha, draw order among siblings.
class Widget : public Component {
public:
    Vec2 size{100, 100};
    Colour colour{1, 1, 1, 1};
    float alpha = 1.0f;
    // Drawn after siblings of lower depth (ties: tree order).
    int depth = 0;

    UpdatePass updatePass() const override { return UpdatePass::None; }

    // Alpha multiplied by the alphas of the panels above it; 0 when not shown.
    float effectiveAlpha() const;
    // Visible: active in the tree, enabled, effective alpha above 0.
    bool isShown() const;
    // The widget's rectangle in UI units (centre, world scale applied).
    struct Rect {
        float left, bottom, right, top;
        bool contains(Vec2 p) const { return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top; }
    };
    Rect rect() const;
};

enum class TextAlignment { Left, Center, Right };

class Label : public Widget {
public:
    std::string text;
    int fontSize = 32;
    TextAlignment alignment = TextAlignment::Center;
    // Wraps at size.x when set; otherwise one line per '\n'.
    bool wrap = false;
    Colour outline{0, 0, 0, 0};
    // The game text this label shows, -1 for none: screens laid out in files name their
    // texts by id, and the text follows the id when the layout is loaded with a text source.
    int textId = -1;
};

// A picture from the sprite atlas ("GUI_icon_stone"); the component's enabled flag shows it.
class Sprite : public Widget {
public:
    std::string spriteName;
    // Part of the picture drawn from the left (gauges), 0..1.
    float fillAmount = 1.0f;
};

// A group of widgets: its alpha multiplies its children's, it may clip them to its
// rectangle, and it may catch taps so that nothing below it gets them (popup backgrounds).
class Panel : public Widget {
public:
    bool clipChildren = false;
    bool blocksInput = false;
};

// A button. Visible is its object's active state; enabled is `interactable`. Its picture is
// a Sprite on the same object (normalSprite is what SetTab-style code swaps). Handlers are
// called in the order they were added.
class Button : public Widget {
public:
    bool interactable = true;
    std::string normalSprite;
    std::string pressedSprite;
    std::vector<std::function<void()>> onClick;
    std::vector<std::function<void()>> onPress;
    std::vector<std::function<void()>> onRelease;
    // The arrow keys' focus is on this button (KeyNavigation sets it; the renderer rings it).
    bool keyFocus = false;

    void OnCreate() override;

    // Runs the handlers (no checks: the caller decided the button can be used).
    void click();
    void press();
    void release();
    bool pressed() const { return m_pressed; }
    // Can the player use it now: shown in the tree and interactable.
    bool usable() const;

    void setNormalSprite(std::string sprite);
    // The TweenScale on the button's object, if any; replay() restarts it from its start.
    TweenScale* scaleTween() const;
    void replayScaleTween() const;

private:
    bool m_pressed = false;
};

// One line of editable text (the coupon input).
class TextInput : public Widget {
public:
    std::string text;
    std::string placeholder;
    int characterLimit = 0; // 0: no limit
    bool focused = false;
    std::vector<std::function<void(const std::string&)>> onSubmit;
    std::vector<std::function<void(const std::string&)>> onChange;

    void setText(std::string value);
    void focus() { focused = true; }
    void blur() { focused = false; }
    // Called when the player confirms; clears the focus.
    void submit();
};

// The part of the screen where a tap "on the scene" (the battle or the tower view) lands.
// Buttons and blocking panels above it catch taps first.
class TapArea : public Widget {
public:
    std::vector<std::function<void(Vec2 uiPoint)>> onTap;
    void tap(Vec2 uiPoint) {
        for (auto& h : onTap)
            h(uiPoint);
    }
};

// The button a handler component sits on (a screen's "List..." handlers). Throws SceneError
// naming the scene, the handler's object and what it is ("the menu entry") when there is none.
Button& buttonOn(Component& handler, const char* what);

} // namespace hs::engine
