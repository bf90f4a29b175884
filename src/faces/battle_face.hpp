#pragma once
// BattleFace ("BattleController"): the little of the fight loop that the hero, the pets and
// the HUD read or call.

namespace hs {

class BattleFace {
public:
    virtual ~BattleFace() = default;
    // m_bInAttack: the hero is striking.
    virtual bool IsInAttack() const = 0;
    // m_bIsBlackDragonsLair.
    virtual bool IsBlackDragonsLair() const = 0;
    // m_iBlackDragonsLairScore: the floor being fought.
    virtual int GetBlackDragonsLairScore() const = 0;
    // m_fBlackDragonsLairTimer: seconds left in the lair.
    virtual float GetBlackDragonsLairTimer() const = 0;
    virtual void AddPetDamage(float fBonusRate) = 0;
    virtual void AddPetSell(float fBonusRate) = 0;
};

} // namespace hs
