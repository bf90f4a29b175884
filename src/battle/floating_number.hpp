#pragma once
// FloatingNumber: one floating number of the battle HUD (a strike, a critical strike, a
// touch bonus, a pet's deed or the offline gold) — a label that flies between two HUD
// points while it fades and pops, and the look of each of the five styles.

#include "engine/component.hpp"
#include "platform/math.hpp"

#include <string>

namespace hs::engine {
class Label;
class Scene;
class SceneObject;
class Sprite;
class TweenAlpha;
class TweenPosition;
class TweenScale;
} // namespace hs::engine

namespace hs {

using platform::Vec3;

// The five styles, in the order the HUD tests them for a number's pool.
enum class FloatingNumberStyle { Bonus, Critical, Pet, OfflineGold, Normal };

// The look of a style: template name, text size and colour, the picture behind the text
// (empty: none), the tweens' timing, the mark before the text (empty: none) and the colour
// in the colour-blind-safe palette. A kind reads from its shape as well as its colour in
// either palette: a critical strike is large on a burst, a bonus carries a chest, a pet's
// deed a paw, the offline gold a clock; the brightness steps from the plain strike (white)
// down to the critical (deep red or vermillion).
struct FloatingNumberLook {
    const char* templateName;
    int fontSize;
    const char* backing;
    float backingWidth;
    float backingHeight;
    platform::Colour colour;
    platform::Colour outline;
    float moveDuration;
    float fadeDelay;
    float fadeDuration;
    float popScale;
    float popDuration;
    const char* mark;
    platform::Colour safeColour;
};

// Looks by style.
const FloatingNumberLook& floatingNumberLook(FloatingNumberStyle style);

// About how wide a text is drawn at a font size: half an em for a Latin letter or digit, a
// whole one for Hangul, Kana and Han.
float estimatedTextWidth(const std::string& strText, int fontSize);

// Caches the parts of a number object so that showing one is a few assignments.
class FloatingNumber : public engine::Component {
public:
    engine::Label* m_Label = nullptr;
    engine::Sprite* m_Backing = nullptr; // the picture behind the text, or none
    engine::Sprite* m_Mark = nullptr;    // the mark before the text, or none
    FloatingNumberStyle m_eStyle = FloatingNumberStyle::Normal;
    float m_fBackingWidth = 0.0f; // its width for a short text; longer texts widen it
    engine::TweenPosition* m_TweenPosition = nullptr;
    engine::TweenAlpha* m_TweenAlpha = nullptr;
    engine::TweenScale* m_TweenScale = nullptr;

    engine::UpdatePass updatePass() const override { return engine::UpdatePass::None; }

    float m_fPopScale = 1.0f; // the size it starts at

    // Half the width and height the number takes with this text at its largest (the
    // backing, if any, or the text itself, times the pop).
    platform::Vec2 HalfExtent(const std::string& strText) const;
    // Text, flight from one HUD point to another, and all three tweens replayed from their
    // beginning; the backing, if any, made wide enough for the text.
    void Play(const std::string& strText, Vec3 vFrom, Vec3 vTo);
    // The text and its mark in the style's colour of the usual or the colour-blind-safe palette.
    void SetPalette(bool bSafe);
};

// Registers the templates of the five styles with a scene: an object with a transparent
// panel (so the alpha tween fades everything on it), its three tweens and a FloatingNumber,
// holding the backing picture and the mark, if the style has them, and the label above them.
void RegisterFloatingNumberTemplates(engine::Scene& scene);

} // namespace hs
