#include "scene/stand_ins.hpp"

#include "economy/achievement_controller.hpp"
#include "economy/balance_controller.hpp"
#include "engine/camera.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "platform/log.hpp"

namespace hs {

void StandInPopupController::ShowPopup(POPUP eType, int iParam1, const std::string& strMessage) {
    platform::log::info("popup " + std::to_string(static_cast<int>(eType)) + " " + std::to_string(iParam1) +
                        (strMessage.empty() ? std::string() : " " + strMessage));
    m_Shown.push_back({eType, iParam1, strMessage});
}

void StandInCutSceneController::OnStart() {
    scene().require<BalanceController>(names::kBalance).m_bShowOpening = false;
}

void StandInCutSceneController::ShowOpening() {
    ++m_iOpenings;
    scene().require<BalanceController>(names::kBalance).m_bShowOpening = false;
}

namespace {
// The tab buttons' pictures, left to right; "_on" is added for the selected one.
constexpr const char* kTabSprites[] = {"GUI_button_sell",      "GUI_button_weapon", "GUI_button_gold",
                                       "GUI_button_goldtower", "GUI_button_potion", "GUI_button_stone"};
constexpr int kTowerTab = 3;
} // namespace

void StandInTabMainUI::OnStart() {
    for (int tab = 0; tab < 6; ++tab)
        if (auto* button = scene().Find<engine::Button>(names::tabButtonName(tab)))
            button->onClick.push_back([this, tab] { selectTab(tab); });
}

void StandInTabMainUI::OnClickTab1() {
    selectTab(1);
}

void StandInTabMainUI::selectTab(int iTab) {
    for (int tab = 0; tab < 6; ++tab) {
        engine::SceneObject* o = scene().findObject(names::tabButtonName(tab));
        if (!o)
            continue;
        const std::string sprite = std::string(kTabSprites[tab]) + (tab == iTab ? "_on" : "");
        if (auto* button = o->getComponent<engine::Button>())
            button->setNormalSprite(sprite);
    }
    for (int tab = 0; tab < TAB_COUNT; ++tab)
        if (engine::SceneObject* holder = scene().findObject(names::tabObjectName(tab)))
            holder->setActive(tab == iTab);
    iTab == kTowerTab ? SetTowerView() : SetMainView();
    if (TabListFace* list = GetTabList(iTab); list && list->IsInitialized())
        list->RefreshList(false);
}

TabListFace* StandInTabMainUI::GetTabList(int iTab) {
    static constexpr const char* kLists[TAB_COUNT] = {names::kTransportList, names::kWeaponList,
                                                      names::kTreasureList,  nullptr,
                                                      names::kPotionList,    names::kStoneList};
    if (iTab < 0 || iTab >= TAB_COUNT || !kLists[iTab])
        return nullptr;
    return scene().Find<TabListFace>(kLists[iTab]);
}

void StandInTabMainUI::SetMainView() {
    switchView(VIEW_MAIN);
}

void StandInTabMainUI::SetTowerView() {
    switchView(VIEW_TOWER);
}

void StandInTabMainUI::switchView(VIEW_MODES eMode) {
    engine::Scene& s = scene();
    s.require<BalanceController>(names::kBalance).m_eViewMode = eMode;
    const bool tower = eMode == VIEW_TOWER;
    // A scene without the frame (a test rig) has only the mode to switch.
    if (auto* main = s.findObject(names::kMainUI))
        main->setActive(!tower);
    if (auto* towerUi = s.findObject(names::kTowerUI))
        towerUi->setActive(tower);
    if (auto* camera = s.Find<engine::Camera>(names::kMainCamera))
        camera->setEnabled(!tower);
    if (auto* camera = s.Find<engine::Camera>(names::kTowerCamera))
        camera->setEnabled(tower);
    if (auto* money = s.findObject(names::kMoneyInfo))
        money->setLocalPosition({0.0f, tower ? -600.0f : 2.0f, 0.0f});
    if (!tower)
        if (auto* sound = s.Find<SoundControllerFace>(names::kSound))
            sound->StopSound(MONEYFALL);
}

void StandInGalleryController::OnStart() {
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
}

} // namespace hs
