// The stand-ins of the battle's collaborators for scenes that lack the real ones.

#include "battle/battle_services.hpp"

#include "economy/balance_controller.hpp"
#include "engine/camera.hpp"
#include "engine/scene.hpp"
#include "platform/log.hpp"

namespace hs::battle {

void StandInPopupController::ShowPopup(POPUP eType, int iParam1, const std::string& strMessage) {
    // With type 19, parameter 3 and no message the line reads "popup 19 3"; a message would follow
    // after one more space.
    platform::log::info("popup " + std::to_string(static_cast<int>(eType)) + " " + std::to_string(iParam1) +
                        (strMessage.empty() ? std::string() : " " + strMessage));
    m_Shown.push_back({eType, iParam1, strMessage});
}

BalanceController* StandInCutSceneController::balance() {
    // Looked up afresh on each call and null in a scene without the object, hence the checks in
    // both callers.
    return scene().Find<BalanceController>(names::kBalance);
}

void StandInCutSceneController::OnStart() {
    if (BalanceController* b = balance())
        b->m_bShowOpening = false;
}

void StandInCutSceneController::ShowOpening() {
    ++m_iOpenings;
    // Clearing the flag is what ends the opening: the battle's reset sets it just before it calls
    // this.
    if (BalanceController* b = balance())
        b->m_bShowOpening = false;
}

void StandInTabMainUI::OnClickTab1() {
    if (BalanceController* b = scene().Find<BalanceController>(names::kBalance))
        b->m_eViewMode = VIEW_MAIN;
}

engine::Camera* StandInTabMainUI::GetMainCamera() {
    return scene().Find<engine::Camera>(names::kMainCamera);
}

void StandInPlayerController::OnCreate() {
    GetPlayerObject();
}

engine::SceneObject* StandInPlayerController::GetPlayerObject() {
    // OnCreate and outside callers share this path; the pointer test makes sure the hero is
    // created once, as a child of this component's object, whoever comes first.
    if (!m_PlayerObject) {
        m_PlayerObject = &scene().createObject("hero", &object());
        m_PlayerObject->visual = "hero";
        m_PlayerObject->setPosition({-10.0f, 0.0f, 1.53f});
    }
    return m_PlayerObject;
}

} // namespace hs::battle
