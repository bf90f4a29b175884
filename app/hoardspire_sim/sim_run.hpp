#pragma once
// One simulated player on one seed: the whole game scene played headless, its time series
// and the moments it first reached each milestone.

#include "sim_options.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hs::sim {

struct RunConfig {
    Policy policy = Policy::Greedy;
    double seconds = 3600.0;
    std::uint64_t seed = 1;
    double sampleSeconds = 60.0;
    double tapsPerSecond = 0.0;
    bool useSkills = false;
    double sessionMinutes = 15.0;
    int sessionsPerDay = 4;
    // Frames per game second; 0 follows the rate the game asks of the device, as a phone or
    // the desktop window does: 60, and 30 while the screen saver dims the screen.
    int fps = 0;
    std::filesystem::path assetsRoot;
    // A scripts folder served instead of the asset folder's own "scripts/".
    std::optional<std::filesystem::path> scriptsOverlay;
};

// What a policy bought, by kind, over a run.
struct PurchaseCounts {
    int weapon = 0;
    int storage = 0;
    int transport = 0;
    int treasure = 0;
    int tower = 0;
    int skill = 0;
};

struct RunResult {
    std::string csv;
    // (milestone name, game second first reached), in the order reached.
    std::vector<std::pair<std::string, double>> milestones;
    PurchaseCounts bought;
    // Frames played (the time away plays none).
    std::int64_t frames = 0;
};

// The CSV's header line (without its line end).
std::string csvHeader();

// Plays the run. progress(gameSeconds) is called about once a game minute. Throws
// std::runtime_error when the asset folder cannot be used.
RunResult playRun(const RunConfig& config, const std::function<void(double)>& progress = {});

// The tables as the simulator writes them for one seed (seed-N.csv, seed-N-milestones.csv).
void writeRunFiles(const std::filesystem::path& dir, std::uint64_t seed, const RunResult& result);

} // namespace hs::sim
