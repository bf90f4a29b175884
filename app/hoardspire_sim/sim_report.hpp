#pragma once
// The simulator's summary: the milestone table over the seeds, gnuplot's SVG charts and the
// self-contained report.html that holds them.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace hs::sim {

// One milestone over the seeds: first game second, min / median / max over the runs that
// reached it, and how many did.
struct MilestoneStats {
    std::string name;
    double min = 0;
    double median = 0;
    double max = 0;
    int reached = 0;
};

// Reads seed-N-milestones.csv of every seed in dir; ordered by median time. Throws
// std::runtime_error naming the file and line of a malformed table.
std::vector<MilestoneStats> summarizeMilestones(const std::filesystem::path& dir,
                                                const std::vector<std::uint64_t>& seeds);

// milestones.csv: milestone,reached,runs,min_s,median_s,max_s.
void writeMilestoneTable(const std::filesystem::path& dir, const std::vector<MilestoneStats>& stats,
                         int runs);

// One player's runs within a set: its name on the charts and its folder of tables.
struct ChartPlayer {
    std::string name;
    std::filesystem::path dir;
};

// A set of runs to chart: its folder of tables and its title. With players, each chart of
// the set draws every player's runs and the milestone table has a column group per player;
// without, the set's folder holds the tables of its one player.
struct ChartSet {
    std::filesystem::path dir;
    std::string title;
    std::vector<ChartPlayer> players;
};

// The chart names in report order.
const std::vector<std::string>& chartNames();

// Runs gnuplot (as a program with its arguments, no shell) on each chart of each set and
// writes report.html into out. Throws std::runtime_error when gnuplot cannot be run or
// fails, with its message.
void writeReport(const std::filesystem::path& out, const std::vector<ChartSet>& sets,
                 const std::vector<std::uint64_t>& seeds, const std::string& caption);

// Runs a program with arguments and no shell; its standard output and error are returned.
// Throws std::runtime_error when it cannot start or ends with a non-zero status.
std::string runProgram(const std::vector<std::string>& argv);

} // namespace hs::sim
