#pragma once
// Lookups of the HUD's localized texts that never stop a frame: a missing id reads as
// empty (logged once) and a text that is not a usable format is shown as it is.

#include "platform/format.hpp"

#include <initializer_list>
#include <string>

namespace hs {

const std::string& hudText(int id);
std::string hudFormat(int id, std::initializer_list<platform::FormatArg> args);

} // namespace hs
