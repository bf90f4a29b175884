#pragma once
// The one list of the scene object names that code looks up or makes. Layout files name
// the rest of a screen's objects; code that reaches one of those names it here first.

#include <string>

namespace hs::names {

// ---- controllers ----
inline constexpr const char* kBalance = "BalanceController";
inline constexpr const char* kTextScripts = "TextScripts";
inline constexpr const char* kAchievements = "AchievementController";
inline constexpr const char* kGooglePlay = "GooglePlayController";
inline constexpr const char* kBattle = "BattleController";
inline constexpr const char* kPlayer = "PlayerController";
inline constexpr const char* kPet = "PetController";
inline constexpr const char* kMonsters = "MonsterController";
inline constexpr const char* kRealMonsters = "RealMonsterController";
inline constexpr const char* kBackground = "BGController";
inline constexpr const char* kBattleUI = "UIBattleController";
inline constexpr const char* kEffects = "EffectController";
inline constexpr const char* kMainTab = "UIMainTabController";
inline constexpr const char* kHoardspire = "HoardspireController";
inline constexpr const char* kRanking = "RankingController";
inline constexpr const char* kGallery = "GalleryController";
inline constexpr const char* kCutScene = "CutSceneController";
inline constexpr const char* kPopup = "PopupController";
inline constexpr const char* kAds = "AdsController";
inline constexpr const char* kSound = "SoundController";
inline constexpr const char* kAnalytics = "GoogleIGAWorks";
inline constexpr const char* kConnection = "Connection";
inline constexpr const char* kConfiguration = "Configuration";
inline constexpr const char* kTitle = "TitleController";
inline constexpr const char* kUiLocalization = "UILocalization";
inline constexpr const char* kLayoutCheck = "LayoutHandlerCheck";
// Touch input and sound.
inline constexpr const char* kUserInput = "UserInput";
// The readability window (OptionsController).
inline constexpr const char* kOptions = "OptionsController";

// ---- the title ----
inline constexpr const char* kTitleTexture = "TitleTexture";
inline constexpr const char* kNotice = "lblNotice";

// ---- the main frame ----
inline constexpr const char* kMainUI = "MainUI";
inline constexpr const char* kTowerUI = "TowerUI";
inline constexpr const char* kMoneyInfoAnchor = "MoneyInfoAnchor";
inline constexpr const char* kMoneyInfo = "MoneyInfoUI";
inline constexpr const char* kTabBar = "TabBar";
inline constexpr const char* kTabContents = "TabContents";
inline constexpr const char* kBattleView = "BattleView";
inline constexpr const char* kTowerView = "TowerView";
inline constexpr const char* kMainCamera = "MainCamera";
inline constexpr const char* kTowerCamera = "TowerCamera";
inline constexpr const char* kBattleBackdrop = "BattleBackdrop";
inline constexpr const char* kMenuButton = "btnMenu";
inline constexpr const char* kVersion = "lblVersion";
// The money strip's labels.
inline constexpr const char* kMoneyLabel = "lblMoney";
inline constexpr const char* kChestsLabel = "lblChests";
inline constexpr const char* kStonesLabel = "lblStones";
inline constexpr const char* kScrollsLabel = "lblScrolls";
// The tab buttons are "btnTab0" ... "btnTab5".
inline std::string tabButtonName(int tab) {
    return "btnTab" + std::to_string(tab);
}
// The content of each tab, under TabContents: "TabObject0" ... "TabObject5". A tab's screen
// (its list, or the tower's nothing) is laid out under its object by its own layout file.
inline std::string tabObjectName(int tab) {
    return "TabObject" + std::to_string(tab);
}
// The lists of the tabs, by tab: 0 transports, 1 weapon and storage, 2 treasures, 4 skills,
// pets and lair, 5 stones. Each is the object that carries the list's controller.
inline constexpr const char* kTransportList = "TabTransportScrollView";
inline constexpr const char* kWeaponList = "TabWeaponScrollView";
inline constexpr const char* kTreasureList = "TabPropertyScrollView";
inline constexpr const char* kPotionList = "TabPotionScrollView";
inline constexpr const char* kStoneList = "TabStoneScrollView";
// The strip of 24 property icons ("sprIcon0" ... "sprIcon23") and the menu panel.
inline constexpr const char* kPropertyIcons = "PropertyIcons";
inline constexpr const char* kMenuPanel = "MenuPanel";
// The layers over the frame, bottom to top: the menu, the gallery's windows, the story
// windows, the popups. Each screen's layout hangs its windows under its layer.
inline constexpr const char* kMenuLayer = "MenuLayer";
inline constexpr const char* kGalleryLayer = "GalleryLayer";
inline constexpr const char* kCutSceneLayer = "CutSceneLayer";
inline constexpr const char* kPopupLayer = "PopupLayer";
// The weapon and transport tabs: the row templates and the rows' buy buttons. Every weapon
// row's button is "btnWeaponBuy" (only the row to buy can be enabled); a cart row's button is
// "btnTransportBuy" and its row number ("btnTransportBuy3") while the row is in view.
inline constexpr const char* kWeaponCellTemplate = "TabWeaponCell";
inline constexpr const char* kTransportCellTemplate = "TabTransportCell";
inline constexpr const char* kStorageCellTemplate = "StorageCell";
inline constexpr const char* kWeaponBuyButton = "btnWeaponBuy";
inline constexpr const char* kStorageBuyButton = "btnStorageBuy";
inline constexpr const char* kTransportBuyButton = "btnTransportBuy";
// The popups: the object that carries the handler of every popup button (its console
// operations are "ListPopupWindow.OnClickOk" and so on).
inline constexpr const char* kListPopupWindow = "ListPopupWindow";
// The tab bar (TabMainUI): the template of one property icon, and the menu's sign-in line,
// which the menu's layout builds and the tab bar hands to the screens that switch it.
inline constexpr const char* kPropertyIconTemplate = "PropertyIcon";
// The menu: its sign-in line (the player's id or "not signed in") and the sign-in and
// sign-out entries, of which one is shown.
inline constexpr const char* kUserIDLabel = "lblUserID";
inline constexpr const char* kLoginMenu = "btnMenuLogin";
inline constexpr const char* kLogoutMenu = "btnMenuLogout";

// ---- the shop tabs: treasures, potions and stones ----
// Row templates of the treasure and the potion list.
inline constexpr const char* kPropertyCellTemplate = "PropertyCell";
inline constexpr const char* kPotionCellTemplate = "PotionCell";
// A row's buttons are named after the row they show, so that a script can click one:
// "btnPropertyBuy3", "btnPropertySell3", "btnPotionBuy5". Only rows on screen have one.
inline std::string treasureBuyButtonName(int row) {
    return "btnPropertyBuy" + std::to_string(row);
}
inline std::string treasureSellButtonName(int row) {
    return "btnPropertySell" + std::to_string(row);
}
inline std::string potionBuyButtonName(int row) {
    return "btnPotionBuy" + std::to_string(row);
}
// The story and gallery windows: the three groups of the gallery's picture buttons in its
// row, and the templates of that row, of a picture button and of the status page's row.
inline constexpr const char* kTransportGallery = "TransportGallery";
inline constexpr const char* kPropertyGallery = "PropertyGallery";
inline constexpr const char* kTowerGallery = "TowerGallery";
inline constexpr const char* kGalleryCellTemplate = "GalleryCell";
inline constexpr const char* kGalleryIconTemplate = "GalleryIcon";
inline constexpr const char* kStatusCellTemplate = "StatusCell";
// The rewarded videos: the panel the desktop's ad networks play their videos on.
inline constexpr const char* kVideoPanel = "VideoPanel";
// The game-service screens (ServiceScreens): the controller, and the rows it makes in its
// achievement and leaderboard windows ("ServiceAchievementRow0" ... "ServiceLeaderboardRow4").
inline constexpr const char* kServiceScreens = "ServiceScreens";
inline constexpr const char* kServiceAchievementRow = "ServiceAchievementRow";
inline constexpr const char* kServiceLeaderboardRow = "ServiceLeaderboardRow";
// Keyboard play: the component that turns the keys into the game's taps and clicks, the
// keys' help window's controller and its panel, and the menu entry that opens it.
inline constexpr const char* kKeyboardPlay = "KeyboardPlay";
inline constexpr const char* kKeysHelp = "KeysHelp";
inline constexpr const char* kKeysHelpPanel = "KeysHelpPanel";
inline constexpr const char* kMenuKeys = "btnMenuKeys";
// The file chooser of the menu's export and import (FileChooser): the controller, and the
// template of one row of its list.
inline constexpr const char* kFileChooser = "FileChooser";
inline constexpr const char* kFileChooserRowTemplate = "FileChooserRow";

// ---- the tower's view ----
// The tower info window, which the gallery controller opens and closes.
inline constexpr const char* kHoardspirePanel = "HoardspirePanel";
inline constexpr const char* kRankingPanel = "RankingPanel";
// Templates of the tower's world: a wall piece of the shaft, a gold piece, a rank row.
inline constexpr const char* kTowerWallTemplate = "tower_wall";
inline constexpr const char* kDropGoldTemplate = "drop_gold";
inline constexpr const char* kRankingCellTemplate = "RankingCell";

// ---- the battle's view ----
inline constexpr const char* kHero = "Player";
inline constexpr const char* kHud = "BattleHUD";
inline constexpr const char* kHPGauge = "HPGauge";
inline constexpr const char* kSpeechBalloon = "SpeechBalloon";
inline constexpr const char* kOfflineReward = "btnOfflineReward";
inline constexpr const char* kGoldChestButton = "btnGoldBoxOpen";
inline constexpr const char* kFade = "sprFade";
inline constexpr const char* kFadeFull = "sprFadeFull";
inline constexpr const char* kFadeFullPanel = "FadeFullPanel";
// Children of the line-up controllers that hold the monsters ("Monster0" ... "Monster4").
inline constexpr const char* kMonsterSlot = "Monster";
inline constexpr const char* kRealMonsterSlot = "RealMonster";
// The parts of a floating number.
inline constexpr const char* kNumberBacking = "sprBacking";
inline constexpr const char* kNumberLabel = "lblNumber";
inline constexpr const char* kNumberMark = "sprMark";

} // namespace hs::names
