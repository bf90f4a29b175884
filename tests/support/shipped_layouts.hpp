#pragma once
// The layout files of the source tree's assets/layouts, for tests that build the game's
// screens on headless services: they go into the in-memory assets under the names the game
// loads them by ("layouts/game_frame.xml").

#include "platform/text_assets.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace hs::test {

inline void addShippedLayouts(platform::MemoryTextAssets& assets) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(HS_TEST_SOURCE_DIR) / "assets" / "layouts";
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".xml")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        if (!in)
            throw std::runtime_error("cannot read " + entry.path().string());
        assets.put("layouts/" + entry.path().filename().string(),
                   std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
}

} // namespace hs::test
