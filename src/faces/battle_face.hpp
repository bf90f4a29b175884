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
    // The game reset the reset popup confirms: the battle tears down, blacks out and starts
    // a new game. A scene without the battle has nothing to restart.
    virtual void ResetGame() {}
    // Into the lair after its entry is paid: from the saved round, or from the first with
    // bRestart.
    virtual void EnterBlackDragonsLair(bool bRestart) { (void)bRestart; }
    // The reload after the saved game was replaced by a loaded one: a blackout, then the
    // fight restarts from the loaded record. A scene without the battle has nothing to reload.
    virtual void LoadGame() {}
};

} // namespace hs
