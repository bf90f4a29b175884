#pragma once
// The tower screen's texts by id, formatted; a missing id or a broken format shows what it
// can instead of stopping the frame.

#include "platform/format.hpp"

#include <initializer_list>
#include <string>

namespace hs {

// Text ids of the tower view and the rank table.
enum TOWER_TEXT : int {
    TEXT_TOWER_COOLTIME = 10,
    TEXT_TOWER_READY = 11,
    TEXT_TOWER_MAX = 12,
    TEXT_TOWER_UP = 13,
    TEXT_TOWER_DOWN = 14,
    TEXT_TOWER_DEPTH = 15,
    TEXT_TOWER_RATE_GOLD = 16,
    TEXT_TOWER_NOW = 17,
    TEXT_TOWER_NEXT = 18,
    TEXT_TOWER_RATE = 19,
    TEXT_RANK_NUMBER = 29,
    TEXT_RANK_PLAYER = 30,
};

const std::string& towerText(int id);
std::string towerFormat(int id, std::initializer_list<platform::FormatArg> args);
std::string towerFormatText(const std::string& composite, std::initializer_list<platform::FormatArg> args);

} // namespace hs
