/*
 * Fills the gaps in a scene: AddStandIns looks up each controller name and creates a simple
 * substitute where no object has it. The substitutes share the economy's BalanceController, whose
 * opening flag and view mode they set directly, and reach the other controllers by name at the
 * time of the call.
 */
#include "scene/stand_ins.hpp"

#include "data/screen_text.hpp"
#include "economy/achievement_controller.hpp"
#include "economy/balance_controller.hpp"
#include "engine/camera.hpp"
#include "engine/scene.hpp"
#include "platform/log.hpp"

namespace hs {

// The message is logged only when there is one, so kind 4 with parameter 0 and no text gives
// "popup 4 0". The list of shown popups only grows here.
void StandInPopupController::ShowPopup(POPUP eType, int iParam1, const std::string& strMessage) {
    platform::log::info("popup " + std::to_string(static_cast<int>(eType)) + " " + std::to_string(iParam1) +
                        (strMessage.empty() ? std::string() : " " + strMessage));
    m_Shown.push_back({eType, iParam1, strMessage});
}

// Needs the balance controller in the scene already, since it is required and not merely looked
// for.
void StandInCutSceneController::OnStart() {
    scene().require<BalanceController>(names::kBalance).m_bShowOpening = false;
}

void StandInCutSceneController::ShowOpening() {
    ++m_iOpenings;
    // Cleared again because the flag may have been set since the start.
    scene().require<BalanceController>(names::kBalance).m_bShowOpening = false;
}

namespace {
// The notice that the device has no network.
constexpr int kTextNoNetwork = 79;
} // namespace

void StandInTabMainUI::SetMainView() {
    scene().require<BalanceController>(names::kBalance).m_eViewMode = VIEW_MAIN;
}

void StandInTabMainUI::SetTowerView() {
    scene().require<BalanceController>(names::kBalance).m_eViewMode = VIEW_TOWER;
}

void StandInGalleryController::OnStart() {
    // Looked up once: a panel made after this point is not seen, and without one show and close do
    // nothing and CheckWindow answers false.
    m_HoardspirePanel = scene().findObject(names::kHoardspirePanel);
}

void StandInGalleryController::ShowHoardspire() {
    if (m_HoardspirePanel)
        m_HoardspirePanel->setActive(true);
}

void StandInGalleryController::CloseHoardspire() {
    if (m_HoardspirePanel)
        m_HoardspirePanel->setActive(false);
}

bool StandInGalleryController::CheckWindow() const {
    return m_HoardspirePanel && m_HoardspirePanel->activeSelf();
}

void SignedOutGameService::answerSignedOut() {
    auto* popups = scene().Find<PopupControllerFace>(names::kPopup);
    if (popups == nullptr)
        return;
    // The waiting popup must go first; closing after ShowPopup would take away the answer itself.
    popups->ClosePopup(false);
    const auto* connection = scene().Find<ConnectionFace>(names::kConnection);
    // A scene with no connection object counts as online and gets the sign-in question; only a
    // connection that says it is down brings the notice.
    if (connection != nullptr && !connection->IsConnected())
        popups->ShowPopup(GENERIC_NOTICE, 0, ScreenText(kTextNoNetwork, names::kGooglePlay));
    else
        popups->ShowPopup(LOGIN_REQUIRED, 0, {});
}

engine::Camera* StandInTabMainUI::GetMainCamera() {
    return scene().Find<engine::Camera>(names::kMainCamera);
}

namespace {

template <class Face, class StandIn> void standIn(engine::Scene& scene, const char* name) {
    if (!scene.findObject(name))
        scene.createObject(name).addComponent<StandIn>();
    else if (!scene.Find<Face>(name))
        throw engine::SceneError(std::string("scene '") + scene.name() + "': the object \"" + name +
                                 "\" exists but is not the controller the game expects there");
}

} // namespace

void AddStandIns(engine::Scene& scene) {
    standIn<AchievementController, AchievementController>(scene, names::kAchievements);
    standIn<TabMainUIFace, StandInTabMainUI>(scene, names::kMainTab);
    standIn<HoardspireControllerFace, StandInHoardspireController>(scene, names::kHoardspire);
    standIn<GalleryControllerFace, StandInGalleryController>(scene, names::kGallery);
    standIn<GooglePlayControllerFace, SignedOutGameService>(scene, names::kGooglePlay);
    standIn<CutSceneControllerFace, StandInCutSceneController>(scene, names::kCutScene);
    standIn<PopupControllerFace, StandInPopupController>(scene, names::kPopup);
    standIn<AdsControllerFace, StandInAdsController>(scene, names::kAds);
    standIn<SoundControllerFace, QuietSoundController>(scene, names::kSound);
    standIn<GoogleIGAWorksFace, QuietAnalytics>(scene, names::kAnalytics);
    standIn<ConnectionFace, NoConnection>(scene, names::kConnection);
    standIn<ConfigurationFace, FixedConfiguration>(scene, names::kConfiguration);
    standIn<KeysHelpFace, NoKeysHelp>(scene, names::kKeysHelp);
    standIn<OptionsControllerFace, StandInOptionsController>(scene, names::kOptions);
}

} // namespace hs
