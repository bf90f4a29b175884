/*
 * Carries out what the player chose in the open popup. Ok asks PopupController which kind is open
 * and switches on it, so the same button means reset, save, load or reward depending on that kind;
 * Cancel, the lair buttons and the language buttons have fixed actions. Each path ends by closing
 * the popup, which brings up the next queued one, except quitting, which leaves it open. The
 * console operations are registered in OnCreate, but the controllers they work through are found
 * in OnStart, so no handler may run before that.
 */
#include "ui/list_popup_window.hpp"

#include "economy/balance_controller.hpp"
#include "engine/console_registry.hpp"
#include "engine/scene.hpp"
#include "faces/faces.hpp"
#include "platform/log.hpp"

namespace hs {

void ListPopupWindow::OnCreate() {
    RegisterConsole(scene().console());
}

void ListPopupWindow::OnStart() {
    engine::Scene& s = scene();
    m_PopupController = &s.require<PopupControllerFace>(names::kPopup);
    m_BalanceController = &s.require<BalanceController>(names::kBalance);
    m_Battle = &s.require<BattleFace>(names::kBattle);
    m_TabMainUI = &s.require<TabMainUIFace>(names::kMainTab);
    m_BattleUIController = &s.require<BattleUIControllerFace>(names::kBattleUI);
    m_HoardspireController = &s.require<HoardspireControllerFace>(names::kHoardspire);
    m_SoundController = &s.require<SoundControllerFace>(names::kSound);
    m_AdsController = &s.require<AdsControllerFace>(names::kAds);
    m_GooglePlayController = &s.require<GooglePlayControllerFace>(names::kGooglePlay);
    m_GoogleIGAWorks = &s.require<GoogleIGAWorksFace>(names::kAnalytics);
}

void ListPopupWindow::OnClickOk() {
    m_SoundController->PlaySound(CLICK);
    // Where the action asks for a popup of its own, the order decides: closing first shows
    // it at once; acting first queues it behind the open one, and the close then shows it.
    switch (m_PopupController->GetCurrentPopup()) {
    // The reset is logged as an activity only after it has been carried out and the popup is
    // closed.
    case GAME_RESET:
        m_Battle->ResetGame();
        m_PopupController->ClosePopup(false);
        m_GoogleIGAWorks->AddActivityLog("game_reset");
        break;
    case SAVE_GAME:
        m_PopupController->ClosePopup(false);
        // The wait popup is asked for before SaveGame is called, so a popup the save itself asks
        // for lines up behind it.
        m_PopupController->ShowPopup(WAIT_FOR_SAVING_GAME, 0, {});
        m_GooglePlayController->SaveGame();
        break;
    case LOAD_GAME:
        m_PopupController->ClosePopup(false);
        // The second question (the games side by side) puts the loaded game in place; the
        // first one fetches it.
        if (m_GooglePlayController->HasLoadWaiting()) {
            m_GooglePlayController->ConfirmLoad();
        } else {
            m_PopupController->ShowPopup(WAIT_FOR_LOADING_GAME, 0, {});
            m_GooglePlayController->LoadGame();
        }
        break;
    case QUIT_GAME:
        // The popup stays: the game ends behind it. The quit saves first, and the device
        // honours it after the frame, so the session ends before the game does.
        m_BalanceController->QuitGame();
        m_GoogleIGAWorks->EndSession();
        platform::log::info("PlayData 강제 종료");
        break;
    // The achievements for the video were already counted when this popup opened
    // (PopupController::adRewardEvents); Ok adds only the activity entry.
    case AD_REWARD:
        m_PopupController->ClosePopup(false);
        m_GoogleIGAWorks->AddActivityLog("reward_ads");
        break;
    case LOGIN_REQUIRED:
        m_PopupController->ClosePopup(false);
        m_GooglePlayController->Login();
        break;
    case TOWER_REWARD:
        // The stones are paid here, on Ok, not when the popup opens. The amount is 50 whatever
        // rank the popup shows.
        m_BalanceController->AddRewardStone(TOWER_RANK_STONES);
        m_PopupController->ClosePopup(false);
        m_GoogleIGAWorks->AddActivityLog("reward_tower_rank");
        break;
    case GOLD_CHEST_OPEN:
        // GOLD_CHEST_VIDEO_STONES is 15, the number adRewardEvents compares with to recognise a
        // golden chest, so the two have to change together.
        m_AdsController->ShowCorvaneAds(GOLD_CHEST_VIDEO_STONES);
        m_PopupController->ClosePopup(false);
        break;
    // Notices, errors and the other kinds without an action of their own need nothing but closing.
    default:
        m_PopupController->ClosePopup(false);
        break;
    }
}

void ListPopupWindow::OnClickCancel() {
    m_SoundController->PlaySound(CLICK);
    // The kind is read before ClosePopup, which resets it or replaces it with the next queued
    // popup. Both load questions share LOAD_GAME, so cancelling either one reaches CancelLoad.
    if (m_PopupController->GetCurrentPopup() == LOAD_GAME)
        m_GooglePlayController->CancelLoad();
    m_PopupController->ClosePopup(false);
}

void ListPopupWindow::enterBlackDragonsLair(bool bRestart) {
    // BalanceController decides whether the lair may be entered. On false the battle is left as it
    // is and the popup just closes.
    if (m_BalanceController->EnterBlackDragonsLair())
        m_Battle->EnterBlackDragonsLair(bRestart);
    m_PopupController->ClosePopup(false);
}

void ListPopupWindow::OnClickBlackDragonContinue() {
    enterBlackDragonsLair(false);
}

void ListPopupWindow::OnClickBlackDragonRestart() {
    enterBlackDragonsLair(true);
}

void ListPopupWindow::changeLanguage(LANGUAGES eLanguage) {
    m_SoundController->PlaySound(CLICK);
    // The language changes first, so the tab and the controller refreshed below are rebuilt with
    // the new one in force.
    ScriptTool::ChanegLanguage(eLanguage);
    m_TabMainUI->RefreshCurrentTab();
    m_HoardspireController->Refresh(false);
    m_BattleUIController->HideSpeechBalloon();
    m_PopupController->ClosePopup(false);
    m_TabMainUI->HideMenuPanel();
}

void ListPopupWindow::OnClickLanguageEnglish() {
    changeLanguage(ENGLISH);
}

void ListPopupWindow::OnClickLanguageKorean() {
    changeLanguage(KOREAN);
}

void ListPopupWindow::OnClickLanguageJapanese() {
    changeLanguage(JAPANESE);
}

void ListPopupWindow::OnClickLanguageTChinese() {
    changeLanguage(TCHINESE);
}

void ListPopupWindow::RegisterConsole(engine::ConsoleRegistry& console) {
    auto c = console.scope(names::kListPopupWindow);
    c.operation("OnClickOk", [this] { OnClickOk(); });
    c.operation("OnClickCancel", [this] { OnClickCancel(); });
    c.operation("OnClickBlackDragonContinue", [this] { OnClickBlackDragonContinue(); });
    c.operation("OnClickBlackDragonRestart", [this] { OnClickBlackDragonRestart(); });
    c.operation("OnClickLanguageEnglish", [this] { OnClickLanguageEnglish(); });
    c.operation("OnClickLanguageKorean", [this] { OnClickLanguageKorean(); });
    c.operation("OnClickLanguageJapanese", [this] { OnClickLanguageJapanese(); });
    c.operation("OnClickLanguageTChinese", [this] { OnClickLanguageTChinese(); });
}

} // namespace hs
