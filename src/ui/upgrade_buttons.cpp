#include "economy/balance_controller.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "faces/cut_scene_controller_face.hpp"
#include "faces/scene_names.hpp"
#include "faces/sound_controller_face.hpp"
#include "faces/user_input_state.hpp"
#include "ui/upgrade_lists.hpp"

namespace hs {

namespace {

// The first T on the object or above it.
template <class T> T* findAbove(engine::SceneObject* o) {
    for (; o; o = o->parent())
        if (T* t = o->getComponent<T>())
            return t;
    return nullptr;
}

// The button on the handler's object, its row view and its list, found once; a row built
// without them is a fault of the row's template.
template <class Handler, class Cell, class List>
void wireHandler(Handler& h, engine::Button*& button, Cell*& cell, List*& list, const char* what) {
    engine::SceneObject& o = h.object();
    button = o.template getComponent<engine::Button>();
    cell = findAbove<Cell>(&o);
    list = findAbove<List>(&o);
    if (!button || !cell || !list)
        throw engine::SceneError("scene '" + h.scene().name() + "': the " + what + " button \"" + o.path() +
                                 "\" is not on a row of its list");
    button->onClick.push_back([&h] { h.OnClick(); });
}

// The press that bought is not also a tap on the battle behind the tab.
void endClick() {
    UserInputState::s_bTouchBegin[0] = false;
}

} // namespace

void ListWeapon::OnCreate() {
    wireHandler(*this, m_btnBuy, m_Cell, m_SrollView, "weapon");
}

void ListWeapon::OnStart() {
    m_BalanceController = &scene().require<BalanceController>(names::kBalance);
    m_SoundController = &scene().require<SoundControllerFace>(names::kSound);
}

void ListWeapon::OnClick() {
    m_btnBuy->replayScaleTween();
    m_SoundController->PlaySound(CLICK);
    m_iIndex = m_Cell->Index();
    m_SrollView->BuyWeapon(m_Cell->m_iLevel);
    endClick();
}

void ListStorage::OnCreate() {
    wireHandler(*this, m_btnBuy, m_Cell, m_SrollView, "storage");
}

void ListStorage::OnStart() {
    m_BalanceController = &scene().require<BalanceController>(names::kBalance);
    m_SoundController = &scene().require<SoundControllerFace>(names::kSound);
}

void ListStorage::OnClick() {
    m_btnBuy->replayScaleTween();
    m_SoundController->PlaySound(CLICK);
    m_SrollView->BuyStorage(m_Cell->m_iLevel);
    endClick();
}

void ListTransport::OnCreate() {
    wireHandler(*this, m_btnBuy, m_Cell, m_SrollView, "transport");
}

void ListTransport::OnStart() {
    m_BalanceController = &scene().require<BalanceController>(names::kBalance);
    m_CutSceneController = &scene().require<CutSceneControllerFace>(names::kCutScene);
    m_SoundController = &scene().require<SoundControllerFace>(names::kSound);
}

void ListTransport::OnClick() {
    m_btnBuy->replayScaleTween();
    m_SoundController->PlaySound(CLICK);
    m_iIndex = m_Cell->Index();
    m_SrollView->BuyTransport(m_iIndex, m_Cell->m_iLevel);
    endClick();
}

} // namespace hs
