/*
 * Drives the tab bar, the switch between main and tower view, the property icons, the tower alert
 * and the back key. OnCreate looks up what other screens provide; OnStart looks again, fetches the
 * controllers, builds the icons, sets m_bSetUp and enters the main view. A tab tap runs through
 * SelectTab, which swaps the tab's picture and content and then calls SetView. Until m_bSetUp is
 * true, tab, view and icon requests are ignored. The current view mode is kept in
 * BalanceController, not here.
 */
#include "ui/tab_main_ui.hpp"

#include "economy/balance_controller.hpp"
#include "engine/camera.hpp"
#include "engine/console_registry.hpp"
#include "engine/scene.hpp"
#include "engine/tween.hpp"
#include "engine/widgets.hpp"

#include <cstdio>

namespace hs {

namespace {

// Objects wired by the layout or found by name may be absent; a null one is skipped, so callers
// need no test of their own.
void show(engine::SceneObject* o, bool shown) {
    if (o)
        o->setActive(shown);
}

void enable(engine::Camera* camera, bool on) {
    if (camera)
        camera->setEnabled(on);
}

// The lists of the tabs by tab; the tower's tab has none.
constexpr std::array<const char*, TabMainUIFace::TAB_COUNT> kTabListNames{
    names::kTransportList, names::kWeaponList, names::kTreasureList, nullptr,
    names::kPotionList,    names::kStoneList};

} // namespace

// The first half of the indices are treasures, the second half castles numbered from 0 again. If
// SAVE_PROPERTIES is 24, index 3 gives GUI_icon_treasure_03 and index 14 gives GUI_icon_castle_02.
// A value of 0 means not owned and gives the question mark whatever the index.
std::string TabMainUI::PropertyIconSprite(int iIndex, std::uint64_t lValue) {
    if (lValue == 0)
        return kUnknownPropertySprite;
    const bool castle = iIndex >= SAVE_PROPERTIES / 2;
    // The longer form with two digits, such as GUI_icon_treasure_03, takes 21 bytes with its
    // terminator; snprintf would cut a name that did not fit.
    char sprite[32];
    std::snprintf(sprite, sizeof sprite, castle ? "GUI_icon_castle_%02d" : "GUI_icon_treasure_%02d",
                  castle ? iIndex - SAVE_PROPERTIES / 2 : iIndex);
    return sprite;
}

void TabMainUI::OnCreate() {
    RegisterConsole(scene().console());
    FindScreensObjects();
}

void TabMainUI::FindScreensObjects() {
    // Other screens lay these out, so they are in the scene once it is built; a screen that
    // makes its objects at its own creation is found again at set-up.
    engine::Scene& s = scene();
    for (int tab = 0; tab < TAB_COUNT; ++tab) {
        // A reference to the slot, so the assignment below lands in the array. Slots already
        // filled are kept, which lets the second call look only for what the first one missed. The
        // tower's slot has no name and stays null.
        TabListFace*& list = m_TabLists[static_cast<std::size_t>(tab)];
        if (const char* name = kTabListNames[static_cast<std::size_t>(tab)]; name && !list)
            list = s.Find<TabListFace>(name);
    }
    if (!m_MenuPanel)
        m_MenuPanel = s.findObject(names::kMenuPanel);
    if (!m_UserID)
        m_UserID = s.Find<engine::Label>(names::kUserIDLabel);
    if (!m_LoginMenu)
        m_LoginMenu = s.findObject(names::kLoginMenu);
    if (!m_LogoutMenu)
        m_LogoutMenu = s.findObject(names::kLogoutMenu);
}

void TabMainUI::OnStart() {
    engine::Scene& s = scene();
    FindScreensObjects();
    m_BalanceController = &s.require<BalanceController>(names::kBalance);
    m_CutSceneController = &s.require<CutSceneControllerFace>(names::kCutScene);
    m_SoundController = &s.require<SoundControllerFace>(names::kSound);
    m_PopupController = &s.require<PopupControllerFace>(names::kPopup);
    m_GalleryController = &s.require<GalleryControllerFace>(names::kGallery);
    m_RankingController = &s.require<RankingControllerFace>(names::kRanking);
    m_KeysHelp = &s.require<KeysHelpFace>(names::kKeysHelp);
    m_OptionsController = &s.require<OptionsControllerFace>(names::kOptions);
    // Emptied first so that a repeated start does not list a window twice. These windows are
    // optional, hence Find with a test instead of require, and the order of the names is the order
    // in which the back key tries them.
    m_BackWindows.clear();
    for (const char* name : {names::kFileChooser, names::kServiceScreens})
        if (auto* window = s.Find<ClosableWindowFace>(name))
            m_BackWindows.push_back(window);
    // May remain null if the alert has no such tween; UpdateTowerAlert then just shows the alert
    // without animation.
    if (m_TabTowerAlert)
        m_TabTowerAlertTween = m_TabTowerAlert->getComponent<engine::TweenAlpha>();

    // Starting from the tower's mode makes the switch below a real one.
    m_BalanceController->m_eViewMode = VIEW_TOWER;
    show(m_TowerUI, true);

    m_PropertyIconList.clear();
    // Without a root or a template name the list stays empty, and the loops over its size then
    // have nothing to do.
    if (m_PropertyIconRoot && !m_PropertyIcon.empty()) {
        m_PropertyIconList.reserve(PROPERTY_ICONS);
        for (int i = 0; i < PROPERTY_ICONS; ++i) {
            engine::SceneObject& icon = s.Instantiate(m_PropertyIcon, {}, {}, m_PropertyIconRoot);
            icon.setName("sprIcon" + std::to_string(i));
            // Column is the remainder and row the quotient by nine. Icon 10 is in column 1, row 1,
            // at x = 110 - 443 = -333 and y = 110 - 175 = -65; the last, 23, is at 107 and 45.
            icon.setLocalPosition(
                {static_cast<float>(i % PROPERTY_ICONS_PER_ROW) * PROPERTY_ICON_STEP + PROPERTY_ICON_LEFT,
                 static_cast<float>(i / PROPERTY_ICONS_PER_ROW) * PROPERTY_ICON_STEP + PROPERTY_ICON_BOTTOM,
                 0.0f});
            icon.setActive(true);
            engine::Sprite* sprite = icon.getComponent<engine::Sprite>();
            // Failing here keeps null pointers out of the list, since SetPropertyIconSprite
            // dereferences its entries without a test.
            if (!sprite)
                throw engine::SceneError("scene '" + s.name() + "': the template \"" + m_PropertyIcon +
                                         "\" of the property icons has no Sprite");
            m_PropertyIconList.push_back(sprite);
        }
    }
    // Must be set before the next call and before SetMainView, as both do nothing while it is
    // false. By now the controllers they use have been fetched.
    m_bSetUp = true;
    RefreshPropertyIcon();

    // Both views are turned on here, and SetMainView then turns the tower's off. That works only
    // because the mode was set to VIEW_TOWER above; with VIEW_MAIN, SetView would return early and
    // leave both on.
    enable(m_MainCamera, true);
    enable(m_TowerCamera, true);
    show(m_MainUI, true);
    show(m_TowerUI, true);
    show(m_MoneyInfoUI, true);
    SetMainView();
}

void TabMainUI::OnUpdate(float) {
    if (m_BalanceController->m_bMoneyChanged)
        UpdateTowerAlert();
    if (scene().input().backKeyDown)
        OnBackKey();
}

void TabMainUI::UpdateTowerAlert() {
    if (!m_TabTowerAlert)
        return;
    const float cooltime = m_BalanceController->data.m_fTowerCooltime;
    const bool shown = m_TabTowerAlert->activeSelf();
    // Acts only when the alert's state has to change, so the tween starts once when the cooldown
    // reaches 0 and is not restarted by later calls.
    if (cooltime <= 0.0f && !shown) {
        m_TabTowerAlert->setActive(true);
        if (m_TabTowerAlertTween) {
            m_TabTowerAlertTween->resetToBeginning();
            m_TabTowerAlertTween->playForward();
        }
    } else if (cooltime > 0.0f && shown) {
        m_TabTowerAlert->setActive(false);
    }
}

// Returns the first open window in the order of the list, or null if none is open.
ClosableWindowFace* TabMainUI::openBackWindow() const {
    for (ClosableWindowFace* window : m_BackWindows)
        if (window->IsWindowOpen())
            return window;
    return nullptr;
}

// One press does one thing: the first branch that matches wins, so the order is the priority. With
// both the ranking and the options open, the first press closes the ranking and the options wait
// for the next. The question about quitting comes only when nothing above it is open.
void TabMainUI::OnBackKey() {
    if (m_RankingController->IsEnabled()) {
        m_RankingController->CloseRanking();
    } else if (m_CutSceneController->CheckWindow()) {
        m_CutSceneController->CloseAllWindow();
    } else if (m_GalleryController->CheckWindow()) {
        m_GalleryController->CloseAllWindow();
    } else if (m_KeysHelp->IsKeysHelpOpen()) {
        m_KeysHelp->CloseKeysHelp();
    } else if (m_OptionsController->IsOptionsOpen()) {
        m_OptionsController->CloseOptions();
    } else if (m_PopupController->GetCurrentPopup() != NONE) {
        // A waiting popup stays: the popups decide that, told so by the flag.
        m_PopupController->ClosePopup(true);
    } else if (ClosableWindowFace* window = openBackWindow()) {
        window->CloseWindow();
    } else if (m_MenuPanel && m_MenuPanel->activeSelf()) {
        m_MenuPanel->setActive(false);
    } else {
        m_PopupController->ShowPopup(QUIT_GAME, 0, {});
    }
}

// Tapping the tab already selected does nothing, not even the click sound.
void TabMainUI::SelectTab(int iTab) {
    if (!m_bSetUp || iTab == m_iSelectedTab)
        return;
    m_SoundController->PlaySound(CLICK);
    // The old tab is turned off while m_iSelectedTab still holds its index; assigning the new
    // index earlier would switch off the wrong tab.
    SetTabImageOff(m_iSelectedTab);
    SetTabImageOn(iTab);
    m_iSelectedTab = iTab;
    if (iTab == TOWER_TAB) {
        SetTowerView();
        // The tutorial comes up on entering the tower for as long as CheckTutorial answers false
        // for it.
        if (!m_CutSceneController->CheckTutorial(TUTORIAL::HOARDSPIRE))
            m_CutSceneController->ShowTutorial(TUTORIAL::HOARDSPIRE);
    } else {
        SetMainView();
    }
}

// The button and the content are handled separately, so a tab that lacks one of them still
// switches the other.
void TabMainUI::SetTabImageOff(int iTabIndex) {
    if (iTabIndex < 0 || iTabIndex >= TAB_COUNT)
        return;
    const auto i = static_cast<std::size_t>(iTabIndex);
    if (m_TabButtons[i])
        m_TabButtons[i]->setNormalSprite(kTabSpriteOff[i]);
    show(m_TabObjects[i], false);
}

void TabMainUI::SetTabImageOn(int iTabIndex) {
    if (iTabIndex < 0 || iTabIndex >= TAB_COUNT)
        return;
    const auto i = static_cast<std::size_t>(iTabIndex);
    if (m_TabButtons[i])
        m_TabButtons[i]->setNormalSprite(kTabSpriteOn[i]);
    show(m_TabObjects[i], true);
    TabListFace* list = m_TabLists[i];
    // A list that is not initialised yet is left alone. Otherwise it gets a full refresh, as false
    // asks for more than the check of costs.
    if (list && list->IsInitialized()) {
        list->RefreshList(false);
        if (iTabIndex == WEAPON_TAB)
            list->ScrollToActiveCell();
    }
}

// Turning on the tab that is already on sets its picture and content again and refreshes its list;
// on the weapon tab it also scrolls to the active cell.
void TabMainUI::RefreshCurrentTab() {
    SetTabImageOn(m_iSelectedTab);
}

void TabMainUI::SetMainView() {
    SetView(VIEW_MAIN);
}

void TabMainUI::SetTowerView() {
    SetView(VIEW_TOWER);
}

void TabMainUI::SetView(VIEW_MODES eMode) {
    // The order of the tests matters: m_BalanceController is null before set-up and is reached
    // only once m_bSetUp is true. Asking for the current mode changes nothing.
    if (!m_bSetUp || m_BalanceController->m_eViewMode == eMode)
        return;
    m_BalanceController->m_eViewMode = eMode;
    const bool tower = eMode == VIEW_TOWER;
    enable(m_MainCamera, !tower);
    enable(m_TowerCamera, tower);
    show(m_MainUI, !tower);
    show(m_TowerUI, tower);
    // The money strip belongs to both views; only its height differs, 2 in the main view and -600
    // in the tower's.
    if (m_MoneyInfoUI) {
        m_MoneyInfoUI->setActive(true);
        m_MoneyInfoUI->setLocalPosition({0.0f, tower ? MONEY_INFO_TOWER_Y : MONEY_INFO_MAIN_Y, 0.0f});
    }
    // The gold pouring into the tower is the tower's sound; leaving the view ends it.
    if (!tower)
        m_SoundController->StopSound(MONEYFALL);
}

// Does not check the index, so callers must keep it within the list, as UpdatePropertyIcon does by
// its test and ResetPropertyIcons by its loop. The name is assigned only when it differs.
void TabMainUI::SetPropertyIconSprite(int iIndex, const std::string& sprite) {
    engine::Sprite* icon = m_PropertyIconList[static_cast<std::size_t>(iIndex)];
    if (icon->spriteName != sprite)
        icon->spriteName = sprite;
}

void TabMainUI::RefreshPropertyIcon() {
    for (int i = 0; i < static_cast<int>(m_PropertyIconList.size()); ++i)
        UpdatePropertyIcon(i);
}

void TabMainUI::UpdatePropertyIcon(int iIndex) {
    // A reset during the economy's creation comes before the icons exist.
    if (!m_bSetUp || iIndex < 0 || iIndex >= static_cast<int>(m_PropertyIconList.size()))
        return;
    SetPropertyIconSprite(iIndex, PropertyIconSprite(iIndex, m_BalanceController->GetTreasureValue(iIndex)));
}

// Shows the question mark on each icon without asking what is owned; RefreshPropertyIcon brings
// the real pictures back.
void TabMainUI::ResetPropertyIcons() {
    if (!m_bSetUp)
        return;
    for (int i = 0; i < static_cast<int>(m_PropertyIconList.size()); ++i)
        SetPropertyIconSprite(i, kUnknownPropertySprite);
}

// Before OnStart there is no controller to hold the flag, and the request is dropped.
void TabMainUI::SetCutScene(bool bFlag) {
    if (m_BalanceController)
        m_BalanceController->m_bCutSceneEnabled = bFlag;
}

// Null has several causes: an index out of range, the tower's tab, which has no list, or a list
// that was not found. Callers have to test the result.
TabListFace* TabMainUI::GetTabList(int iTabIndex) {
    if (iTabIndex < 0 || iTabIndex >= TAB_COUNT)
        return nullptr;
    return m_TabLists[static_cast<std::size_t>(iTabIndex)];
}

void TabMainUI::HideMenuPanel() {
    show(m_MenuPanel, false);
}

// The entries hold this object's address, and the first one the address of a member, so they can
// be used only while the component lives.
void TabMainUI::RegisterConsole(engine::ConsoleRegistry& console) {
    auto c = console.scope("TabMainUI");
    c.readOnly("m_iSelectedTab", &m_iSelectedTab);
    c.getter("m_TabTowerAlert", [this] { return m_TabTowerAlert && m_TabTowerAlert->activeSelf(); });
    c.getter("m_MenuPanel", [this] { return m_MenuPanel && m_MenuPanel->activeSelf(); });
    c.getter("m_PropertyIconList.Count",
             [this] { return static_cast<std::uint64_t>(m_PropertyIconList.size()); });
    // Unlike UpdatePropertyIcon, which ignores a bad index, this reports it. With 24 icons, asking
    // for 24 gives "property icon 24 is not 0..24 - 1".
    c.operation("GetPropertyIcon", [this](int iIndex) {
        if (iIndex < 0 || iIndex >= static_cast<int>(m_PropertyIconList.size()))
            throw engine::ConsoleError("property icon " + std::to_string(iIndex) + " is not 0.." +
                                       std::to_string(m_PropertyIconList.size()) + " - 1");
        return m_PropertyIconList[static_cast<std::size_t>(iIndex)]->spriteName;
    });
    c.operation("OnClickTab0", [this] { OnClickTab0(); });
    c.operation("OnClickTab1", [this] { OnClickTab1(); });
    c.operation("OnClickTab2", [this] { OnClickTab2(); });
    c.operation("OnClickTab3", [this] { OnClickTab3(); });
    c.operation("OnClickTab4", [this] { OnClickTab4(); });
    c.operation("OnClickTab5", [this] { OnClickTab5(); });
    c.operation("RefreshCurrentTab", [this] { RefreshCurrentTab(); });
    c.operation("SetMainView", [this] { SetMainView(); });
    c.operation("SetTowerView", [this] { SetTowerView(); });
    c.operation("RefreshPropertyIcon", [this] { RefreshPropertyIcon(); });
    c.operation("UpdatePropertyIcon", [this](int iIndex) { UpdatePropertyIcon(iIndex); });
    c.operation("ResetPropertyIcons", [this] { ResetPropertyIcons(); });
    c.operation("SetCutScene", [this](bool bFlag) { SetCutScene(bFlag); });
    c.operation("HideMenuPanel", [this] { HideMenuPanel(); });
}

} // namespace hs
