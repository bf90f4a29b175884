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
// are gold, pets' deeds stone blue; the offline gold is the largest and lingers.
constexpr std::array<FloatingNumberLook, 5> kLooks{{
    {"hud_damage_bonus", 40, "", 0, 0, Colour::fromHex(0xFFD966), kOutline, 0.7f, 0.5f, 0.5f, 1.25f, 0.2f},
    {"hud_damage_critical", 50, "GUI_number_critical", 260, 112, Colour::fromHex(0xD9483B), kOutline, 0.6f,
     0.5f, 0.5f, 1.4f, 0.22f},
    {"hud_damage_pet", 38, "", 0, 0, Colour::fromHex(0x4FA3E0), kOutline, 0.7f, 0.5f, 0.5f, 1.25f, 0.2f},
    {"hud_damage_offline_gold", 52, "", 0, 0, Colour::fromHex(0xF5B82E), kOutline, 0.9f, 0.6f, 0.4f, 1.4f,
     0.3f},
    {"hud_damage", 42, "", 0, 0, Colour::fromHex(0xFFF6E0), kOutline, 0.6f, 0.5f, 0.5f, 1.25f, 0.2f},
}};
} // namespace

const FloatingNumberLook& floatingNumberLook(FloatingNumberStyle style) {
    return kLooks[static_cast<std::size_t>(style)];
}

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
} // namespace

platform::Vec2 FloatingNumber::HalfExtent(const std::string& strText) const {
    if (!m_Label)
        return {};
    float w = estimatedTextWidth(strText, m_Label->fontSize);
    float h = m_Label->size.y;
    if (m_Backing) {
        w = std::max(m_fBackingWidth, w + kBackingPoints);
        h = std::max(h, m_Backing->size.y);
    }
    return {w * m_fPopScale / 2.0f, h * m_fPopScale / 2.0f};
}

void FloatingNumber::Play(const std::string& strText, Vec3 vFrom, Vec3 vTo) {
    if (m_Label)
        m_Label->text = strText;
    if (m_Backing && m_Label) {
        const float text = estimatedTextWidth(strText, m_Label->fontSize) + kBackingPoints;
        m_Backing->size.x = std::max(m_fBackingWidth, text);
    }
    if (m_TweenPosition) {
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

void RegisterFloatingNumberTemplates(engine::Scene& scene) {
    for (const FloatingNumberLook& look : kLooks) {
        scene.registerTemplate(look.templateName, [look](engine::SceneObject& root) {
            auto& panel = root.addComponent<engine::Panel>();
            panel.size = {420, static_cast<float>(look.fontSize) + 12.0f};
            panel.colour = {0, 0, 0, 0};
            panel.depth = 50;
            engine::Sprite* backing = nullptr;
            if (look.backing[0] != '\0') {
                engine::SceneObject& back = root.createChild(names::kNumberBacking);
                backing = &back.addComponent<engine::Sprite>();
                backing->size = {look.backingWidth, look.backingHeight};
                backing->spriteName = look.backing;
            }
            engine::SceneObject& text = root.createChild(names::kNumberLabel);
            auto& label = text.addComponent<engine::Label>();
            label.size = {420, static_cast<float>(look.fontSize) + 12.0f};
            label.fontSize = look.fontSize;
            label.colour = look.colour;
            label.outline = look.outline;
            label.depth = 1;

            auto& move = root.addComponent<engine::TweenPosition>();
            move.duration = look.moveDuration;
            move.curve = engine::TweenCurve::EaseOut;

            auto& fade = root.addComponent<engine::TweenAlpha>();
            fade.from = 1.0f;
            fade.to = 0.0f;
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
            number.m_fBackingWidth = look.backingWidth;
            number.m_TweenPosition = &move;
            number.m_TweenAlpha = &fade;
            number.m_TweenScale = &pop;
            number.m_fPopScale = look.popScale;
        });
    }
}

} // namespace hs
