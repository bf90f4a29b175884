/*
 * Turns the shared command-line options into a CommonOptions and builds their usage text. A
 * program's argument loop hands parseCommonOption the argument at i. When it returns true, i
 * stands on the last argument used, so the loop's own step moves on to the next option. Bad input
 * ends in std::invalid_argument with a message that starts with the option's name.
 */
#include "data/common_options.hpp"

#include "data/script_tool.hpp"
#include "platform/utc_time.hpp"

#include <charconv>
#include <stdexcept>

namespace hs {

namespace {

// The empty optional from LanguageFromName becomes an exception here, so the caller can store the
// result directly.
int parseLanguage(const std::string& v) {
    if (auto language = ScriptTool::LanguageFromName(v))
        return *language;
    throw std::invalid_argument("--language: '" + v + "' is not a language (0-3, kor, eng, jpn or twn)");
}

// "  OPTION" padded to `column`, then the description (at least one space between).
std::string usageLine(const char* option, const char* description, std::size_t column) {
    std::string line = std::string("  ") + option;
    line.append(line.size() < column ? column - line.size() : 1, ' ');
    return line + description + "\n";
}

} // namespace

// Returns a reference into args, so args must outlive its use. The value is taken whatever it
// looks like: in "--data-dir --offline" the folder is named "--offline".
const std::string& optionValue(const std::vector<std::string>& args, std::size_t& i, const char* option) {
    if (i + 1 >= args.size())
        throw std::invalid_argument(std::string(option) + " needs a value");
    return args[++i];
}

bool parseCommonOption(const std::vector<std::string>& args, std::size_t& i, CommonOptions& o) {
    const std::string& a = args[i];
    if (a == "--data-dir") {
        o.dataDir = optionValue(args, i, "--data-dir");
        if (o.dataDir.empty())
            throw std::invalid_argument("--data-dir: the folder name is empty");
    } else if (a == "--assets-dir") {
        o.assetsDir = optionValue(args, i, "--assets-dir");
        if (o.assetsDir.empty())
            throw std::invalid_argument("--assets-dir: the folder name is empty");
    } else if (a == "--cloud-dir") {
        o.cloudDir = optionValue(args, i, "--cloud-dir");
        if (o.cloudDir.empty())
            throw std::invalid_argument("--cloud-dir: the folder name is empty");
    } else if (a == "--seed") {
        const std::string& v = optionValue(args, i, "--seed");
        // from_chars stops at the first character it can't use, so p must also reach the end:
        // "12x" parses 12 but leaves p at the x and is refused. A minus sign is refused too, as
        // the target is unsigned.
        auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), o.seed);
        if (v.empty() || ec != std::errc() || p != v.data() + v.size())
            throw std::invalid_argument("--seed: '" + v + "' is not a whole number from 0 to 2^64-1");
        // Tells an explicit "--seed 1" from the default seed, which is also 1.
        o.seedGiven = true;
    } else if (a == "--language") {
        o.language = parseLanguage(optionValue(args, i, "--language"));
    } else if (a == "--offline" || a == "--online") {
        (a == "--offline" ? o.offline : o.online) = true;
        // Checked after the flag is set, so the pair is refused in either order, while repeating
        // the same flag is accepted.
        if (o.offline && o.online)
            throw std::invalid_argument("--offline and --online: give one of them");
    } else if (a == "--clock") {
        try {
            o.clockTicks = platform::parseUtcTime(optionValue(args, i, "--clock"));
        } catch (const platform::UtcTimeError& e) {
            throw std::invalid_argument(std::string("--clock: ") + e.what());
        }
    } else {
        // i has not moved here, so the caller can try the same argument against its own options.
        return false;
    }
    return true;
}

std::string commonOptionsUsage(std::size_t column) {
    return usageLine("--data-dir DIR", "user data folder (default $XDG_DATA_HOME/hoardspire)", column) +
           usageLine("--assets-dir DIR", "the game's asset folder", column) +
           usageLine("--cloud-dir DIR", "the cloud saves' folder (default <data folder>/cloud)", column) +
           usageLine("--seed N", "seed of the random source (default 1)", column) +
           usageLine("--language L", "take L as the device language: 0-3, kor, eng, jpn or twn", column) +
           std::string(column, ' ') + "(a language chosen in the game still wins)\n" +
           usageLine("--offline", "the device reports no network", column) +
           usageLine("--online", "the device reports wifi, whatever the machine's network", column) +
           usageLine("--clock UTC-TIME", "start the device clock at this moment (2026-12-25T12:00:00Z)",
                     column);
}

} // namespace hs
