/*
 * Turns the command line into HostOptions, and holds the help text and the check for a desktop
 * session. Parsing offers an argument to the shared options first, then to the window's own, and
 * throws on the first one it cannot accept.
 */
#include "backends/sdl/host_options.hpp"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace hs::sdl {

// The 25 passed to commonOptionsUsage equals the width of the option column written out below it.
std::string hostUsage() {
    return "usage: hoardspire [options]\n"
           "Plays Hoardspire in a window.\n"
           "\n"
           "options:\n" +
           commonOptionsUsage(25) +
           "  --fullscreen           fill the screen\n"
           "  --fps 30|60            frame cap (default 60)\n"
           "  --screenshot FILE      write a PNG picture of the game and quit; without a display\n"
           "                         the picture is drawn offscreen\n"
           "  --after SECONDS        game time before the screenshot (default 1)\n"
           "  --help                 this text\n"
           "\n"
           "Without a display, use hoardspire-console to play from commands.\n";
}

HostOptions parseHostArgs(const std::vector<std::string>& args) {
    HostOptions o;
    bool afterGiven = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        // Runs first, so an option it accepts never reaches the names below. HostOptions derives
        // from CommonOptions, so both parts fill the same object.
        if (parseCommonOption(args, i, o))
            continue;
        const std::string& a = args[i];
        // Captures i by reference, so optionValue works on the loop's own index.
        auto value = [&](const char* option) -> const std::string& { return optionValue(args, i, option); };
        if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--fps") {
            const std::string& v = value("--fps");
            if (v == "30")
                o.fps = 30;
            else if (v == "60")
                o.fps = 60;
            else
                throw std::invalid_argument("--fps: '" + v + "' is not 30 or 60");
        } else if (a == "--screenshot") {
            o.screenshot = value("--screenshot");
            if (o.screenshot.empty())
                throw std::invalid_argument("--screenshot: the file name is empty");
        } else if (a == "--after") {
            const std::string& v = value("--after");
            char* end = nullptr;
            const double s = std::strtod(v.c_str(), &end);
            // An empty value needs its own test, because strtod then stops at the end of the
            // string and looks complete. The end test turns away "5s", and isfinite turns away
            // NaN, which would pass both range comparisons.
            if (v.empty() || end != v.c_str() + v.size() || !std::isfinite(s) || s < 0.0 || s > 3600.0)
                throw std::invalid_argument("--after: '" + v + "' is not a number of seconds from 0 to 3600");
            o.after = static_cast<float>(s);
            afterGiven = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on, so a bad argument after --help still throws.
            o.help = true;
        } else {
            throw std::invalid_argument("unknown option '" + a + "'");
        }
    }
    // Checked after the loop so that the two options may come in either order. The flag is needed
    // because the value alone cannot tell "--after 1" from the default.
    if (afterGiven && o.screenshot.empty())
        throw std::invalid_argument("--after needs --screenshot FILE");
    return o;
}

bool hasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        // A variable that is set but empty counts as no display.
        const char* v = std::getenv(name);
        if (v != nullptr && *v != '\0')
            return true;
    }
    return false;
}

} // namespace hs::sdl
