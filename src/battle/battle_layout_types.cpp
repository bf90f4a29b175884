/*
 * Ties the names used in layout data to C++ component types, and named slots to the member
 * pointers that a layout fills. BattleLayoutTypes hands out one shared registry, built on its
 * first call by adding the engine's types and then the battle's through RegisterBattleLayoutTypes,
 * which can also fill a registry owned by its caller. After that first call the shared registry is
 * handed out as const.
 */
#include "battle/battle_layout_types.hpp"

#include "battle/background.hpp"
#include "battle/battle_ui_controller.hpp"
#include "battle/effect_controller.hpp"
#include "battle/pet_controller.hpp"
#include "battle/player_controller.hpp"
#include "engine/layout_registry.hpp"
#include "engine/tween.hpp"
#include "engine/widgets.hpp"

namespace hs {

void RegisterBattleLayoutTypes(engine::LayoutRegistry& r) {
    r.add<Background>("Background")
        .wire("m_Fade", &Background::m_Fade)
        .wire("m_FadeFull", &Background::m_FadeFull)
        .wire("m_FadeFullPanel", &Background::m_FadeFullPanel);
    // Types without wire calls can be named in a layout but offer no slots of their own here.
    r.add<Player>("Player");
    r.add<PlayerController>("PlayerController").wire("m_PlayerObject", &PlayerController::m_PlayerObject);
    r.add<PetController>("PetController");
    r.add<EffectController>("EffectController");
    using UI = BattleUIController;
    // Each slot string is spelled like its member. Layouts refer to the string, so changing it
    // breaks the match with layout data, while the compiler checks only the member pointer.
    r.add<UI>("BattleUIController")
        .wire("m_HPGauge", &UI::m_HPGauge)
        .wire("m_HPGaugeBar", &UI::m_HPGaugeBar)
        .wire("m_ChestLabel", &UI::m_ChestLabel)
        .wire("m_GoldLabel", &UI::m_GoldLabel)
        .wire("m_CashLabel", &UI::m_CashLabel)
        .wire("m_ScrollLabel", &UI::m_ScrollLabel)
        .wire("m_SellPerSec", &UI::m_SellPerSec)
        .wire("m_SellBar", &UI::m_SellBar)
        .wire("m_SellBarPosition", &UI::m_SellBarPosition)
        .wire("m_SellBarAlpha", &UI::m_SellBarAlpha)
        .wire("m_SellAnimation", &UI::m_SellAnimation)
        .wire("m_SellChest", &UI::m_SellChest)
        .wire("m_SkillIcons", &UI::m_SkillIcons)
        .wire("m_DayLabel", &UI::m_DayLabel)
        .wire("m_BlackDargonCountLabel", &UI::m_BlackDargonCountLabel)
        .wire("m_BlackDargonTimerLabel", &UI::m_BlackDargonTimerLabel)
        .wire("m_SpeechBalloon", &UI::m_SpeechBalloon)
        .wire("m_SpeechBalloonAlpha", &UI::m_SpeechBalloonAlpha)
        .wire("m_SpeechText", &UI::m_SpeechText)
        .wire("m_OfflineReward", &UI::m_OfflineReward)
        .wire("m_NumberParent", &UI::m_NumberParent);
}

const engine::LayoutRegistry& BattleLayoutTypes() {
    // The lambda runs once, on the first call, and C++ makes concurrent first callers wait for it.
    // r is static too, so the reference stays valid after the lambda returns.
    static const engine::LayoutRegistry& types = []() -> const engine::LayoutRegistry& {
        static engine::LayoutRegistry r;
        engine::registerEngineLayoutTypes(r);
        RegisterBattleLayoutTypes(r);
        return r;
    }();
    return types;
}

} // namespace hs
