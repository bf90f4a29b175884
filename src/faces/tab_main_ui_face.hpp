#pragma once
// TabMainUIFace ("UIMainTabController"): the tab bar and its lists, as the economy and the
// battle use them.

namespace hs {
namespace engine {
class Camera;
}

// One scroll list of the tab bar.
class TabListFace {
public:
    virtual ~TabListFace() = default;
    virtual bool IsInitialized() const = 0;
    virtual void RefreshList(bool bCheckCostOnly) = 0;
};

class TabMainUIFace {
public:
    static constexpr int POTION_TAB = 4;

    virtual ~TabMainUIFace() = default;
    // The list of tab iTabIndex; nullptr for the tab without a list (3).
    virtual TabListFace* GetTabList(int iTabIndex) = 0;
    virtual void OnClickTab1() = 0;
    virtual void RefreshPropertyIcon() = 0;
    virtual void ResetPropertyIcons() = 0;
    virtual void RefreshCurrentTab() = 0;
    // Hides m_MenuPanel.
    virtual void HideMenuPanel() = 0;
    // The camera of m_MainCamera (chest positions to HUD points).
    virtual engine::Camera* GetMainCamera() = 0;
};

} // namespace hs
