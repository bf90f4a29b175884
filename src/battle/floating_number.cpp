/*
 * Builds the number objects from a table of looks and replays them with new text.
 * RegisterFloatingNumberTemplates turns each table row into a template whose FloatingNumber holds
 * pointers to its label, sprites and tweens. A caller asks HalfExtent how much room a text needs,
 * then passes the flight's two ends to Play. Both work from the same estimated text width, so the
 * room reserved and the parts laid out agree.
 */
#include "battle/floating_number.hpp"

#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "engine/tween.hpp"
#include "engine/widgets.hpp"
#include "faces/scene_names.hpp"

#include <algorithm>
#include <array>

namespace hs {

namespace {
using platform::Colour;

constexpr Colour kOutline = Colour::fromHex(0x2B1D14);

// Sizes read at phone size without covering the fight: strikes rise a little and fade in
// their second half; a critical strike is red on a golden burst and pops harder; bonuses
// are gold, pets' deeds stone blue; the offline gold is the largest and lingers. The safe
// palette takes the Okabe-Ito colours, told apart with any of the common colour-vision
// deficiencies: yellow bonuses, reddish-purple pets (sky blue would sink into the sky), orange
// offline gold, vermillion criticals.
constexpr std::array<FloatingNumberLook, 5> kLooks{{
    {"hud_damage_bonus", 40, "", 0, 0, Colour::fromHex(0xFFD966), kOutline, 0.7f, 0.5f, 0.5f, 1.25f, 0.2f,
     "GUI_number_mark_bonus", Colour::fromHex(0xF0E442)},
    {"hud_damage_critical", 50, "GUI_number_critical", 260, 112, Colour::fromHex(0xD9483B), kOutline, 0.6f,
     0.5f, 0.5f, 1.4f, 0.22f, "", Colour::fromHex(0xD55E00)},
    {"hud_damage_pet", 38, "", 0, 0, Colour::fromHex(0x4FA3E0), kOutline, 0.7f, 0.5f, 0.5f, 1.25f, 0.2f,
     "GUI_number_mark_pet", Colour::fromHex(0xCC79A7)},
    {"hud_damage_offline_gold", 52, "", 0, 0, Colour::fromHex(0xF5B82E), kOutline, 0.9f, 0.6f, 0.4f, 1.4f,
     0.3f, "GUI_number_mark_offline", Colour::fromHex(0xE69F00)},
    {"hud_damage", 42, "", 0, 0, Colour::fromHex(0xFFF6E0), kOutline, 0.6f, 0.5f, 0.5f, 1.25f, 0.2f, "",
     Colour::fromHex(0xFFFFFF)},
}};
} // namespace

// The enum value is the row index, so the rows of kLooks must stay in the order of
// FloatingNumberStyle.
const FloatingNumberLook& floatingNumberLook(FloatingNumberStyle style) {
    return kLooks[static_cast<std::size_t>(style)];
}

// Walks the UTF-8 text by lead byte: sequences of three or four bytes count as a whole em, shorter
// ones as 0.55. Two digits and one Hangul syllable at size 42 give (0.55 + 0.55 + 1) * 42 = 88.2.
// The index moves on by at least one byte each time, so even a cut-off sequence ends the loop.
float estimatedTextWidth(const std::string& strText, int fontSize) {
    float ems = 0.0f;
    for (std::size_t i = 0; i < strText.size();) {
        const auto c = static_cast<unsigned char>(strText[i]);
        const std::size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        ems += n >= 3 ? 1.0f : 0.55f;
        i += n;
    }
    return ems * static_cast<float>(fontSize);
}

namespace {
// The burst's points on either side of the text.
constexpr float kBackingPoints = 70.0f;
// A mark is as tall as the text's em, with a little room before the text.
constexpr float kMarkGap = 6.0f;
float markSize(int fontSize) {
    return static_cast<float>(fontSize);
}
} // namespace

platform::Vec2 FloatingNumber::HalfExtent(const std::string& strText) const {
    if (!m_Label)
        return {};
    float w = estimatedTextWidth(strText, m_Label->fontSize);
    float h = m_Label->size.y;
    if (m_Backing) {
        // Uses the stored short-text width, not the sprite's current one, which an earlier Play
        // may have widened for another text.
        w = std::max(m_fBackingWidth, w + kBackingPoints);
        h = std::max(h, m_Backing->size.y);
    }
    // The mark stands left of the centred text: room for it on both sides keeps it in view.
    if (m_Mark)
        w += 2.0f * (markSize(m_Label->fontSize) + kMarkGap);
    return {w * m_fPopScale / 2.0f, h * m_fPopScale / 2.0f};
}

// Each part is optional and skipped when null. The objects are reused, so whatever depends on the
// text or the flight is set again here.
void FloatingNumber::Play(const std::string& strText, Vec3 vFrom, Vec3 vTo) {
    if (m_Label)
        m_Label->text = strText;
    if (m_Backing && m_Label) {
        const float text = estimatedTextWidth(strText, m_Label->fontSize) + kBackingPoints;
        // Measured from the stored width each time, so the backing shrinks back when a short text
        // follows a long one.
        m_Backing->size.x = std::max(m_fBackingWidth, text);
    }
    if (m_Mark && m_Label) {
        const float half = estimatedTextWidth(strText, m_Label->fontSize) / 2.0f;
        const float size = markSize(m_Label->fontSize);
        // Places the mark's centre. Two digits at size 40 are 44 wide, so it sits at -(22 + 6 +
        // 20) = -48 and its right edge at -28 leaves the gap of 6 before the text.
        m_Mark->object().setLocalPosition({-(half + kMarkGap + size / 2.0f), 0.0f, 0.0f});
    }
    if (m_TweenPosition) {
        // The new ends go in before the reset, so that the tween restarts from this flight's start
        // and not the last one's.
        m_TweenPosition->from = vFrom;
        m_TweenPosition->to = vTo;
        m_TweenPosition->resetToBeginning();
        m_TweenPosition->playForward();
    }
    if (m_TweenAlpha) {
        m_TweenAlpha->resetToBeginning();
        m_TweenAlpha->playForward();
    }
    if (m_TweenScale) {
        m_TweenScale->resetToBeginning();
        m_TweenScale->playForward();
    }
}

// Only the label and mark change; the outline and the backing keep their look in both palettes.
// Pooled numbers keep the colour last set, so a change of palette reaches them at the next call.
void FloatingNumber::SetPalette(bool bSafe) {
    const FloatingNumberLook& look = floatingNumberLook(m_eStyle);
    const platform::Colour c = bSafe ? look.safeColour : look.colour;
    if (m_Label)
        m_Label->colour = c;
    if (m_Mark)
        m_Mark->colour = c;
}

void RegisterFloatingNumberTemplates(engine::Scene& scene) {
    for (std::size_t i = 0; i < kLooks.size(); ++i) {
        const FloatingNumberLook& look = kLooks[i];
        const auto style = static_cast<FloatingNumberStyle>(i);
        // The look and style are captured by value because the lambda outlives this loop's
        // variables.
        scene.registerTemplate(look.templateName, [look, style](engine::SceneObject& root) {
            auto& panel = root.addComponent<engine::Panel>();
            panel.size = {420, static_cast<float>(look.fontSize) + 12.0f};
            panel.colour = {0, 0, 0, 0};
            panel.depth = 50;
            engine::Sprite* backing = nullptr;
            // An empty name leaves the pointer null, which HalfExtent and Play take to mean no
            // backing; the mark below works the same way.
            if (look.backing[0] != '\0') {
                engine::SceneObject& back = root.createChild(names::kNumberBacking);
                backing = &back.addComponent<engine::Sprite>();
                backing->size = {look.backingWidth, look.backingHeight};
                backing->spriteName = look.backing;
            }
            engine::Sprite* mark = nullptr;
            if (look.mark[0] != '\0') {
                engine::SceneObject& m = root.createChild(names::kNumberMark);
                mark = &m.addComponent<engine::Sprite>();
                const float size = markSize(look.fontSize);
                mark->size = {size, size};
                mark->spriteName = look.mark;
                mark->colour = look.colour;
                mark->depth = 1;
            }
            engine::SceneObject& text = root.createChild(names::kNumberLabel);
            auto& label = text.addComponent<engine::Label>();
            label.size = {420, static_cast<float>(look.fontSize) + 12.0f};
            label.fontSize = look.fontSize;
            label.colour = look.colour;
            label.outline = look.outline;
            label.depth = 1;

            // The ends of the flight are left unset here because Play supplies them.
            auto& move = root.addComponent<engine::TweenPosition>();
            move.duration = look.moveDuration;
            move.curve = engine::TweenCurve::EaseOut;

            auto& fade = root.addComponent<engine::TweenAlpha>();
            fade.from = 1.0f;
            fade.to = 0.0f;
            // Delay and duration add up to one second in each row of kLooks, for instance 0.6 +
            // 0.4 for the offline gold.
            fade.delay = look.fadeDelay;
            fade.duration = look.fadeDuration;

            auto& pop = root.addComponent<engine::TweenScale>();
            pop.from = {look.popScale, look.popScale, 1.0f};
            pop.to = {1.0f, 1.0f, 1.0f};
            pop.duration = look.popDuration;
            pop.curve = engine::TweenCurve::EaseOut;

            auto& number = root.addComponent<FloatingNumber>();
            number.m_Label = &label;
            number.m_Backing = backing;
            number.m_Mark = mark;
            number.m_eStyle = style;
            number.m_fBackingWidth = look.backingWidth;
            number.m_TweenPosition = &move;
            number.m_TweenAlpha = &fade;
            number.m_TweenScale = &pop;
            // Must equal the scale the pop tween starts from, since HalfExtent multiplies by it to
            // find the largest size.
            number.m_fPopScale = look.popScale;
        });
    }
}

} // namespace hs
