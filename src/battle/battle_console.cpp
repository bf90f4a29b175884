// Battle: the fields and operations the developer console offers under "Battle.".

#include "battle/battle.hpp"
#include "battle/drop_chest.hpp"
#include "engine/console_registry.hpp"

namespace hs {

// Hands the console the addresses of the fight's state, so it works on the very members the loop
// uses, while the operations forward to Battle's own methods. Pointers and lambdas alike refer to
// this object, so it must stay alive for as long as the entries can be used.
void Battle::RegisterConsole(engine::ConsoleRegistry& console) {
    auto c = console.scope("Battle");
    c.field("m_iRound", &m_iRound);
    c.field("m_bRoundMoveEnd", &m_bRoundMoveEnd);
    c.field("m_bInAttack", &m_bInAttack);
    c.field("m_fAttackTimer", &m_fAttackTimer);
    c.field("m_fPlayerSpeed", &m_fPlayerSpeed);
    c.field("m_fMonsterSpeed", &m_fMonsterSpeed);
    c.field("m_fBackgroundSpeed", &m_fBackgroundSpeed);
    c.field("m_bIsBlackDragonsLair", &m_bIsBlackDragonsLair);
    c.field("m_iBlackDragonsLairLevel", &m_iBlackDragonsLairLevel);
    c.field("m_iBlackDragonsLairScore", &m_iBlackDragonsLairScore);
    c.field("m_fBlackDragonsLairTimer", &m_fBlackDragonsLairTimer);
    // Raising a restart flag by hand does not run TearDown; the lair operations below set flag and
    // timer and tear down together.
    c.field("m_bGameReset", &m_bGameReset);
    c.field("m_bGameLoad", &m_bGameLoad);
    c.field("m_bBlackDragonsLairLoad", &m_bBlackDragonsLairLoad);
    c.field("m_fGameResetTimer", &m_fGameResetTimer);
    c.field("m_bExitBlackDragonsLair", &m_bExitBlackDragonsLair);
    // Static, so the lambdas capture nothing. SpeedFactor reads it on each call, so a new value
    // counts at once in the lair.
    c.property(
        "BLACK_DRAGON_SPEED", [] { return BLACK_DRAGON_SPEED; }, [](float v) { BLACK_DRAGON_SPEED = v; });
    // Counts list entries, not distinct chests: an object listed twice adds two.
    c.getter("m_DropChests.Count", [this] { return static_cast<std::uint64_t>(m_DropChests.size()); });
    c.getter("m_WaitDropChests.Count",
             [this] { return static_cast<std::uint64_t>(m_WaitDropChests.size()); });
    c.getter("HasGoldChest", [this] { return m_DropGoldChestInstance != nullptr; });
    c.operation("GetRound", [this] { return GetRound(); });
    c.operation("ResetGame", [this] { ResetGame(); });
    c.operation("LoadGame", [this] { LoadGame(); });
    // True starts over from floor 1, false resumes from the saved m_iBDRound.
    c.operation("EnterBlackDragonsLair", [this](bool bRestart) { EnterBlackDragonsLair(bRestart); });
    c.operation("ExitBlackDragonsLair", [this] { ExitBlackDragonsLair(); });
    c.operation("ResetBlackDragonsLair", [this] { ResetBlackDragonsLair(); });
    c.operation("OnClickMainScreen", [this] { OnClickMainScreen(); });
    c.operation("OnClickGoldChest", [this] { OnClickGoldChest(); });
    c.operation("OnClickOfflineReward", [this] { OnClickOfflineReward(); });
    c.operation("AddPetDamage", [this](float fBonusRate) { AddPetDamage(fBonusRate); });
    c.operation("AddPetSell", [this](float fBonusRate) { AddPetSell(fBonusRate); });
}

} // namespace hs
