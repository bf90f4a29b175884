#pragma once
// The faces of the higher-level components the economy calls (battle HUD, hero, pets,
// sound, analytics, connectivity, the main tab bar). Each component implements its face;
// the economy finds them by scene object name and never includes anything above itself.
// Only the methods the economy calls are here.

#include <cstdint>
#include <string_view>

namespace hs {

// Sounds of the game, by the value the sound component plays them under.
enum SOUND : std::int32_t {
    CLICK = 0,
    STEP = 1,
    JUMP = 2,
    SWING = 3,
    MONSTER_HIT = 4,
    MONSTER_CRITICAL = 5,
    MONEY = 6,
    MONEY_OFFLINE = 7,
    MONEYFALL = 8,
    MONEYSPLASH = 9,
    CHEST = 10,
    CHEST_PICK = 11,
    GOLDCHEST = 12,
    TREASURE = 13,
    GOOD = 14,
    SKILL = 15,
    PET_ATTACK1 = 16,
    PET_ATTACK2 = 17,
};

// "PlayerController": the hero.
class PlayerController {
public:
    virtual ~PlayerController() = default;
    virtual void SetWeapon(int iWeaponIndex) = 0;
    // The hero walks between fights (drop skills pause meanwhile).
    virtual bool IsMoving() const = 0;
};

// "PetController": shows the pets the player owns.
class PetController {
public:
    virtual ~PetController() = default;
    virtual void SetPets() = 0;
};

// "UIBattleController": the battle HUD.
class BattleUIController {
public:
    virtual ~BattleUIController() = default;
    virtual void ShowSellChest(std::uint64_t lLastSellPerSecond) = 0;
    virtual void SetTransportIcon() = 0;
};

// "SoundController".
class SoundController {
public:
    virtual ~SoundController() = default;
    virtual void PlaySound(SOUND eType) = 0;
    virtual void PlayEventBGM(SOUND eType) = 0;
    virtual void StopSound(SOUND eType) = 0;
};

// "GoogleIGAWorks": the analytics wrapper.
class GoogleIGAWorks {
public:
    virtual ~GoogleIGAWorks() = default;
    virtual void AddFirstTimeActivityLog(std::string_view userActivity) = 0;
    virtual void AddActivityLog(std::string_view inAppActivity) = 0;
};

// "Connection": the device's connectivity state.
class Connection {
public:
    virtual ~Connection() = default;
    // m_eStatus is not DISCONNECTED.
    virtual bool IsConnected() const = 0;
};

// "Configuration": screen brightness and frame rate.
class Configuration {
public:
    virtual ~Configuration() = default;
    virtual void ScreenSaverOff() = 0;
};

// One scroll list of the main tab bar.
class TabList {
public:
    virtual ~TabList() = default;
    virtual bool IsInitialized() const = 0;
    virtual void RefreshList(bool bCheckCostOnly) = 0;
};

// "UIMainTabController": the tab bar; the economy refreshes the potion list through it.
class TabMainUI {
public:
    static constexpr int POTION_TAB = 4;

    virtual ~TabMainUI() = default;
    // The list of tab iTabIndex; nullptr for the tab without a list (3).
    virtual TabList* GetTabList(int iTabIndex) = 0;
};

} // namespace hs
