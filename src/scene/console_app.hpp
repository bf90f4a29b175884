#pragma once
// hoardspire-console as a library: options, services and the script run, so tests call it
// without a shell.

#include "data/common_options.hpp"
#include "engine/console.hpp"
#include "engine/services.hpp"

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace hs {

// The console's options beyond the ones every program takes.
struct ConsoleAppOptions : CommonOptions {
    std::string scriptFile; // empty or "-": standard input
    bool help = false;
    // The end of the run saves the game, as quitting the window does; --no-save-on-exit
    // leaves the store at the last save made during play.
    bool saveOnExit = true;
};

// Parses the command line (argv[0] is skipped). Throws std::invalid_argument naming the
// option and what was wrong.
ConsoleAppOptions parseConsoleArgs(const std::vector<std::string>& args);

// Makes the services of a run from its options (the program's desktop services, or a
// test's in-memory ones). Throws std::exception with a message for what cannot be set up.
using ConsoleServicesFactory = std::function<engine::Services(const ConsoleAppOptions&)>;

// What the program plugs in; everything else is the same in every run.
struct ConsoleAppHooks {
    ConsoleServicesFactory services;
    engine::Console::ScreenshotProvider screenshot; // may be empty
    // True when the run is asked to end early (a terminating signal): the script is read no
    // further and the run ends as at the script's end. May be empty.
    std::function<bool()> stopRequested;
    // Waits up to the given milliseconds for the standard input to have something to read
    // (true) or not (false), so a stop that comes while the console waits for its next
    // command is seen without a read that would block through it. May be empty.
    std::function<bool(int)> inputReady;
};

// Runs the console: parses the options, makes the services, loads the game scene headless
// and runs the script (the file of the options, else `in`), then saves the game (unless
// --no-save-on-exit) however the script ended. Returns the exit code: 0, 1 for a failed
// expect, 2 for a bad command, a bad option or a failed start.
int runConsoleApp(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                  std::ostream& err, const ConsoleAppHooks& hooks);

// The usage text of the program.
std::string consoleUsage();

} // namespace hs
