// The battle HUD's floating numbers: taken from the pool of their style, flown between two
// HUD points, and returned after their second on screen.

#include "battle/battle_ui_controller.hpp"
#include "economy/balance_controller.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "engine/widgets.hpp"

#include <algorithm>
#include <string>

namespace hs {

BattleUIController::NumberPool* BattleUIController::PoolOf(FloatingNumberStyle style) const {
    switch (style) {
    case FloatingNumberStyle::Bonus:
        return m_DamageBonusPool.get();
    case FloatingNumberStyle::Critical:
        return m_DamageCriticalPool.get();
    case FloatingNumberStyle::Pet:
        return m_DamagePetPool.get();
    case FloatingNumberStyle::OfflineGold:
        return m_DamageOfflineGoldPool.get();
    case FloatingNumberStyle::Normal:
        break;
    }
    return m_DamagePool.get();
}

FloatingNumber* BattleUIController::NumberPart(engine::SceneObject& number) const {
    if (auto it = m_NumberParts.find(&number); it != m_NumberParts.end())
        return it->second;
    return number.getComponent<FloatingNumber>();
}

void BattleUIController::ShowDamage(std::int64_t iDamage, bool bCritical, bool bByPet) {
    // Strikes rise toward the gauge and stop below it; pets' numbers rise from below to
    // where the strikes start.
    const float g = m_HPGauge ? m_HPGauge->localPosition().y : HP_GAUGE_BASE_Y;
    const float endY = std::min(g - STRIKE_END_BELOW_GAUGE, STRIKE_END_MAX_Y);
    const std::string text = std::to_string(iDamage);
    if (bByPet) {
        const Vec3 a{HP_GAUGE_X, endY - STRIKE_RISE, 0.0f};
        ShowDamage({HP_GAUGE_X, a.y - STRIKE_RISE, 0.0f}, a, text, bCritical, false, bByPet, false);
        return;
    }
    ShowDamage({HP_GAUGE_X, endY - STRIKE_RISE, 0.0f}, {HP_GAUGE_X, endY, 0.0f}, text, bCritical, false,
               bByPet, false);
}

Vec3 BattleUIController::KeepNumberInView(Vec3 at, float halfWidth, float halfHeight) {
    const float left = -NUMBER_VIEW_HALF_WIDTH + NUMBER_VIEW_MARGIN + halfWidth;
    const float right = NUMBER_VIEW_HALF_WIDTH - NUMBER_VIEW_MARGIN - halfWidth;
    const float bottom = NUMBER_VIEW_BOTTOM + NUMBER_VIEW_MARGIN + halfHeight;
    const float top = NUMBER_VIEW_TOP - NUMBER_VIEW_MARGIN - halfHeight;
    // A number wider (or taller) than the view is centred on it.
    at.x = left <= right ? std::clamp(at.x, left, right) : 0.0f;
    at.y = bottom <= top ? std::clamp(at.y, bottom, top) : (NUMBER_VIEW_BOTTOM + NUMBER_VIEW_TOP) / 2.0f;
    return at;
}

void BattleUIController::ShowDamage(Vec3 vPos_From, Vec3 vPos_To, const std::string& strDamage,
                                    bool bCritical, bool bBonus, bool bByPet, bool bOfflineGold) {
    // Numbers belong to the battle view; the tower view drops them.
    if (m_BalanceController->m_eViewMode != VIEW_MAIN)
        return;
    NumberPool* pool = PoolOf(StyleOf(bCritical, bBonus, bByPet, bOfflineGold));
    if (!pool)
        return;
    engine::SceneObject* number = pool->pop();
    number->setActive(true);
    const std::string text = DamageText(strDamage, bOfflineGold);
    if (FloatingNumber* floating = NumberPart(*number)) {
        const engine::Readability* r = scene().services().readability;
        floating->SetPalette(r != nullptr && r->colourBlindPalette());
        // A number near an edge (a bonus on a chest at the right, a long offline amount)
        // moves in, at the size it pops to, instead of being cut off.
        const auto half = floating->HalfExtent(text);
        floating->Play(text, KeepNumberInView(vPos_From, half.x, half.y),
                       KeepNumberInView(vPos_To, half.x, half.y));
    } else if (auto* label = number->getComponent<engine::Label>()) {
        label->text = text;
    }
    DAMAGE_INFO info;
    info.m_bIsCritical = bCritical;
    info.m_bIsBonus = bBonus;
    info.m_bByPet = bByPet;
    info.m_bOfflineGold = bOfflineGold;
    info.m_fLifeTime = NUMBER_LIFE;
    info.m_GameObject = number;
    m_DamageList.push_back(info);
}

void BattleUIController::MoveDamages(float dt) {
    bool expired = false;
    for (DAMAGE_INFO& info : m_DamageList) {
        info.m_fLifeTime -= dt;
        if (info.m_fLifeTime <= 0.0f) {
            expired = true;
            info.m_GameObject->setActive(false);
            if (NumberPool* pool =
                    PoolOf(StyleOf(info.m_bIsCritical, info.m_bIsBonus, info.m_bByPet, info.m_bOfflineGold)))
                pool->push(info.m_GameObject);
        }
    }
    // Most frames return none; the list is compacted only on a frame that did.
    if (expired)
        std::erase_if(m_DamageList, [](const DAMAGE_INFO& info) { return info.m_fLifeTime <= 0.0f; });
}

} // namespace hs
