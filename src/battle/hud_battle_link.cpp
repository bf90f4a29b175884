/*
 * Forwards the link's reads and calls to a Battle, and finds which link a scene offers. Values are
 * read from the Battle at each call, not cached.
 */
#include "battle/hud_battle_link.hpp"

#include "battle/battle.hpp"
#include "battle/battle_services.hpp"
#include "engine/scene.hpp"

namespace hs::battle {

bool BattleLinkToBattle::IsInAttack() const {
    return m_Battle->m_bInAttack;
}

bool BattleLinkToBattle::IsBlackDragonsLair() const {
    return m_Battle->m_bIsBlackDragonsLair;
}

int BattleLinkToBattle::GetBlackDragonsLairScore() const {
    return m_Battle->m_iBlackDragonsLairScore;
}

float BattleLinkToBattle::GetBlackDragonsLairTimer() const {
    return m_Battle->m_fBlackDragonsLairTimer;
}

void BattleLinkToBattle::AddPetDamage(float fBonusRate) {
    m_Battle->AddPetDamage(fBonusRate);
}

void BattleLinkToBattle::AddPetSell(float fBonusRate) {
    m_Battle->AddPetSell(fBonusRate);
}

BattleLink* findBattleLink(const engine::Scene& scene, std::unique_ptr<BattleLink>& storage) {
    if (BattleLink* own = scene.Find<BattleLink>(names::kBattle))
        return own;
    if (Battle* battle = scene.Find<Battle>(names::kBattle)) {
        // The caller's storage owns the wrapper, so the returned pointer lasts only as long as
        // storage keeps it. The wrapper holds a plain pointer, so the Battle must outlive it.
        storage = std::make_unique<BattleLinkToBattle>(*battle);
        return storage.get();
    }
    return nullptr;
}

} // namespace hs::battle
