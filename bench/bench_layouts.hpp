#pragma once
// The game's layout files from the built asset folder, for benchmarks that build its screens
// on headless services (whose other assets stay empty, as they measure without them).

#include "backends/desktop/file_text_assets.hpp"
#include "battle/hud_setup.hpp"
#include "platform/text_assets.hpp"
#include "scene/game_frame.hpp"
#include "services/sound_controller.hpp"
#include "tower/tower_setup.hpp"
#include "ui/menu_setup.hpp"
#include "ui/popup_setup.hpp"
#include "ui/shop_setup.hpp"
#include "ui/story_setup.hpp"
#include "ui/upgrade_setup.hpp"

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

namespace hs::bench {

inline bool addGameLayouts(platform::MemoryTextAssets& assets) {
    const char* dir = std::getenv("HS_ASSETS_DIR");
    const auto root = desktop::findAssetsRoot("", dir ? std::optional<std::string>(dir) : std::nullopt);
    if (!root) {
        std::cerr << "no asset folder for the layouts (build hs_assets or set HS_ASSETS_DIR)\n";
        return false;
    }
    const desktop::FileTextAssets files(*root);
    for (const char* name : {
             kGameFrameLayout,
             kBattleHudLayout,
             kTowerLayout,
             kUpgradeListsLayout,
             kPopupsLayout,
             kMenuLayout,
             kShopListsLayout,
             kStoryLayout,
             kGalleryLayout,
             kSoundLayout,
         }) {
        auto text = files.load(name);
        if (!text) {
            std::cerr << files.describe(name) << " is missing\n";
            return false;
        }
        assets.put(name, std::move(*text));
    }
    return true;
}

} // namespace hs::bench
