#pragma once
// ListMenu: the click handler on each entry of the menu (and on the button that opens it);
// a toggle entry also shows its saved flag in its sprite and label every frame.

#include "engine/component.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace hs {

namespace engine {
class Button;
class Label;
class SceneObject;
class Sprite;
} // namespace engine

class BalanceController;
class BattleUIControllerFace;
class ConnectionFace;
class CutSceneControllerFace;
class GalleryControllerFace;
class GoogleIGAWorksFace;
class GooglePlayControllerFace;
class KeysHelpFace;
class OptionsControllerFace;
class PopupControllerFace;
class SoundControllerFace;
class TabMainUIFace;

class ListMenu : public engine::Component {
public:
    // The four toggles, each showing one flag of the saved game.
    enum class TOGGLE { NONE, BATTERY, BALLOON, BGM, SOUND };
    // The prefix of the console operations the menu's buttons name ("ListMenu.OnClickMenuSave").
    static constexpr std::string_view OPERATION_PREFIX = "ListMenu.";
    // Settings of the addresses the menu opens; an entry whose address is missing or unusable
    // is disabled.
    static constexpr const char* FACEBOOK_URL_SETTING = "menu.facebook.url";
    static constexpr const char* ANDROID_STORE_URL_SETTING = "menu.store.android.url";
    static constexpr const char* IOS_STORE_URL_SETTING = "menu.store.ios.url";
    static constexpr const char* SUPPORT_MAIL_SETTING = "menu.support.mail";
    static constexpr const char* APP_ID_SETTING = "app.id";
    // Text ids.
    static constexpr int TEXT_SIGNED_OUT = 27;
    static constexpr int TEXT_USER_ID = 28;
    static constexpr int TEXT_NO_CONNECTION = 79;

    engine::Button* m_btnBuy = nullptr;
    TabMainUIFace* m_TabMainUI = nullptr;
    BalanceController* m_BalanceController = nullptr;
    PopupControllerFace* m_PopupController = nullptr;
    CutSceneControllerFace* m_CutSceneController = nullptr;
    SoundControllerFace* m_SoundController = nullptr;
    GalleryControllerFace* m_GalleryController = nullptr;
    BattleUIControllerFace* m_BattleUIController = nullptr;
    GooglePlayControllerFace* m_GooglePlayController = nullptr;
    GoogleIGAWorksFace* m_GoogleIGAWorks = nullptr;
    ConnectionFace* m_Connection = nullptr;
    KeysHelpFace* m_KeysHelp = nullptr;
    OptionsControllerFace* m_OptionsController = nullptr;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float dt) override;

    void OnClickMenu();
    void OnClickMenuClose();
    void OnClickMenuSave();
    void OnClickMenuLoad();
    void OnClickMenuExport();
    void OnClickMenuImport();
    void OnClickMenuAchievement();
    void OnClickMenuRanking();
    void OnClickMenuOpening();
    void OnClickMenuGallery();
    void OnClickMenuFacebook();
    void OnClickMenuTutorial();
    void OnClickMenuAppstore();
    void OnClickMenuSupport();
    void OnClickMenuStatus();
    void OnClickMenuLanguage();
    void OnClickMenuBattery();
    void OnClickMenuBalloon();
    void OnClickMenuCoupon();
    void OnClickMenuReset();
    void OnClickMenuLogin();
    void OnClickMenuLogout();
    void OnClickMenuBGM();
    void OnClickMenuSound();
    void OnClickMenuKeys();
    void OnClickMenuOptions();

    // Shows the toggle's flag in its sprite and label; other buttons are left alone.
    void SetToggles();
    // Text for a URL: every byte but letters, digits and "-_.~" as %XX (a space is %20).
    static std::string EscapeURL(std::string_view url);

private:
    // The toggle this button is, by the sprite it shows; found once at set-up. A button that
    // is no toggle has nothing to do per frame and sleeps.
    TOGGLE m_eToggle = TOGGLE::NONE;
    void registerOperations();
    void findMenuObjects();
    void hideMenu();
    void tween();
    void click();
    void noConnection();
    void activity(std::string_view event);
    // The flag a toggle shows, and its sprite and label for it.
    bool toggleFlag() const;
    void showToggle(bool bFlag);
    // The address an entry opens: its setting, checked; empty (with a log line) when the
    // setting is missing or not a usable address.
    std::string webAddress(const char* setting) const;
    std::string mailAddress() const;
    std::string storeSetting() const;
    void openUrl(const std::string& url);

    // The handlers this button runs.
    std::vector<void (ListMenu::*)()> m_Runs;
    engine::Sprite* m_Sprite = nullptr;
    engine::Label* m_Label = nullptr;
    engine::SceneObject* m_MenuPanel = nullptr;
    engine::Label* m_UserID = nullptr;
    engine::SceneObject* m_LoginMenu = nullptr;
    engine::SceneObject* m_LogoutMenu = nullptr;
    // What the toggle shows now: its flag (-1 nothing yet) in the language (-1 none yet).
    int m_iShownFlag = -1;
    int m_iShownLanguage = -1;
};

} // namespace hs
