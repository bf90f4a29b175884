#pragma once
// Start-up steps shared by the title scene and hosts that start in the game scene directly.

#include "engine/services.hpp"

#include <string>
#include <vector>

namespace hs {

// Installs the preference store's five integrity keys (settings store.key.1 .. 5) unless it
// has keys already. Missing settings are logged with the key's name; the store then stays
// without keys.
void installPrefsKeys(const engine::Services& services);

// "<notice> v<version><platform letter>": the title's notice line. The notice is the setting
// "title.notice" (empty when missing); the letter is "i" on iOS, "a" on Android, "t" elsewhere.
std::string titleNoticeText(const engine::Services& services);

// "i", "a" or "t".
const char* platformLetter(const engine::Services& services);

} // namespace hs
