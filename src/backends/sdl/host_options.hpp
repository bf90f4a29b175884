#pragma once
// Command line of the desktop game.

#include "data/common_options.hpp"

#include <string>
#include <vector>

namespace hs::sdl {

// The window's options beyond the ones every program takes.
struct HostOptions : CommonOptions {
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
