#pragma once
// The shop tabs' texts by id, formatted; a missing id or a broken format shows what it can
// instead of stopping the frame.

#include "platform/format.hpp"

#include <initializer_list>
#include <string>

namespace hs {

// Text ids of the treasure, potion and stone tabs.
enum SHOP_TEXT : int {
    TEXT_SHOP_MAX = 12,
    TEXT_ADS_WAIT = 38,
    TEXT_ADS_READY = 39,
    TEXT_SKILL_LEVEL = 95,
    TEXT_PET_NOT_OWNED_LEVEL = 96,
    TEXT_PET_NOT_OWNED = 97,
    TEXT_PET0_STATUS = 98,
    TEXT_PET1_STATUS = 99,
    TEXT_PET2_STATUS = 100,
    TEXT_DROP_SKILL_PET2 = 101,
    TEXT_PET_FREE = 102,
    TEXT_LAIR_LEVEL = 105,
    TEXT_LAIR_FREE_PRICE = 106,
    TEXT_LAIR_READY = 107,
    TEXT_LAIR_COOLTIME = 109,
};

const std::string& shopText(int id);
std::string shopFormat(int id, std::initializer_list<platform::FormatArg> args);
std::string shopFormatText(const std::string& composite, std::initializer_list<platform::FormatArg> args);

} // namespace hs
