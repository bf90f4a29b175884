#pragma once
// Localized texts for screens, looked up so that they never stop a frame: a missing id reads
// as empty and a text that is not a usable format is shown as it stands, each logged once
// per screen that meets it.

#include "platform/format.hpp"

#include <initializer_list>
#include <string>
#include <string_view>

namespace hs {

// The text of `id` in the current language, or empty. `screen` names the caller in the log
// ("UIBattleController").
const std::string& ScreenText(int id, std::string_view screen);
// The composite text formatted with args, or the text itself when it is not a usable format.
std::string ScreenFormat(const std::string& composite, std::initializer_list<platform::FormatArg> args,
                         std::string_view screen);

} // namespace hs
