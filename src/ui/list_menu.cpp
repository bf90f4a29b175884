/*
 * Runs the main menu's buttons. A ListMenu sits on one button: OnCreate reads which operations the
 * button's layout calls and binds those found in a name table to member functions, and OnStart
 * then looks up the controllers that the click functions hand their work to. Clicks end in a
 * popup, a window, a cut scene, the game service or an opened link, with an activity log entry in
 * most cases. Four switches keep their state in the balance controller's save data, and their
 * sprite and label are redrawn from there, at a click and on updates. Web and mail addresses come
 * from settings and are checked before use.
 */
#include "ui/list_menu.hpp"

#include "data/screen_text.hpp"
#include "data/script_tool.hpp"
#include "economy/balance_controller.hpp"
#include "engine/layout_registry.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "faces/faces.hpp"
#include "platform/log.hpp"
#include "platform/settings.hpp"
#include "ui/file_chooser.hpp"

#include <array>

namespace hs {

namespace {

// Passed along with the text ids whenever this code asks ScreenText for a string.
constexpr std::string_view kScreen = "ListMenu";

// One row per switch, holding both of its looks.
struct ToggleLook {
    ListMenu::TOGGLE eToggle;
    // Sprite and label text id while the flag is false / true.
    const char* spriteFalse;
    const char* spriteTrue;
    int textFalse;
    int textTrue;
};

// The table is searched both ways: by switch to draw it, and by sprite name to learn which switch
// a button is, so a sprite name must not appear in two rows. The flags mean "turned off", so true
// goes with the "_off" sprite: muted music shows GUI_button_menu02_off with text 21, unmuted music
// GUI_button_menu02_on with text 22. The text ids follow no common order: the battery row has the
// lower id for false, the other rows for true.
constexpr std::array<ToggleLook, 4> kToggles{{
    {ListMenu::TOGGLE::BATTERY, "GUI_button_menu08_on", "GUI_button_menu08_off", 103, 104},
    {ListMenu::TOGGLE::BALLOON, "GUI_button_menu16_on", "GUI_button_menu16_off", 26, 25},
    {ListMenu::TOGGLE::BGM, "GUI_button_menu02_on", "GUI_button_menu02_off", 22, 21},
    {ListMenu::TOGGLE::SOUND, "GUI_button_menu11_on", "GUI_button_menu11_off", 24, 23},
}};

// Returns a pointer into the constant table, so it stays valid for the whole run; nullptr for
// NONE, which has no row.
const ToggleLook* lookOf(ListMenu::TOGGLE eToggle) {
    for (const ToggleLook& t : kToggles)
        if (t.eToggle == eToggle)
            return &t;
    return nullptr;
}

// Either look identifies the switch, so a layout may give the button its on or its off sprite.
// Other sprites give NONE, which marks an ordinary entry.
ListMenu::TOGGLE toggleOfSprite(std::string_view sprite) {
    for (const ToggleLook& t : kToggles)
        if (sprite == t.spriteFalse || sprite == t.spriteTrue)
            return t.eToggle;
    return ListMenu::TOGGLE::NONE;
}

// Pairs an operation's name, without its prefix, with the member function that carries it out.
struct Handler {
    std::string_view name;
    void (ListMenu::*run)();
};

// The names must match what the layout writes after OPERATION_PREFIX. The size is spelled out and
// has to change with the rows: too small does not compile, too large leaves a last row with an
// empty name and a null function.
constexpr std::array<Handler, 26> kHandlers{{
    {"OnClickMenu", &ListMenu::OnClickMenu},
    {"OnClickMenuClose", &ListMenu::OnClickMenuClose},
    {"OnClickMenuSave", &ListMenu::OnClickMenuSave},
    {"OnClickMenuLoad", &ListMenu::OnClickMenuLoad},
    {"OnClickMenuExport", &ListMenu::OnClickMenuExport},
    {"OnClickMenuImport", &ListMenu::OnClickMenuImport},
    {"OnClickMenuAchievement", &ListMenu::OnClickMenuAchievement},
    {"OnClickMenuRanking", &ListMenu::OnClickMenuRanking},
    {"OnClickMenuOpening", &ListMenu::OnClickMenuOpening},
    {"OnClickMenuGallery", &ListMenu::OnClickMenuGallery},
    {"OnClickMenuFacebook", &ListMenu::OnClickMenuFacebook},
    {"OnClickMenuTutorial", &ListMenu::OnClickMenuTutorial},
    {"OnClickMenuAppstore", &ListMenu::OnClickMenuAppstore},
    {"OnClickMenuSupport", &ListMenu::OnClickMenuSupport},
    {"OnClickMenuStatus", &ListMenu::OnClickMenuStatus},
    {"OnClickMenuLanguage", &ListMenu::OnClickMenuLanguage},
    {"OnClickMenuBattery", &ListMenu::OnClickMenuBattery},
    {"OnClickMenuBalloon", &ListMenu::OnClickMenuBalloon},
    {"OnClickMenuCoupon", &ListMenu::OnClickMenuCoupon},
    {"OnClickMenuReset", &ListMenu::OnClickMenuReset},
    {"OnClickMenuLogin", &ListMenu::OnClickMenuLogin},
    {"OnClickMenuLogout", &ListMenu::OnClickMenuLogout},
    {"OnClickMenuBGM", &ListMenu::OnClickMenuBGM},
    {"OnClickMenuSound", &ListMenu::OnClickMenuSound},
    {"OnClickMenuKeys", &ListMenu::OnClickMenuKeys},
    {"OnClickMenuOptions", &ListMenu::OnClickMenuOptions},
}};

// A mail address that can stand in a mailto: link as it is: one '@', and only the letters,
// digits and marks of ordinary addresses (nothing that would start a query or a header).
bool plainMailAddress(std::string_view a) {
    // The '@' must have something on both sides and be the only one: "a@b" passes, while "@b",
    // "a@", "a@b@c" and an empty string fail.
    const std::size_t at = a.find('@');
    if (at == std::string_view::npos || at == 0 || at + 1 == a.size() || a.find('@', at + 1) != a.npos)
        return false;
    // A list of allowed characters, not of forbidden ones: '%' is left out, so no escaped
    // character gets in, and so is the comma, which separates recipients in a mailto link.
    for (char c : a) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '-' || c == '_' || c == '+' || c == '@';
        if (!ok)
            return false;
    }
    return true;
}

// A web address with nothing a browser or the system's opener would take for more than
// one address: http(s), no spaces or control bytes.
bool plainWebAddress(std::string_view u) {
    // The comparison is case-sensitive, so the scheme has to be written in lower case.
    if (!(u.starts_with("https://") || u.starts_with("http://")))
        return false;
    // Read as unsigned char: where char is signed, the bytes of non-ASCII letters would be
    // negative and fail the test for control bytes.
    for (unsigned char c : u)
        if (c <= 0x20 || c == 0x7F || c == '"' || c == '<' || c == '>' || c == '\\')
            return false;
    return u.size() > 8;
}

} // namespace

// The button must be found before registerOperations, which reads its click handlers. The sprite
// and the label may be missing, and the drawing code checks for both.
void ListMenu::OnCreate() {
    m_btnBuy = &engine::buttonOn(*this, "menu entry");
    m_Sprite = object().getComponent<engine::Sprite>();
    m_Label = object().getComponentInChildren<engine::Label>(true);
    registerOperations();
}

// Binds the operations named in this button's own click handlers, not the whole table, so a button
// answers only for what its layout calls.
void ListMenu::registerOperations() {
    engine::ConsoleRegistry& console = scene().console();
    for (const engine::LayoutHandlerRef& h : engine::layoutHandlersIn(m_btnBuy->onClick)) {
        if (!h.operation.starts_with(OPERATION_PREFIX))
            continue;
        // What remains after the prefix is looked up in kHandlers.
        const std::string_view method = std::string_view(h.operation).substr(OPERATION_PREFIX.size());
        const Handler* handler = nullptr;
        for (const Handler& candidate : kHandlers)
            if (candidate.name == method)
                handler = &candidate;
        // An unknown name stays unregistered: the scene's layout check names its line.
        if (!handler)
            continue;
        // Each handler belongs to one button, whose tween and sprite it uses.
        if (console.hasOperation(h.operation))
            throw engine::SceneError("scene '" + scene().name() + "': " + h.site.where() + ": \"" +
                                     object().name() + "\" calls " + h.operation +
                                     ", which another menu button calls already");
        // The lambda copies the function pointer, because the local variable handler is gone after
        // this pass of the loop. It also holds this, so the registered operation relies on the
        // component being alive. m_Runs remembers the function so that OnStart can tell whether
        // this button needs an address.
        console.operation(h.operation, [this, run = handler->run] { (this->*run)(); });
        m_Runs.push_back(handler->run);
    }
}

// The click functions use these controllers without a null check, so none of them may run before
// this has finished.
void ListMenu::OnStart() {
    engine::Scene& s = scene();
    m_TabMainUI = &s.require<TabMainUIFace>(names::kMainTab);
    m_BalanceController = &s.require<BalanceController>(names::kBalance);
    m_PopupController = &s.require<PopupControllerFace>(names::kPopup);
    m_CutSceneController = &s.require<CutSceneControllerFace>(names::kCutScene);
    m_SoundController = &s.require<SoundControllerFace>(names::kSound);
    m_GalleryController = &s.require<GalleryControllerFace>(names::kGallery);
    m_BattleUIController = &s.require<BattleUIControllerFace>(names::kBattleUI);
    m_GooglePlayController = &s.require<GooglePlayControllerFace>(names::kGooglePlay);
    m_GoogleIGAWorks = &s.require<GoogleIGAWorksFace>(names::kAnalytics);
    m_Connection = &s.require<ConnectionFace>(names::kConnection);
    m_KeysHelp = &s.require<KeysHelpFace>(names::kKeysHelp);
    m_OptionsController = &s.require<OptionsControllerFace>(names::kOptions);
    // Has to come after m_TabMainUI is set, since it asks the tab bar first.
    findMenuObjects();

    // The kind of switch is read from the sprite the layout gave the button. This must come before
    // the SetToggles call below, which does nothing while the kind is NONE.
    m_eToggle = m_Sprite ? toggleOfSprite(m_Sprite->spriteName) : TOGGLE::NONE;

    // An entry whose address is missing or unusable cannot be used (checked, and logged,
    // by the one button that opens it).
    for (void (ListMenu::*run)() : m_Runs) {
        // Stands for "no address needed". Only the three entries that open a link replace it, so
        // only they can end up empty and disabled.
        std::string address = "-";
        if (run == &ListMenu::OnClickMenuFacebook)
            address = webAddress(FACEBOOK_URL_SETTING);
        else if (run == &ListMenu::OnClickMenuAppstore)
            address = webAddress(storeSetting().c_str());
        else if (run == &ListMenu::OnClickMenuSupport)
            address = mailAddress();
        if (address.empty())
            m_btnBuy->interactable = false;
    }

    // Replaces the layout's look with the one the saved flag asks for.
    SetToggles();
}

void ListMenu::findMenuObjects() {
    // The tab bar hands out the menu's objects; a scene whose tab bar does not is searched
    // by the objects' names.
    m_MenuPanel = m_TabMainUI->GetMenuPanel();
    m_UserID = m_TabMainUI->GetUserIDLabel();
    m_LoginMenu = m_TabMainUI->GetLoginMenu();
    m_LogoutMenu = m_TabMainUI->GetLogoutMenu();
    engine::Scene& s = scene();
    // These objects can still be null after the search by name, which is why their users test them
    // first.
    if (!m_MenuPanel)
        m_MenuPanel = s.findObject(names::kMenuPanel);
    if (!m_UserID)
        m_UserID = s.Find<engine::Label>(names::kUserIDLabel);
    if (!m_LoginMenu)
        m_LoginMenu = s.findObject(names::kLoginMenu);
    if (!m_LogoutMenu)
        m_LogoutMenu = s.findObject(names::kLogoutMenu);
}

// An ordinary entry switches its updates off at the first one. A switch keeps them, so that a flag
// or a language changed elsewhere also reaches its button.
void ListMenu::OnUpdate(float) {
    if (m_eToggle == TOGGLE::NONE) {
        setNeedsUpdate(false);
        return;
    }
    SetToggles();
}

// Reads the save data afresh at each call and keeps no copy, so the button follows the stored
// value. The false for NONE is never drawn, because SetToggles skips that case.
bool ListMenu::toggleFlag() const {
    const GameSaveData& data = m_BalanceController->data;
    switch (m_eToggle) {
    case TOGGLE::BATTERY:
        return data.m_bDisableBatterySave;
    case TOGGLE::BALLOON:
        return data.m_bHideBalloon;
    case TOGGLE::BGM:
        return data.m_bBGMMuted;
    case TOGGLE::SOUND:
        return data.m_bSoundMuted;
    case TOGGLE::NONE:
        break;
    }
    return false;
}

// Draws the switch for the given flag, writing only what differs from what is already shown.
void ListMenu::showToggle(bool bFlag) {
    const ToggleLook* look = lookOf(m_eToggle);
    if (!look)
        return;
    // The language counts as part of what is shown: with the flag unchanged, a new language still
    // has to replace the label's text.
    const int language = ScriptTool::m_iLanguage;
    // Only a change is written: the toggles run every frame the menu is open.
    if (m_iShownFlag == static_cast<int>(bFlag) && m_iShownLanguage == language)
        return;
    m_iShownFlag = static_cast<int>(bFlag);
    m_iShownLanguage = language;
    const char* sprite = bFlag ? look->spriteTrue : look->spriteFalse;
    // The sprite component and the button's normal state each hold a sprite name, so both are
    // brought to the same picture.
    if (m_Sprite && m_Sprite->spriteName != sprite)
        m_Sprite->spriteName = sprite;
    if (m_btnBuy->normalSprite != sprite)
        m_btnBuy->setNormalSprite(sprite);
    if (m_Label)
        m_Label->text = ScreenText(bFlag ? look->textTrue : look->textFalse, kScreen);
}

// The one way to redraw a switch, shared by start, update and the four switch clicks. It does
// nothing on an ordinary entry.
void ListMenu::SetToggles() {
    if (m_eToggle != TOGGLE::NONE)
        showToggle(toggleFlag());
}

void ListMenu::hideMenu() {
    if (m_MenuPanel)
        m_MenuPanel->setActive(false);
}

void ListMenu::tween() {
    m_btnBuy->replayScaleTween();
}

void ListMenu::click() {
    m_SoundController->PlaySound(CLICK);
}

// Where the save, load, coupon, login and logout entries end when there is no network.
void ListMenu::noConnection() {
    m_PopupController->ShowPopup(GENERIC_NOTICE, 0, ScreenText(TEXT_NO_CONNECTION, kScreen));
}

void ListMenu::activity(std::string_view event) {
    m_GoogleIGAWorks->AddActivityLog(event);
}

// Sets the user line and chooses between the login and logout entries before the panel is shown,
// so the menu appears already matching the sign-in state.
void ListMenu::OnClickMenu() {
    click();
    tween();
    const bool signedIn = m_GooglePlayController->IsAuthenticated();
    if (m_UserID)
        m_UserID->text = signedIn ? ScreenText(TEXT_USER_ID, kScreen) + m_GooglePlayController->GetUserID()
                                  : ScreenText(TEXT_SIGNED_OUT, kScreen);
    if (m_LoginMenu)
        m_LoginMenu->setActive(!signedIn);
    if (m_LogoutMenu)
        m_LogoutMenu->setActive(signedIn);
    if (m_MenuPanel)
        m_MenuPanel->setActive(true);
    // Goes to the first-time log, unlike the other entries, which use the plain activity log.
    m_GoogleIGAWorks->AddFirstTimeActivityLog("open_menu");
}

void ListMenu::OnClickMenuClose() {
    click();
    hideMenu();
}

// The network is tested before the sign-in, so a player who is offline and signed out gets the
// connection notice and not the login request. This only opens the popup; the activity entry
// therefore records that saving was offered, not that it was done.
void ListMenu::OnClickMenuSave() {
    click();
    tween();
    if (!m_Connection->IsConnected()) {
        noConnection();
    } else if (!m_GooglePlayController->IsAuthenticated()) {
        m_PopupController->ShowPopup(LOGIN_REQUIRED, 0, {});
    } else {
        m_PopupController->ShowPopup(SAVE_GAME, 0, {});
        activity("save_game");
    }
}

// Tests in the same order as saving, and also stops at opening the popup.
void ListMenu::OnClickMenuLoad() {
    click();
    tween();
    if (!m_Connection->IsConnected()) {
        noConnection();
    } else if (!m_GooglePlayController->IsAuthenticated()) {
        m_PopupController->ShowPopup(LOGIN_REQUIRED, 0, {});
    } else {
        m_PopupController->ShowPopup(LOAD_GAME, 0, {});
        activity("load_game");
    }
}

// The service's own screens do not look at the network: the gateway handles an offline
// service itself. The desktop build opens them as the phone builds do.
void ListMenu::OnClickMenuAchievement() {
    click();
    if (m_GooglePlayController->IsAuthenticated()) {
        m_GooglePlayController->ShowAchievement();
        activity("menu_achievement");
    } else {
        m_PopupController->ShowPopup(LOGIN_REQUIRED, 0, {});
    }
}

void ListMenu::OnClickMenuRanking() {
    click();
    if (m_GooglePlayController->IsAuthenticated()) {
        m_GooglePlayController->ShowRanking({});
        activity("menu_ranking");
    } else {
        m_PopupController->ShowPopup(LOGIN_REQUIRED, 0, {});
    }
}

void ListMenu::OnClickMenuOpening() {
    click();
    hideMenu();
    m_CutSceneController->ShowOpening();
    activity("menu_opening");
}

void ListMenu::OnClickMenuGallery() {
    click();
    hideMenu();
    m_GalleryController->ShowGallery();
    activity("menu_gallery");
}

// The address is read and checked again at the click, not kept from OnStart. If it is empty
// nothing opens, but the menu still closes and the activity is still logged.
void ListMenu::OnClickMenuFacebook() {
    click();
    const std::string url = webAddress(FACEBOOK_URL_SETTING);
    if (!url.empty())
        openUrl(url);
    hideMenu();
    activity("menu_facebook");
}

void ListMenu::OnClickMenuTutorial() {
    click();
    hideMenu();
    m_CutSceneController->ShowAllTutorial();
    activity("menu_tutorial");
}

std::string ListMenu::storeSetting() const {
    // The desktop build opens the store page the Android build does.
    const engine::Device* device = scene().services().device;
    // Only an iPhone gets the iOS setting; a missing device falls to the Android one along with
    // the other platforms.
    return device && device->platform() == engine::RuntimePlatform::IPhone ? IOS_STORE_URL_SETTING
                                                                           : ANDROID_STORE_URL_SETTING;
}

void ListMenu::OnClickMenuAppstore() {
    click();
    hideMenu();
    const std::string url = webAddress(storeSetting().c_str());
    if (!url.empty())
        openUrl(url);
    activity("menu_appstore");
}

// Builds a mail link whose subject names the application, its version and the platform, separated
// by spaces. With no usable address the link is skipped, and the menu closes all the same.
void ListMenu::OnClickMenuSupport() {
    click();
    const std::string address = mailAddress();
    if (!address.empty()) {
        const engine::Services& services = scene().services();
        const platform::Settings* settings = services.settings;
        // The fixed name stands in both when there are no settings and when they lack this key.
        std::string subject = settings ? settings->get(APP_ID_SETTING).value_or("Hoardspire") : "Hoardspire";
        subject += " " + services.appVersion + " ";
        // A missing device is treated as the desktop, which takes the default branch and adds
        // "etc".
        switch (services.device ? services.device->platform() : engine::RuntimePlatform::Desktop) {
        case engine::RuntimePlatform::IPhone:
            subject += "ios";
            break;
        case engine::RuntimePlatform::Android:
            subject += "android";
            break;
        default:
            subject += "etc";
            break;
        }
        // The subject comes from settings and the build: escaped on every platform, so that
        // nothing in it can end the subject or add to the link.
        openUrl("mailto:" + address + "?subject=" + EscapeURL(subject) + "&body=");
    }
    hideMenu();
    activity("menu_support");
}

void ListMenu::OnClickMenuKeys() {
    click();
    hideMenu();
    m_KeysHelp->ShowKeysHelp();
    activity("menu_keys");
}

void ListMenu::OnClickMenuStatus() {
    click();
    hideMenu();
    m_GalleryController->ShowStatus();
    activity("menu_status");
}

// The menu panel is left open under the language popup, unlike the entries that lead to another
// window or scene.
void ListMenu::OnClickMenuLanguage() {
    click();
    m_PopupController->ShowPopup(SELECT_LANGUAGE, 0, {});
    activity("menu_language");
}

void ListMenu::OnClickMenuBattery() {
    click();
    tween();
    // A reference into the save data: the flip is stored at once, and the SetToggles call below
    // already reads the new value.
    bool& flag = m_BalanceController->data.m_bDisableBatterySave;
    flag = !flag;
    SetToggles();
    // Logged only when the flag has just become true, not when it is switched back.
    if (flag)
        activity("menu_battery_save");
}

void ListMenu::OnClickMenuBalloon() {
    click();
    tween();
    bool& flag = m_BalanceController->data.m_bHideBalloon;
    flag = !flag;
    // Called whichever way the flag was flipped.
    m_BattleUIController->HideSpeechBalloon();
    SetToggles();
    if (flag)
        activity("menu_hide_balloon");
}

void ListMenu::OnClickMenuBGM() {
    click();
    tween();
    // The new value is worked out before MuteBGM and then assigned. Flipping the stored flag after
    // the call would turn it back if the sound controller had already stored it.
    const bool mute = !m_BalanceController->data.m_bBGMMuted;
    m_SoundController->MuteBGM(mute);
    // The sound controller stores the flag; without one that does, the menu still shows
    // (and keeps) what the player chose.
    m_BalanceController->data.m_bBGMMuted = mute;
    SetToggles();
    if (mute)
        activity("menu_bgm_off");
}

void ListMenu::OnClickMenuSound() {
    click();
    tween();
    const bool mute = !m_BalanceController->data.m_bSoundMuted;
    m_SoundController->MuteSound(mute);
    // Assigned, not flipped, for the same reason as the music flag.
    m_BalanceController->data.m_bSoundMuted = mute;
    SetToggles();
    if (mute)
        activity("menu_sound_off");
}

// The file entries need neither the network nor a sign-in: the file stays on this machine.
void ListMenu::OnClickMenuExport() {
    // The chooser is looked up at the click and not in OnStart. In a scene without one, the entry
    // only plays its sound and animation.
    click();
    tween();
    if (auto* chooser = scene().Find<FileChooser>(names::kFileChooser))
        chooser->Open(FileChooser::MODE::EXPORT);
}

// Differs from the export only in the mode the chooser is opened with.
void ListMenu::OnClickMenuImport() {
    click();
    tween();
    if (auto* chooser = scene().Find<FileChooser>(names::kFileChooser))
        chooser->Open(FileChooser::MODE::IMPORT);
}

void ListMenu::OnClickMenuCoupon() {
    click();
    // Asked once, so that the test and the choice of message below rest on the same answer.
    const bool connected = m_Connection->IsConnected();
    if (connected && m_GooglePlayController->IsAuthenticated()) {
        m_GalleryController->ShowCouponInput();
        activity("menu_coupon");
        return;
    }
    // Reached only when the coupon window was not opened; the button's animation plays on this
    // path alone.
    tween();
    if (connected)
        m_PopupController->ShowPopup(LOGIN_REQUIRED, 0, {});
    else
        noConnection();
}

void ListMenu::OnClickMenuOptions() {
    click();
    hideMenu();
    m_OptionsController->ShowOptions();
    activity("menu_options");
}

// Nothing is reset here: the click only opens the popup, and the activity entry records that.
void ListMenu::OnClickMenuReset() {
    click();
    tween();
    m_PopupController->ShowPopup(GAME_RESET, 0, {});
    activity("menu_reset");
}

// Only starts the login. The user line and the login and logout entries are set again by the next
// OnClickMenu.
void ListMenu::OnClickMenuLogin() {
    click();
    tween();
    if (m_Connection->IsConnected())
        m_GooglePlayController->Login();
    else
        noConnection();
}

// Logging out needs the network as well; without it the player gets the notice and Logout is not
// called.
void ListMenu::OnClickMenuLogout() {
    click();
    tween();
    if (m_Connection->IsConnected())
        m_GooglePlayController->Logout();
    else
        noConnection();
}

// Percent-encodes the text byte by byte, keeping only letters, digits and "-", "_", ".", "~". A
// '&' or '?' in the text can then no longer act as a separator in the link.
std::string ListMenu::EscapeURL(std::string_view url) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Enough when nothing needs escaping. An escaped byte takes three characters, and the string
    // grows by itself for those.
    out.reserve(url.size());
    // Unsigned, so that c >> 4 stays within 0 to 15 for bytes from 0x80 up; a negative value would
    // index outside kHex.
    for (unsigned char c : url) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            // The high half of the byte comes first: a space is 0x20 and becomes "%20", and the
            // two UTF-8 bytes 0xC3 0xA9 become "%C3%A9".
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

// Returns the setting's address if it passes plainWebAddress, otherwise an empty string. Callers
// test only for empty, so the reason for a refusal is found in the log alone.
std::string ListMenu::webAddress(const char* setting) const {
    const platform::Settings* settings = scene().services().settings;
    // Missing settings and a missing key both end as an empty optional and share the first
    // warning.
    const std::optional<std::string> value = settings ? settings->get(setting) : std::nullopt;
    if (!value || value->empty()) {
        platform::log::warning(std::string("menu: the setting ") + setting +
                               " is missing; its menu entry is disabled");
        return {};
    }
    if (!plainWebAddress(*value)) {
        // The refused value may hold control bytes, so it goes through printable before it reaches
        // the log.
        platform::log::warning(std::string("menu: the setting ") + setting + " = '" +
                               platform::printable(*value) +
                               "' is not an http(s) address without spaces; its menu entry is disabled");
        return {};
    }
    return *value;
}

// Works like webAddress, but with one fixed setting and the mail check. What it returns can go
// into the mailto link without escaping.
std::string ListMenu::mailAddress() const {
    const platform::Settings* settings = scene().services().settings;
    const std::optional<std::string> value = settings ? settings->get(SUPPORT_MAIL_SETTING) : std::nullopt;
    if (!value || value->empty()) {
        platform::log::warning(std::string("menu: the setting ") + SUPPORT_MAIL_SETTING +
                               " is missing; its menu entry is disabled");
        return {};
    }
    if (!plainMailAddress(*value)) {
        platform::log::warning(std::string("menu: the setting ") + SUPPORT_MAIL_SETTING + " = '" +
                               platform::printable(*value) +
                               "' is not a plain mail address (name@host); its menu entry is disabled");
        return {};
    }
    return *value;
}

// Expects an address that was already checked or escaped by the caller. The log line is written
// first, so it appears even when there is no device to open the link.
void ListMenu::openUrl(const std::string& url) {
    platform::log::info("menu: opening " + platform::printable(url));
    if (engine::Device* device = scene().services().device)
        device->openUrl(url);
}

} // namespace hs
