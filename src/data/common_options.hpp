#pragma once
// The command-line options every game program takes (the window and the console): where the
// data and the assets are, the random seed and the device language, and their usage lines.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hs {

// What the common options set; each program's own options extend it.
struct CommonOptions {
    std::string dataDir;   // empty: $XDG_DATA_HOME/hoardspire (or ~/.local/share/hoardspire)
    std::string assetsDir; // empty: found next to the program or from HS_ASSETS_DIR
    std::string cloudDir;  // empty: the setting cloud.dir, else <data folder>/cloud
    std::uint64_t seed = 1;
    bool seedGiven = false;
    std::optional<int> language; // 0 Korean, 1 English, 2 Japanese, 3 Traditional Chinese
    // The network the device reports: --offline "disconnected", --online "wifi"; neither:
    // the program's own choice (the window watches the machine's network, the console
    // plays offline).
    bool offline = false;
    bool online = false;
    // --clock: the moment the device clock starts at, in ticks from 0001-01-01.
    std::optional<std::int64_t> clockTicks;
};

// The value of the option at args[i], which moves i onto it. Throws std::invalid_argument
// ("OPTION needs a value") when the command line ends there.
const std::string& optionValue(const std::vector<std::string>& args, std::size_t& i, const char* option);

// Takes args[i] (and its value) into `options` when it is one of the common options; false,
// with nothing changed, for any other argument. Throws std::invalid_argument naming the
// option and what was wrong with its value.
bool parseCommonOption(const std::vector<std::string>& args, std::size_t& i, CommonOptions& options);

// The usage lines of the common options, their descriptions starting at `column` (the
// program's other option lines line up there too).
std::string commonOptionsUsage(std::size_t column);

} // namespace hs
