#include "battle/floating_number.hpp"

#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "engine/tween.hpp"
#include "engine/widgets.hpp"

#include <array>

namespace hs::battle {

namespace {
using platform::Colour;

constexpr Colour kOutline = Colour::fromHex(0x2B1D14);

// Strikes rise a little and fade in their second half; a critical strike is bigger and
// red and pops harder; bonuses are gold, pets' deeds stone blue; the offline gold is the
// largest and lingers.
constexpr std::array<FloatingNumberLook, 5> kLooks{{
    {"hud_damage_bonus", 40, Colour::fromHex(0xFFD966), kOutline, 0.7f, 0.5f, 0.5f, 1.3f, 0.2f},
    {"hud_damage_critical", 58, Colour::fromHex(0xD9483B), kOutline, 0.6f, 0.5f, 0.5f, 1.8f, 0.25f},
    {"hud_damage_pet", 40, Colour::fromHex(0x4FA3E0), kOutline, 0.7f, 0.5f, 0.5f, 1.3f, 0.2f},
    {"hud_damage_offline_gold", 52, Colour::fromHex(0xF5B82E), kOutline, 0.9f, 0.6f, 0.4f, 1.5f, 0.3f},
    {"hud_damage", 40, Colour::fromHex(0xFFF6E0), kOutline, 0.6f, 0.5f, 0.5f, 1.3f, 0.2f},
}};
} // namespace

const FloatingNumberLook& floatingNumberLook(FloatingNumberStyle style) {
    return kLooks[static_cast<std::size_t>(style)];
}

void FloatingNumber::Play(const std::string& strText, Vec3 vFrom, Vec3 vTo) {
    if (m_Label)
        m_Label->text = strText;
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
            auto& label = root.addComponent<engine::Label>();
            label.size = {420, static_cast<float>(look.fontSize) + 12.0f};
            label.fontSize = look.fontSize;
            label.colour = look.colour;
            label.outline = look.outline;
            label.depth = 50;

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
            number.m_TweenPosition = &move;
            number.m_TweenAlpha = &fade;
            number.m_TweenScale = &pop;
        });
    }
}

} // namespace hs::battle
