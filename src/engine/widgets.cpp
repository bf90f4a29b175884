/*
 * Gives the UI widgets their visibility, bounds and reactions to input. Visibility combines a
 * widget's own state with the panels above it, and a button's usability builds on that. Button and
 * text events change the widget's state first and then run a copy of the handler list, so handlers
 * see the new state and may alter the list.
 */
#include "engine/widgets.hpp"

#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "engine/tween.hpp"

namespace hs::engine {

float Widget::effectiveAlpha() const {
    if (!isActiveAndEnabled())
        return 0.0f;
    float a = alpha;
    // Starts at the parent, so a panel on the widget's own object is not counted: alpha 0.5 under
    // panels of 0.8 and 0.5 gives 0.2.
    for (SceneObject* o = object().parent(); o; o = o->parent())
        if (auto* p = o->getComponent<Panel>())
            a *= p->alpha;
    return a;
}

bool Widget::isShown() const {
    return effectiveAlpha() > 0.0f;
}

Widget::Rect Widget::rect() const {
    const platform::Vec3 c = object().position();
    const platform::Vec3 s = object().lossyScale();
    // Size is the full extent, so half of it goes to each side of the centre. Rotation plays no
    // part.
    const float hw = size.x * s.x * 0.5f;
    const float hh = size.y * s.y * 0.5f;
    return {c.x - hw, c.y - hh, c.x + hw, c.y + hh};
}

void Button::OnCreate() {
    // A name set beforehand wins over the sprite's current picture.
    if (normalSprite.empty())
        if (auto* s = object().getComponent<Sprite>())
            normalSprite = s->spriteName;
}

void Button::click() {
    // Handlers may add handlers or hide the button; run the ones there were.
    const auto handlers = onClick;
    for (const auto& h : handlers)
        h();
}

void Button::press() {
    m_pressed = true;
    if (!pressedSprite.empty())
        if (auto* s = object().getComponent<Sprite>())
            s->spriteName = pressedSprite;
    const auto handlers = onPress;
    for (const auto& h : handlers)
        h();
}

void Button::release() {
    m_pressed = false;
    // Without a pressed picture, press left the sprite alone, so there is nothing to put back.
    if (!pressedSprite.empty())
        if (auto* s = object().getComponent<Sprite>())
            s->spriteName = normalSprite;
    const auto handlers = onRelease;
    for (const auto& h : handlers)
        h();
}

bool Button::usable() const {
    return interactable && isShown();
}

void Button::setNormalSprite(std::string sprite) {
    normalSprite = std::move(sprite);
    if (auto* s = object().getComponent<Sprite>())
        s->spriteName = normalSprite;
}

TweenScale* Button::scaleTween() const {
    return object().getComponent<TweenScale>();
}

void Button::replayScaleTween() const {
    if (auto* t = scaleTween()) {
        // Play comes first because it sets the direction: after a reverse play, resetting first
        // would go to progress 1 instead of 0.
        t->play(true);
        t->resetToBeginning();
    }
}

void TextInput::setText(std::string value) {
    // The limit counts characters; cut between UTF-8 sequences, never inside one.
    if (characterLimit > 0) {
        int chars = 0;
        for (std::size_t i = 0; i < value.size(); ++i) {
            // Bytes of the form 10xxxxxx continue a character and are not counted. With a limit of
            // 2, "aéb" exceeds it at byte 3, and resizing to 3 bytes keeps "aé" whole.
            if ((static_cast<unsigned char>(value[i]) & 0xC0) != 0x80 && ++chars > characterLimit) {
                value.resize(i);
                break;
            }
        }
    }
    // Compared after the cut, so typing past a full limit does not call the handlers.
    if (value == text)
        return;
    text = std::move(value);
    const auto handlers = onChange;
    for (const auto& h : handlers)
        h(text);
}

void TextInput::submit() {
    // Cleared before the handlers, so one of them can take the focus back.
    focused = false;
    const auto handlers = onSubmit;
    for (const auto& h : handlers)
        h(text);
}

Button& buttonOn(Component& handler, const char* what) {
    auto* button = handler.object().getComponent<Button>();
    // The message adds "the" itself, so what is worded without it, as in "menu entry".
    if (!button)
        throw SceneError("scene '" + handler.scene().name() + "': the " + what + " \"" +
                         handler.object().name() + "\" has no Button");
    return *button;
}

} // namespace hs::engine
