#pragma once
// Start-up steps shared by the title scene and hosts that start in the game scene directly.

#include "engine/services.hpp"
#include "platform/settings.hpp"

#include <string>
#include <vector>

namespace hs {

// The keys the game cannot run without, read from the settings and checked, so that a
// start with a broken settings file stops at once, naming the setting, instead of playing
// a game that could never be saved or read its tables.
struct GameKeys {
    // script.key: 32 ASCII letters or digits.
    std::string scriptKey;
    // store.key.1 .. store.key.5: eight printable ASCII characters each.
    std::vector<std::string> storeKeys;
};

// Throws platform::SettingsError naming the file and the setting that is missing or wrong.
GameKeys readGameKeys(const platform::Settings& settings);

// Installs the script key (unless the tables have one) and the store's integrity keys
// (unless the store has keys). Throws platform::SettingsError as readGameKeys does, and
// when the services carry no settings at all.
void installGameKeys(const engine::Services& services);

// "<notice> v<version><platform letter>": the title's notice line. The notice is the setting
// "title.notice" (empty when missing); the letter is "i" on iOS, "a" on Android, "t" elsewhere.
std::string titleNoticeText(const engine::Services& services);

// "i", "a" or "t".
const char* platformLetter(const engine::Services& services);

} // namespace hs
