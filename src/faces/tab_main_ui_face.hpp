#pragma once
// TabMainUIFace ("UIMainTabController"): the tab bar, its lists and the menu's sign-in
// objects, as the other screens, the economy and the battle use them.

namespace hs {
namespace engine {
class Camera;
class Label;
class SceneObject;
} // namespace engine

// One scroll list of the tab bar.
class TabListFace {
public:
    virtual ~TabListFace() = default;
    virtual bool IsInitialized() const = 0;
    virtual void RefreshList(bool bCheckCostOnly) = 0;
    // Only the weapon list scrolls: to the row of the current weapon model.
    virtual void ScrollToActiveCell() {}
};

class TabMainUIFace {
public:
    static constexpr int TAB_COUNT = 6;
    static constexpr int WEAPON_TAB = 1;
    static constexpr int TOWER_TAB = 3;
    static constexpr int POTION_TAB = 4;

    virtual ~TabMainUIFace() = default;
    // The list of tab iTabIndex; nullptr for the tab without a list (3) and for a list that
    // is not in the scene.
    virtual TabListFace* GetTabList(int iTabIndex) = 0;
    virtual void OnClickTab1() = 0;
    virtual void SetMainView() = 0;
    virtual void SetTowerView() = 0;
    virtual void RefreshPropertyIcon() = 0;
    virtual void UpdatePropertyIcon(int iIndex) = 0;
    virtual void ResetPropertyIcons() = 0;
    virtual void RefreshCurrentTab() = 0;
    // Sets BalanceController::m_bCutSceneEnabled.
    virtual void SetCutScene(bool bFlag) = 0;
    // m_MenuPanel and the menu's sign-in line: m_UserID, m_LoginMenu, m_LogoutMenu. Any of
    // them is nullptr in a scene without the menu.
    virtual void HideMenuPanel() = 0;
    virtual engine::SceneObject* GetMenuPanel() { return nullptr; }
    virtual engine::Label* GetUserIDLabel() { return nullptr; }
    virtual engine::SceneObject* GetLoginMenu() { return nullptr; }
    virtual engine::SceneObject* GetLogoutMenu() { return nullptr; }
    // The camera of m_MainCamera (chest positions to HUD points).
    virtual engine::Camera* GetMainCamera() = 0;
};

} // namespace hs
