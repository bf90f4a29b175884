#pragma once
// The game's layout files from the built asset folder, for benchmarks that build its screens
// on headless services (whose other assets stay empty, as they measure without them). Every
// file of its layouts folder goes in, so a new screen needs no change here.

#include "backends/desktop/file_text_assets.hpp"
#include "platform/text_assets.hpp"

#include <cstdlib>
#include <filesystem>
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
    std::error_code ec;
    int found = 0;
    for (const auto& entry : std::filesystem::directory_iterator(*root / "layouts", ec)) {
        if (entry.path().extension() != ".xml")
            continue;
        const std::string name = "layouts/" + entry.path().filename().string();
        auto text = files.load(name);
        if (!text) {
            std::cerr << files.describe(name) << " cannot be read\n";
            return false;
        }
        assets.put(name, std::move(*text));
        ++found;
    }
    if (found == 0)
        std::cerr << "no layouts in " << (*root / "layouts").string() << "\n";
    return found > 0;
}

} // namespace hs::bench
