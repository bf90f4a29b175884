// hoardspire-sim: the game played headless by a scripted player over many seeds, one worker
// process per run, and the report of what happened.
//
// Runs are separate processes, not threads: the script tables' language and key, the
// system-info pointer they keep and the log sink are process-wide, and a scene writes them.

#include "backends/desktop/file_text_assets.hpp"
#include "sim_options.hpp"
#include "sim_report.hpp"
#include "sim_run.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <iostream>
#include <map>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// posix_spawn takes the environment as an argument, and POSIX leaves it to the program to declare
// this variable.
extern char** environ;

namespace {

using namespace hs::sim;
namespace fs = std::filesystem;

// Where the tables come from, as absolute paths. Without --compare both optionals are empty; with
// it exactly one of them is set, and runWorker picks its branch by that.
struct Resolved {
    fs::path assets;
    // The second set: its own asset folder, or a scripts overlay on the shipped one.
    std::optional<fs::path> compareAssets;
    std::optional<fs::path> compareScripts;
};

// Turns the folder options into paths, or throws std::invalid_argument, which main answers with
// the usage text and exit code 2.
Resolved resolve(const SimOptions& o, const char* argv0) {
    Resolved r;
    const auto root = hs::desktop::findAssetsRoot(
        argv0, o.assets ? std::optional<std::string>(o.assets->string()) : std::nullopt);
    if (!root)
        throw std::invalid_argument(o.assets
                                        ? "--assets-dir: '" + o.assets->string() + "' is not an asset folder"
                                        : std::string("no asset folder found (give --assets-dir)"));
    r.assets = fs::absolute(*root);
    if (o.compare) {
        // The asset folder test comes first because an asset folder is a directory too and would
        // otherwise be taken for a scripts overlay. With an error_code is_directory does not
        // throw, so a path that cannot be looked up ends in the message below.
        std::error_code ec;
        if (hs::desktop::isAssetsRoot(*o.compare))
            r.compareAssets = fs::absolute(*o.compare);
        else if (fs::is_directory(*o.compare, ec))
            r.compareScripts = fs::absolute(*o.compare);
        else
            throw std::invalid_argument("--compare: '" + o.compare->string() +
                                        "' is neither an asset folder nor a scripts folder");
    }
    return r;
}

// Seventeen significant digits bring any double back unchanged when it is parsed again, so a
// worker gets the very value its parent holds: 0.1 becomes 0.10000000000000001, and 24 stays 24.
std::string number(double v) {
    char b[40];
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}

// The whole life of a worker process: play one seed of one set with one player, then write the
// tables. An exception leaves through main as exit code 1, which runAll counts as a failed run.
int runWorker(const SimOptions& o, const Resolved& r) {
    RunConfig c;
    c.policy = o.policy;
    c.seconds = o.seconds;
    c.seed = *o.workerSeed;
    c.sampleSeconds = o.sampleSeconds;
    c.tapsPerSecond = o.tapsPerSecond;
    c.useSkills = o.useSkills;
    c.sessionMinutes = o.sessionMinutes;
    c.sessionsPerDay = o.sessionsPerDay;
    c.fps = o.fps;
    c.assetsRoot = r.assets;
    // Workers of the base set are given --compare as well, so it is the set's name and not the
    // presence of the option that decides which tables are played.
    if (o.workerSet == "compare") {
        if (r.compareAssets)
            c.assetsRoot = *r.compareAssets;
        c.scriptsOverlay = r.compareScripts;
    }
    // Progress goes to the parent as lines such as "P 3600", in game seconds. Standard output is a
    // pipe here and therefore fully buffered; without the flush the lines would sit in the worker
    // until the buffer filled.
    const RunResult result = playRun(c, [](double t) { std::printf("P %.0f\n", t), std::fflush(stdout); });
    // Gives out/base, or out/base/greedy when several players were asked for. The chart sets built
    // in main name the same folders, so the two have to change together.
    writeRunFiles(o.workerByPolicy ? o.out / o.workerSet / policyName(o.policy) : o.out / o.workerSet, c.seed,
                  result);
    return 0;
}

struct Job {
    std::uint64_t seed;
    std::string set;
    Policy policy;
};

// The parent's view of a running worker. fd is the read end of its output pipe, which runAll
// closes; done is the last game time it reported; pending holds text that has not reached its
// newline yet.
struct Child {
    Job job;
    int fd;
    double done = 0;
    std::string pending;
};

// Starts this same program again with the options written back as a command line. An option that
// changes how a run plays must be added here too, or workers fall back to its default. The caller
// owns the returned process and readFd: it has to close the one and wait for the other.
pid_t spawnWorker(const SimOptions& o, const Resolved& r, const Job& job, int& readFd) {
    std::vector<std::string> a{"/proc/self/exe",
                               "--policy",
                               policyName(job.policy),
                               "--hours",
                               number(o.seconds / 3600.0),
                               "--sample-seconds",
                               number(o.sampleSeconds),
                               "--taps-per-second",
                               number(o.tapsPerSecond),
                               "--session-minutes",
                               number(o.sessionMinutes),
                               "--sessions-per-day",
                               std::to_string(o.sessionsPerDay),
                               "--fps",
                               o.fps == 0 ? std::string("game") : std::to_string(o.fps),
                               "--out",
                               o.out.string(),
                               "--assets-dir",
                               r.assets.string(),
                               "--worker-seed",
                               std::to_string(job.seed),
                               "--worker-set",
                               job.set};
    if (o.useSkills)
        a.push_back("--use-skills");
    // A worker is told of one policy only, so it cannot see by itself that its tables belong in a
    // folder per player.
    if (o.policies.size() > 1)
        a.push_back("--worker-by-policy");
    if (o.compare) {
        a.push_back("--compare");
        a.push_back(o.compare->string());
    }
    // fds[0] is the end the parent reads and fds[1] the end the worker writes. In the worker the
    // write end becomes standard output, and both original descriptors are closed.
    int fds[2];
    if (pipe(fds) != 0)
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::vector<char*> argv;
    // These pointers go into the strings of `a`, so nothing may be added to it from here until the
    // spawn is done.
    for (auto& s : a)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its own write end. While any copy is open the read end never
    // reports end of file, and that is how runAll learns that a worker is done.
    close(fds[1]);
    // posix_spawn returns its error number instead of setting errno. No process exists in this
    // case, so only the read end is left to close.
    if (rc != 0) {
        close(fds[0]);
        throw std::runtime_error(std::string("cannot start a worker: ") + std::strerror(rc));
    }
    readFd = fds[0];
    return pid;
}

void drawProgress(double done, double total, int finished, int runs, double wall) {
    constexpr int width = 40;
    // The cap matters: above 1, width - filled would go negative and turn into an enormous string
    // length.
    const double f = total > 0 ? std::min(done / total, 1.0) : 1.0;
    const int filled = static_cast<int>(f * width);
    std::fprintf(stderr, "\r[%s%s] %3.0f%%  %d/%d runs  %.0f s",
                 std::string(static_cast<std::size_t>(filled), '#').c_str(),
                 std::string(static_cast<std::size_t>(width - filled), ' ').c_str(), f * 100.0, finished,
                 runs, wall);
    std::fflush(stderr);
}

// Runs every job in worker processes, at most `jobs` at once. False when a worker failed.
bool runAll(const SimOptions& o, const Resolved& r, const std::vector<Job>& all, int jobs, bool bar) {
    std::deque<Job> queue(all.begin(), all.end());
    std::map<pid_t, Child> running;
    int finished = 0;
    bool ok = true;
    // Game seconds of runs that have ended. A failed run counts in full as well, so the bar still
    // reaches its end.
    double completed = 0;
    const auto start = std::chrono::steady_clock::now();
    const double total = o.seconds * static_cast<double>(all.size());
    while (!queue.empty() || !running.empty()) {
        // Slots freed in one pass are filled at the start of the next. jobs must be at least 1, or
        // the queue would never drain.
        while (!queue.empty() && static_cast<int>(running.size()) < jobs) {
            int fd = -1;
            const pid_t pid = spawnWorker(o, r, queue.front(), fd);
            running.emplace(pid, Child{queue.front(), fd, 0, {}});
            queue.pop_front();
        }
        // fds and pids run in parallel and are a snapshot, so that entries can be erased from
        // `running` while the results are walked.
        std::vector<pollfd> fds;
        std::vector<pid_t> pids;
        for (auto& [pid, child] : running) {
            fds.push_back({child.fd, POLLIN, 0});
            pids.push_back(pid);
        }
        // The half-second timeout keeps the clock in the bar moving while no worker writes. After
        // an interrupted poll the revents are still 0, so the pass just falls through.
        if (poll(fds.data(), fds.size(), 500) < 0 && errno != EINTR)
            throw std::runtime_error(std::string("poll: ") + std::strerror(errno));
        for (std::size_t i = 0; i < fds.size(); ++i) {
            // POLLHUP counts as ready because a worker that exits with nothing left to read may
            // raise only that; the read below then returns 0.
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            Child& child = running.at(pids[i]);
            char buffer[1024];
            const ssize_t n = read(child.fd, buffer, sizeof buffer);
            if (n > 0) {
                // A read can end in the middle of a line: "P 36" waits in pending until "00" and
                // the newline arrive, and only then does done become 3600.
                child.pending.append(buffer, static_cast<std::size_t>(n));
                std::size_t nl;
                while ((nl = child.pending.find('\n')) != std::string::npos) {
                    const std::string line = child.pending.substr(0, nl);
                    child.pending.erase(0, nl + 1);
                    if (line.size() > 2 && line[0] == 'P')
                        child.done = std::atof(line.c_str() + 2);
                }
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            // End of file, or a read error, ends the run. waitpid collects the exit status and
            // keeps the process from staying behind as a zombie.
            close(child.fd);
            int status = 0;
            while (waitpid(pids[i], &status, 0) < 0 && errno == EINTR) {
            }
            // A worker killed by a signal fails the first test, one that threw fails the second.
            // The other jobs still run to their end; only the result changes.
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                ok = false;
                if (bar)
                    std::fprintf(stderr, "\n");
                std::fprintf(stderr, "hoardspire-sim: the run of seed %llu (%s, %s) failed\n",
                             static_cast<unsigned long long>(child.job.seed), child.job.set.c_str(),
                             policyName(child.job.policy));
            }
            completed += o.seconds;
            ++finished;
            // Comes last because `child` refers into this entry. From here on the run is counted
            // through `completed` alone.
            running.erase(pids[i]);
        }
        if (bar) {
            // With one of two day-long runs ended and the other at 43200 s, this gives 129600 of
            // 172800, or 75%.
            double done = completed;
            for (const auto& [pid, child] : running)
                done += child.done;
            drawProgress(done, total, finished, static_cast<int>(all.size()),
                         std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
    }
    if (bar)
        std::fprintf(stderr, "\n");
    return ok;
}

} // namespace

// Serves both the parent and its workers. Exit code 2 means a bad command line or folder, 1 a
// failed run or report, 0 success.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    SimOptions o;
    Resolved r;
    try {
        o = parseSimArgs(args);
        // Answered before the folders are resolved, so help works where no assets can be found.
        if (o.help) {
            std::cout << simUsage();
            return 0;
        }
        r = resolve(o, argc > 0 ? argv[0] : "");
    } catch (const std::exception& e) {
        std::cerr << "hoardspire-sim: " << e.what() << "\n" << simUsage();
        return 2;
    }
    try {
        if (o.workerSeed)
            return runWorker(o, r);
        // These names serve as folder names under the output folder and as values of --worker-set,
        // where parseSimArgs accepts just these two.
        std::vector<std::string> setNames{"base"};
        if (o.compare)
            setNames.push_back("compare");
        // One job for each set, player and seed: two sets, two players and eight seeds make 32.
        std::vector<Job> all;
        for (const std::string& set : setNames)
            for (Policy p : o.policies)
                for (std::uint64_t s : o.seeds)
                    all.push_back({s, set, p});
        // hardware_concurrency may return 0 when the count is unknown.
        const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        const int jobs = std::min(o.jobs > 0 ? o.jobs : cores, static_cast<int>(all.size()));
        // The bar relies on carriage returns, which would only clutter a log file.
        const bool bar = o.progress && isatty(2);
        const auto start = std::chrono::steady_clock::now();
        // Stops before the report, since writeReport reads the tables of every seed and throws
        // when one is missing.
        if (!runAll(o, r, all, jobs, bar))
            return 1;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::fprintf(
            stderr,
            "hoardspire-sim: %zu runs of %.0f game s in %.1f s (%d at once): %.0f game s per wall s\n",
            all.size(), o.seconds, wall, jobs, o.seconds * static_cast<double>(all.size()) / wall);
        if (o.report) {
            // An empty player list tells writeReport that the set's own folder holds the tables.
            std::vector<ChartSet> sets{{o.out / "base", "base tables", {}}};
            if (o.compare)
                sets.push_back({o.out / "compare", "compare: " + o.compare->filename().string(), {}});
            std::string names;
            for (Policy p : o.policies) {
                names += (names.empty() ? "" : ", ") + std::string(policyName(p));
                // Several players: each set's tables are in a folder per player.
                if (o.policies.size() > 1)
                    for (ChartSet& set : sets)
                        set.players.push_back({policyName(p), set.dir / policyName(p)});
            }
            const std::string caption = std::string(o.policies.size() > 1 ? "policies " : "policy ") + names +
                                        ", " + number(o.seconds / 3600.0) + " game hours, " +
                                        std::to_string(o.seeds.size()) + " seed(s)";
            writeReport(o.out, sets, o.seeds, caption);
            std::fprintf(stderr, "hoardspire-sim: wrote %s\n", (o.out / "report.html").c_str());
        }
    } catch (const std::exception& e) {
        std::cerr << "hoardspire-sim: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
