/*
 * Connects one button of the tower view to its work: m_eAction picks the handler for a click, and
 * most handlers pass it on to HoardspireController or the gallery. Press and release take a
 * separate path through OnPress, which the controller uses to repeat a held raise or lower.
 * OnStart must have found the controllers before any of these callbacks run.
 */
#include "tower/list_tower.hpp"

#include "economy/balance_controller.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "faces/faces.hpp"
#include "tower/hoardspire_controller.hpp"

namespace hs {

void ListTower::OnCreate() {
    m_btnBuy = &engine::buttonOn(*this, "tower button");
    m_btnBuy->onClick.push_back([this] { click(); });
    m_btnBuy->onPress.push_back([this] { OnPress(true); });
    m_btnBuy->onRelease.push_back([this] { OnPress(false); });
    m_bPressed = false;
}

void ListTower::OnStart() {
    engine::Scene& s = scene();
    m_BalanceController = &s.require<BalanceController>(names::kBalance);
    m_HoardspireController = &s.require<HoardspireController>(names::kHoardspire);
    m_SoundController = &s.require<SoundControllerFace>(names::kSound);
    m_RankingController = &s.require<RankingControllerFace>(names::kRanking);
    m_PopupController = &s.require<PopupControllerFace>(names::kPopup);
    m_GalleryController = &s.require<GalleryControllerFace>(names::kGallery);
}

// There is no default case, so a new action does nothing until it is given a case here.
void ListTower::click() {
    switch (m_eAction) {
    case Action::TowerUp:
        OnClickTowerUp();
        break;
    case Action::TowerDown:
        OnClickTowerDown();
        break;
    case Action::TowerReset:
        OnClickTowerReset();
        break;
    case Action::Reward:
        OnClickReward();
        break;
    case Action::Ranking:
        OnClickRanking();
        break;
    case Action::TowerOpen:
        OnClickTowerOpen();
        break;
    case Action::TowerClose:
        OnClickTowerClose();
        break;
    }
}

void ListTower::endClick() {
    // The press that clicked a button is not also a tap on the scene.
    UserInputState::s_bTouchBegin[0] = false;
}

void ListTower::OnClickTowerUp() {
    m_HoardspireController->OnClickTowerUp();
    endClick();
}

void ListTower::OnClickTowerDown() {
    m_HoardspireController->OnClickTowerDown();
    endClick();
}

void ListTower::OnClickTowerReset() {
    m_HoardspireController->OnClickTowerReset();
    endClick();
}

// Collects the reward before its automatic handout; GiveReward also hides the button.
void ListTower::OnClickReward() {
    m_btnBuy->replayScaleTween();
    m_HoardspireController->GiveReward();
    endClick();
}

void ListTower::OnClickRanking() {
    m_btnBuy->replayScaleTween();
    m_SoundController->PlaySound(CLICK);
    m_RankingController->ShowRanking();
    endClick();
}

void ListTower::OnClickTowerOpen() {
    m_btnBuy->replayScaleTween();
    m_SoundController->PlaySound(CLICK);
    // The columns are filled before the window is shown, so it opens with the present level.
    m_HoardspireController->UpdateTowerWindow();
    m_GalleryController->ShowHoardspire();
}

void ListTower::OnClickTowerClose() {
    m_SoundController->PlaySound(CLICK);
    m_GalleryController->CloseHoardspire();
}

void ListTower::OnPress(bool bPressed) {
    // The flag is set before the controller is told, because the controller reads m_bPressed to
    // see which button is held. This runs for every action, not just raise and lower.
    m_bPressed = bPressed;
    m_HoardspireController->TowerButtonClicked(bPressed);
}

} // namespace hs
