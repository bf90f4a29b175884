#pragma once
// The game's layout files (and, when asked, its settings) from the built asset folder, for
// benchmarks that build its screens on headless services (whose other assets stay empty, as
// they measure without them).

#include "backends/desktop/file_text_assets.hpp"
#include "battle/hud_setup.hpp"
#include "platform/settings.hpp"
#include "platform/text_assets.hpp"
#include "scene/game_frame.hpp"

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

namespace hs::bench {

inline bool addGameLayouts(platform::MemoryTextAssets& assets, platform::Settings* settings = nullptr) {
    const char* dir = std::getenv("HS_ASSETS_DIR");
    const auto root = desktop::findAssetsRoot("", dir ? std::optional<std::string>(dir) : std::nullopt);
    if (!root) {
        std::cerr << "no asset folder for the layouts (build hs_assets or set HS_ASSETS_DIR)\n";
        return false;
    }
    const desktop::FileTextAssets files(*root);
    for (const char* name : {kGameFrameLayout, kBattleHudLayout}) {
        auto text = files.load(name);
        if (!text) {
            std::cerr << files.describe(name) << " is missing\n";
            return false;
        }
        assets.put(name, std::move(*text));
    }
    // The game scene needs the store's and the scripts' keys.
    if (settings) {
        const auto text = files.load("settings.ini");
        if (!text) {
            std::cerr << files.describe("settings.ini") << " is missing\n";
            return false;
        }
        *settings = platform::Settings::parse(*text, files.describe("settings.ini"));
    }
    return true;
}

} // namespace hs::bench
