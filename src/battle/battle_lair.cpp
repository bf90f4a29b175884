// Battle: the black dragon's lair — entry, floors and their rewards, exit.

#include "battle/battle.hpp"
#include "battle/monster_controller.hpp"
#include "battle/real_monster_controller.hpp"
#include "economy/achievement_controller.hpp"
#include "economy/balance_controller.hpp"
#include "economy/saturating.hpp"
#include "faces/faces.hpp"

namespace hs {

// Runs the lair from entry to exit around one saved number, m_iBDRound, which stays one below the
// monster level. Entering and leaving tear the fight down at once and leave a flag and timer for
// the deferred rebuild; BlackDragonsLairEntry then derives level and floor from the saved number.
// Each finished line-up pays its floor and moves all three numbers on.
void Battle::EnterBlackDragonsLair(bool bRestart) {
    m_bBlackDragonsLairLoad = true;
    m_fGameResetTimer = RESTART_BLACKOUT;
    if (bRestart)
        m_BalanceController->data.m_iBDRound = 0;
    TearDown();
}

// The lair flag goes up first, so SpeedFactor already gives the lair's speed when BattleStart
// runs.
void Battle::BlackDragonsLairEntry() {
    m_bIsBlackDragonsLair = true;
    const int round = m_BalanceController->data.m_iBDRound;
    m_iBlackDragonsLairLevel = addClamped(round, 1);
    // Five rounds make a floor, and integer division drops the rest: round 0 gives floor 1, round
    // 10 gives level 11 on floor 3.
    m_iBlackDragonsLairScore = round / 5 + 1;
    m_fBlackDragonsLairTimer = LAIR_TIME;
    m_UIBattleController->ShowBlackDragonsLairLabels(true);
    m_UIMainTabController->OnClickTab1();
    m_PlayerController->SetMoving(true);
    m_bRoundMoveEnd = false;
    m_MonsterController->Reset();
    m_RealMonsterController->Reset();
    m_RealMonsterController->Init(false, m_iBlackDragonsLairLevel, true);
    BattleStart(false);
    m_iRound = 0;
    m_UIBattleController->UpdateSkillIcon();
    m_UIMainTabController->RefreshPropertyIcon();
    m_UIMainTabController->RefreshCurrentTab();
    m_bBlackDragonsLairLoad = false;
    m_bExitBlackDragonsLair = false;
}

Battle::LairReward Battle::BlackDragonsLairReward(int iScore) {
    LairReward reward;
    if (iScore <= 0 || iScore % 10 != 0)
        return reward;
    // Odd tens are taken first, so the bands below see just even ones: 110 pays 10 stones, 120 one
    // scroll, 500 and above five.
    if ((iScore / 10) % 2 == 1)
        reward.iStones = 10;
    else if (iScore >= 20 && iScore <= 99)
        reward.iStones = 20;
    else if (iScore >= 100 && iScore <= 199)
        reward.iScrolls = 1;
    else if (iScore >= 200 && iScore <= 299)
        reward.iScrolls = 2;
    else if (iScore >= 300 && iScore <= 399)
        reward.iScrolls = 3;
    else if (iScore >= 400 && iScore <= 499)
        reward.iScrolls = 4;
    else
        reward.iScrolls = 5;
    return reward;
}

void Battle::EndBlackDragonsLairBattle() {
    BalanceController& balance = *m_BalanceController;
    // Read before the score goes up, so the floor just finished is paid.
    const LairReward reward = BlackDragonsLairReward(m_iBlackDragonsLairScore);
    if (reward.iStones > 0) {
        balance.AddRewardStone(reward.iStones);
        m_PopupController->ShowPopup(BLACK_DRAGON_REWARD, reward.iStones, "GUI_icon_stone");
    } else if (reward.iScrolls > 0) {
        balance.AddRewardScroll(reward.iScrolls);
        m_PopupController->ShowPopup(BLACK_DRAGON_REWARD, reward.iScrolls, "GUI_icon_scroll");
    }
    m_iBlackDragonsLairScore = addClamped(m_iBlackDragonsLairScore, 1);
    // Must precede the level's own step: level 6 saves 10 and becomes 11, which a later entry
    // rebuilds as 10 + 1.
    balance.data.m_iBDRound = addClamped(m_iBlackDragonsLairLevel, 4);
    m_iBlackDragonsLairLevel = addClamped(m_iBlackDragonsLairLevel, 5);
    // Reports the floor now reached, one above the one just paid.
    m_AchievementController->ReportRanking(AchievementController::BLACK_DRAGON_FLOOR,
                                           m_iBlackDragonsLairScore);
    m_RealMonsterController->Reset();
    m_RealMonsterController->Init(false, m_iBlackDragonsLairLevel, true);
}

void Battle::ExitBlackDragonsLair() {
    m_bExitBlackDragonsLair = true;
    m_bGameLoad = true;
    m_fGameResetTimer = RESTART_BLACKOUT;
    // Clears the lair state before TearDown; m_iBDRound is left alone, so progress survives the
    // exit.
    ResetBlackDragonsLair();
    TearDown();
}

void Battle::ResetBlackDragonsLair() {
    m_bIsBlackDragonsLair = false;
    m_iBlackDragonsLairLevel = 1;
    m_iBlackDragonsLairScore = 0;
    m_fBlackDragonsLairTimer = 0.0f;
    m_RealMonsterController->Reset();
    m_UIBattleController->ShowBlackDragonsLairLabels(false);
}

} // namespace hs
