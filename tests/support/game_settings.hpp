#pragma once
// Settings with the keys a game scene needs (test values, not the shipped ones), for tests
// that load the game scene on headless services.

#include "platform/settings.hpp"

#include <string>

namespace hs::test {

inline constexpr const char* kGameKeysSettings = "script.key = 0123456789abcdefABCDEF0123456789\n"
                                                 "store.key.1 = aaaaaaaa\nstore.key.2 = bbbbbbbb\n"
                                                 "store.key.3 = cccccccc\nstore.key.4 = dddddddd\n"
                                                 "store.key.5 = eeeeeeee\n";

// The keys plus whatever else a test needs ("title.notice = ...\n").
inline platform::Settings gameSettings(const std::string& more = {}) {
    return platform::Settings::parse(kGameKeysSettings + more, "test settings");
}

} // namespace hs::test
