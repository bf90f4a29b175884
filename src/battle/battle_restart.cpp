// Battle: the three deferred restarts — the tear-down at the request, the one-second
// blackout, and the rebuild once it has passed.

#include "battle/battle.hpp"
#include "battle/drop_chest.hpp"
#include "battle/monster_controller.hpp"
#include "economy/balance_controller.hpp"
#include "faces/faces.hpp"

namespace hs {

void Battle::ResetGame() {
    m_bGameReset = true;
    m_fGameResetTimer = RESTART_BLACKOUT;
    TearDown();
}

void Battle::LoadGame() {
    m_bGameLoad = true;
    m_fGameResetTimer = RESTART_BLACKOUT;
    TearDown();
}

void Battle::TearDown() {
    // The list may hold objects already paid out and returned, and the same object twice
    // (handed out again within the fight): each chest still in play is removed once.
    for (DropChest* chest : m_DropChests)
        if (chest && chest->InPlay())
            chest->Destroy(false);
    m_DropChests.clear();
    m_WaitDropChests.clear();

    EndAttack();
    m_UIBattleController->HideHPGauge();
    m_iRound = 5;
    m_bRoundMoveEnd = false;
    m_PlayerController->ResetAnimator();
    m_Background->FadeOut(true);
    m_UIMainTabController->HideMenuPanel();
}

void Battle::DayStartRebuild() {
    ResetBlackDragonsLair();
    m_UIMainTabController->OnClickTab1();
    m_PlayerController->SetMoving(true);
    m_bRoundMoveEnd = false;
    m_MonsterController->Reset();
    m_MonsterController->Init(false);
    BattleStart(false);
    m_iRound = 0;
}

void Battle::GameResetRebuild() {
    m_bBlackDragonsLairLoad = false;
    m_bExitBlackDragonsLair = false;
    DayStartRebuild();
    // After the battle start on purpose: the first map after a reset is the old day's.
    m_BalanceController->ResetPlayData();
    m_UIBattleController->UpdateSkillIcon();
    m_UIMainTabController->ResetPropertyIcons();
    m_UIMainTabController->RefreshCurrentTab();
    m_HoardspireController->ResetGame();
    m_bGameReset = false;
    m_BalanceController->m_bShowOpening = true;
    m_CutSceneController->ShowOpening();
}

void Battle::ReloadRebuild() {
    m_bBlackDragonsLairLoad = false;
    DayStartRebuild();
    m_UIBattleController->UpdateSkillIcon();
    m_UIMainTabController->RefreshPropertyIcon();
    m_UIMainTabController->RefreshCurrentTab();
    if (m_bExitBlackDragonsLair)
        m_bExitBlackDragonsLair = false; // leaving the lair keeps the tower as it is
    else
        m_HoardspireController->ResetGame();
    m_bGameLoad = false;
}

} // namespace hs
