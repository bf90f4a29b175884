#pragma once
// Command line of the desktop game.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hs::sdl {

struct HostOptions {
    std::string dataDir;   // empty: $XDG_DATA_HOME/hoardspire
    std::string assetsDir; // empty: found next to the program or from HS_ASSETS_DIR
    std::uint64_t seed = 1;
    bool seedGiven = false;
    std::optional<int> language; // 0 Korean, 1 English, 2 Japanese, 3 Traditional Chinese
    bool fullscreen = false;
    std::string screenshot; // write a picture here after `after` seconds and quit
    float after = 1.0f;
    int fps = 60; // 30 or 60
    bool help = false;
};

// Parses the command line (argv[0] is skipped). Throws std::invalid_argument naming the
// option and what was wrong.
HostOptions parseHostArgs(const std::vector<std::string>& args);
std::string hostUsage();

// True when a desktop session is there to open a window on (DISPLAY or WAYLAND_DISPLAY set).
bool hasDisplay();

} // namespace hs::sdl
