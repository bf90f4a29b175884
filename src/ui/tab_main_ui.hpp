#pragma once
// TabMainUI ("UIMainTabController"): the frame around the game: the six tabs and their
// contents, the battle and tower views with their cameras, the money strip, the strip of
// property icons, the tower-ready alert, the menu panel's sign-in line and the back key.

#include "engine/component.hpp"
#include "faces/faces.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace hs {

namespace engine {
class Button;
class Camera;
class ConsoleRegistry;
class Label;
class SceneObject;
class Sprite;
class TweenAlpha;
} // namespace engine

class BalanceController;

// The tab bar and the two views around it; the one controller behind TabMainUIFace.
class TabMainUI : public engine::Component, public TabMainUIFace {
public:
    // Where the money strip sits (local to its anchor) in each view.
    static constexpr float MONEY_INFO_MAIN_Y = 2.0f;
    static constexpr float MONEY_INFO_TOWER_Y = -600.0f;
    // The property icon grid: nine a row, 110 apart, the first row lowest.
    static constexpr int PROPERTY_ICONS = 24;
    static constexpr int PROPERTY_ICONS_PER_ROW = 9;
    static constexpr float PROPERTY_ICON_STEP = 110.0f;
    static constexpr float PROPERTY_ICON_LEFT = -443.0f;
    static constexpr float PROPERTY_ICON_BOTTOM = -175.0f;

    // Button pictures of the tabs, by tab.
    static constexpr std::array<const char*, TAB_COUNT> kTabSpriteOff{
        "GUI_button_sell",      "GUI_button_weapon", "GUI_button_gold",
        "GUI_button_goldtower", "GUI_button_potion", "GUI_button_stone"};
    static constexpr std::array<const char*, TAB_COUNT> kTabSpriteOn{
        "GUI_button_sell_on",      "GUI_button_weapon_on", "GUI_button_gold_on",
        "GUI_button_goldtower_on", "GUI_button_potion_on", "GUI_button_stone_on"};
    // The picture of a property the player does not own.
    static constexpr const char* kUnknownPropertySprite = "GUI_window_item_question";

    // The sprite of property icon i for a treasure worth lValue (0: not owned).
    static std::string PropertyIconSprite(int iIndex, std::uint64_t lValue);

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float dt) override;

    void OnClickTab0() { SelectTab(0); }
    void OnClickTab1() override { SelectTab(1); }
    void OnClickTab2() { SelectTab(2); }
    void OnClickTab3() { SelectTab(3); }
    void OnClickTab4() { SelectTab(4); }
    void OnClickTab5() { SelectTab(5); }
    void SetTabImageOn(int iTabIndex);
    void SetTabImageOff(int iTabIndex);
    void RefreshCurrentTab() override;
    void SetMainView() override;
    void SetTowerView() override;
    void RefreshPropertyIcon() override;
    void UpdatePropertyIcon(int iIndex) override;
    void ResetPropertyIcons() override;
    void SetCutScene(bool bFlag) override;
    // What the device back key does this frame: closes the topmost window, or asks to quit.
    // Out of line, as is UpdateTowerAlert, so that a frame with neither costs two tests.
    [[gnu::noinline]] void OnBackKey();
    ClosableWindowFace* openBackWindow() const;

    TabListFace* GetTabList(int iTabIndex) override;
    void HideMenuPanel() override;
    engine::SceneObject* GetMenuPanel() override { return m_MenuPanel; }
    engine::Label* GetUserIDLabel() override { return m_UserID; }
    engine::SceneObject* GetLoginMenu() override { return m_LoginMenu; }
    engine::SceneObject* GetLogoutMenu() override { return m_LogoutMenu; }
    engine::Camera* GetMainCamera() override { return m_MainCamera; }

    void RegisterConsole(engine::ConsoleRegistry& console);

    // Wired by the frame's layout.
    std::array<engine::Button*, TAB_COUNT> m_TabButtons{};
    std::array<engine::SceneObject*, TAB_COUNT> m_TabObjects{};
    engine::Camera* m_MainCamera = nullptr;
    engine::Camera* m_TowerCamera = nullptr;
    engine::SceneObject* m_MainUI = nullptr;
    engine::SceneObject* m_TowerUI = nullptr;
    engine::SceneObject* m_MoneyInfoUI = nullptr;
    engine::Label* m_GameVersion = nullptr;
    engine::SceneObject* m_TabTowerAlert = nullptr;
    engine::SceneObject* m_PropertyIconRoot = nullptr;

    // Found by name: the lists, built by each tab's own screen, and the menu's objects.
    std::array<TabListFace*, TAB_COUNT> m_TabLists{};
    engine::SceneObject* m_MenuPanel = nullptr;
    engine::Label* m_UserID = nullptr;
    engine::SceneObject* m_LoginMenu = nullptr;
    engine::SceneObject* m_LogoutMenu = nullptr;

    // The template each property icon is made from, and the icons, by treasure.
    std::string m_PropertyIcon = names::kPropertyIconTemplate;
    std::vector<engine::Sprite*> m_PropertyIconList;
    int m_iSelectedTab = 1;

private:
    void FindScreensObjects();
    void SelectTab(int iTab);
    void SetView(VIEW_MODES eMode);
    void SetPropertyIconSprite(int iIndex, const std::string& sprite);
    [[gnu::noinline]] void UpdateTowerAlert();

    BalanceController* m_BalanceController = nullptr;
    CutSceneControllerFace* m_CutSceneController = nullptr;
    SoundControllerFace* m_SoundController = nullptr;
    PopupControllerFace* m_PopupController = nullptr;
    GalleryControllerFace* m_GalleryController = nullptr;
    RankingControllerFace* m_RankingController = nullptr;
    KeysHelpFace* m_KeysHelp = nullptr;
    // Windows the back key closes after the popups and before the menu; those the scene has.
    std::vector<ClosableWindowFace*> m_BackWindows;
    OptionsControllerFace* m_OptionsController = nullptr;
    engine::TweenAlpha* m_TabTowerAlertTween = nullptr;
    bool m_bSetUp = false;
};

} // namespace hs
