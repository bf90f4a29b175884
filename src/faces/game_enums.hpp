#pragma once
// Enumerations several layers share: popup kinds, sounds and the main screen's views. Their
// values are fixed: they are saved, sent to the console and compared by scripts.

#include <cstdint>

namespace hs {

// Kinds of popup.
enum POPUP : std::int32_t {
    NONE = 0,
    GAME_RESET = 1,
    SAVE_GAME = 2,
    LOAD_GAME = 3,
    QUIT_GAME = 4,
    AD_REWARD = 5,
    LOGIN_FAILED = 6,
    LOGIN_REQUIRED = 7,
    ICLOUD_REQUIRED = 8,
    GENERIC_NOTICE = 9,
    GENERIC_ERROR = 10,
    USE_COUPON = 12,
    USE_COUPON_FAILED = 13,
    WAIT_FOR_SAVING_GAME = 15,
    WAIT_FOR_LOADING_GAME = 16,
    WAIT_FOR_USE_COUPON = 17,
    TOWER_REWARD = 18,
    GOLD_CHEST_OPEN = 19,
    SELECT_LANGUAGE = 20,
    BLACK_DRAGON_ENTER = 21,
    BLACK_DRAGON_REWARD = 22,
};

// Sounds, by the value the sound controller plays them under.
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

// The tutorial pages; a seen page is its bit in GameSaveData::m_iTutorial. Scoped, because
// its NONE would clash with POPUP's.
enum class TUTORIAL : std::int32_t {
    NONE = -1,
    GAMEPLAY = 0,
    MAKEGOLD = 1,
    HOARDSPIRE = 2,
    MAX_TUTORIALS = 3,
};

// The view the main screen shows.
enum VIEW_MODES : std::int32_t {
    VIEW_MAIN = 0,
    VIEW_TOWER = 1,
};

} // namespace hs
