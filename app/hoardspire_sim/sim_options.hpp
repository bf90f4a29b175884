#pragma once
// The simulator's command line: what to play, for how long, for which seeds, and where the
// tables and the report go.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hs::sim {

enum class Policy { Idle, Greedy, Tower, Casual };

const char* policyName(Policy p);

// Everything one run of the simulator was asked for. Times are game seconds.
struct SimOptions {
    // The players, each its own run of every seed; policy is the first (a worker's only one).
    Policy policy = Policy::Greedy;
    std::vector<Policy> policies{Policy::Greedy};
    double seconds = 86400.0;
    std::vector<std::uint64_t> seeds{1};
    int jobs = 0; // 0: one per core
    double sampleSeconds = 60.0;
    double tapsPerSecond = 0.0;
    bool useSkills = false;
    double sessionMinutes = 15.0;
    int sessionsPerDay = 4;
    // Frames per game second; 0 follows the rate the game asks of the device.
    int fps = 0;
    std::filesystem::path out;
    // A second set of tables: an asset folder, or a scripts folder laid over the shipped one.
    std::optional<std::filesystem::path> compare;
    // The shipped asset folder; found next to the program when not given.
    std::optional<std::filesystem::path> assets;
    bool progress = true;
    bool report = true;
    bool help = false;
    // Internal: play one seed of one set and write its tables (the worker processes).
    std::optional<std::uint64_t> workerSeed;
    std::string workerSet = "base";
    // Internal: the worker's tables go in a folder of its player's name under its set, as
    // they do when several players are asked for.
    bool workerByPolicy = false;
};

// "greedy" or "greedy,casual"; throws std::invalid_argument naming a name that is not a
// policy or comes twice.
std::vector<Policy> parsePolicyList(const std::string& text);

// Throws std::invalid_argument naming the option and what was wrong with it.
SimOptions parseSimArgs(const std::vector<std::string>& args);

// "1-8" or "1,3,5" or "2-4,9"; throws std::invalid_argument on anything else.
std::vector<std::uint64_t> parseSeedList(const std::string& text);

std::string simUsage();

} // namespace hs::sim
