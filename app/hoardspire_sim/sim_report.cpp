/*
 * Turns the tables that the workers left behind into milestone summaries, gnuplot charts and one
 * HTML page with the charts placed inside it. writeReport drives it all: for each set it
 * summarizes the milestones of each player, writes scripts and data files, runs gnuplot on them
 * and reads the drawn SVG back. A set either lists players or counts as a single unnamed one, and
 * that choice decides colours, timeline and table layout. Charts are made in the order of
 * chartNames, on which the page relies when it pairs headings with drawings. The runs must have
 * finished first, as a missing table throws.
 */
#include "sim_report.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

// Passed on to gnuplot, so it starts with this process's environment.
extern char** environ;

namespace hs::sim {

namespace fs = std::filesystem;

namespace {

// Returns the bytes unchanged. An empty file gives an empty string; only one that cannot be opened
// throws.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read '" + file.string() + "'");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes to a neighbour such as report.html.part and then renames it over the target, so a failed
// write leaves an earlier file whole and nobody reads half of a new one.
void writeFile(const fs::path& file, const std::string& text) {
    const fs::path temp = fs::path(file).concat(".part");
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Without the flush a full disk might show only when the stream closes, after the test
        // below.
        out.flush();
        if (!out)
            throw std::runtime_error("cannot write '" + temp.string() + "'");
    }
    // The block above has closed the stream by now, so the renamed file is complete.
    fs::rename(temp, file);
}

// Looks at each character of the input once, so the ampersands that the replacements bring in are
// not escaped again.
std::string htmlEscape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Text that goes between single quotes in a gnuplot script.
std::string gpQuote(std::string_view text) {
    // Refuses what it cannot hold instead of escaping it, and the exception ends the report.
    // Callers with free text have to replace such characters first, as playersTimelineScript does
    // with its labels.
    std::string out = "'";
    for (char c : text) {
        if (c == '\'' || c == '\\' || static_cast<unsigned char>(c) < 0x20)
            throw std::runtime_error("'" + std::string(text) + "' cannot be quoted for gnuplot");
        out += c;
    }
    return out + "'";
}

// For the page only: 5400 s reads "1.50 h". The CSV summary stays in seconds.
std::string hours(double seconds) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f h", seconds / 3600.0);
    return b;
}

// One chart over time. column counts from 1, as gnuplot does; name serves as title, as page
// heading and, with blanks replaced, as file name.
struct Series {
    const char* name;
    const char* ylabel;
    int column;
    bool log;
};

// The column numbers follow the layout of the seed tables: if a column moves there, these must
// move too. Column 13 is also tested by number in seriesScript.
const std::vector<Series>& seriesCharts() {
    static const std::vector<Series> s{{"gold", "gold", 3, true},
                                       {"income", "income per second", 14, true},
                                       {"day", "day", 2, false},
                                       {"tower rank", "tower rank (15: unranked)", 13, false}};
    return s;
}

const char* kTerminal = "set terminal svg size 600,360 enhanced font 'sans,11' background '#ffffff'\n";

// The players of a set as drawn: the set's own folder when it lists none.
std::vector<ChartPlayer> playersOf(const ChartSet& set) {
    // Giving a set without a list one unnamed player lets the code below loop over players in both
    // cases.
    return set.players.empty() ? std::vector<ChartPlayer>{{"", set.dir}} : set.players;
}

// One colour a player (four policies at most), so that its seeds read as one group.
const char* playerColour(std::size_t player) {
    // The remainder keeps the index inside the array; a fifth player would get the first colour
    // again.
    static const char* colours[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd"};
    return colours[player % (sizeof colours / sizeof colours[0])];
}

std::string seriesScript(const Series& s, const ChartSet& set, const std::vector<std::uint64_t>& seeds,
                         const fs::path& svg) {
    // Builds a script with a single plot command that holds one line for each player and seed.
    std::string gp = kTerminal;
    gp += "set output " + gpQuote(svg.string()) + "\n";
    gp += "set datafile separator ','\nset key top left\nset grid\n";
    gp += "set title " + gpQuote(std::string(s.name) + " - " + set.title) + "\n";
    gp += "set xlabel 'game hours'\nset ylabel " + gpQuote(s.ylabel) + "\n";
    if (s.log)
        gp += "set logscale y\n";
    // A fixed range keeps the line at 15, for unranked, clear of the frame and gives all sets the
    // same scale.
    if (s.column == 13)
        gp += "set yrange [0:16]\n";
    const std::vector<ChartPlayer> players = playersOf(set);
    // About 1500 points a line are plenty for a chart 600 pixels wide and keep a month's
    // report small.
    std::size_t rows = 0;
    double sampleSeconds = 60.0;
    // The first seed of the first player stands for all lines: its row count and sampling step set
    // the thinning and the gap width used throughout the chart.
    if (!seeds.empty()) {
        const std::string csv =
            readFile(players.front().dir / ("seed-" + std::to_string(seeds.front()) + ".csv"));
        for (char ch : csv)
            rows += ch == '\n';
        // The sampling step, from the first two rows after the header.
        const std::size_t first = csv.find('\n');
        // Guards a file without any newline. If there is no second row, q is at the end of the
        // text, parsing fails and the step of 60 s stays.
        const std::size_t second = first == std::string::npos ? first : csv.find('\n', first + 1);
        if (second != std::string::npos) {
            double a = 0, b = 0;
            const char* p = csv.data() + first + 1;
            const char* q = csv.data() + second + 1;
            // Time is the first column, and from_chars stops at the comma after it.
            if (std::from_chars(p, csv.data() + csv.size(), a).ec == std::errc{} &&
                std::from_chars(q, csv.data() + csv.size(), b).ec == std::errc{} && b > a)
                sampleSeconds = b - a;
        }
    }
    // About 43200 rows, a month at one a minute, give 28, so some 1540 points are drawn. Below
    // 3000 rows every row is kept.
    const std::size_t every = std::max<std::size_t>(1, rows / 1500);
    const std::string stride = std::to_string(every);
    // A casual player is away between sessions and writes no rows then: the line breaks
    // there instead of drawing a slope across the time away.
    const std::string gap = std::to_string(3.0 * sampleSeconds * static_cast<double>(every));
    // The large start value makes dt negative at the first point, so it is not taken for a gap. A
    // later line starts near time 0 while prev still holds the end of the line before, which is
    // negative again.
    gp += "prev = 1e30\n";
    gp += "plot ";
    const std::string col = std::to_string(s.column);
    // A log scale cannot show 0: those rows are left out of the line.
    const std::string value = s.log ? "($" + col + ">0?$" + col + ":1/0)" : "($" + col + ")";
    // gnuplot's comma operator works from left to right: dt must be taken before prev is
    // overwritten. 1/0 is undefined and breaks the line. At 60 s a row and every 28th row, points
    // lie 1680 s apart and the limit is 5040 s.
    const std::string y = "(dt = $1 - prev, prev = $1, dt > " + gap + " ? 1/0 : " + value + ")";
    for (std::size_t p = 0; p < players.size(); ++p)
        for (std::size_t i = 0; i < seeds.size(); ++i) {
            const fs::path csv = players[p].dir / ("seed-" + std::to_string(seeds[i]) + ".csv");
            if (p || i)
                gp += ", ";
            // "skip 1" drops the header row, and "every" applies the thinning worked out above.
            gp +=
                gpQuote(csv.string()) + " skip 1 every " + stride + " using ($1/3600):" + y + " with lines ";
            // Without players each seed gets its own entry in the key. With players the colour
            // tells them apart, and only the first seed adds an entry, so eight seeds do not
            // repeat a name eight times.
            if (set.players.empty())
                gp += "title 'seed " + std::to_string(seeds[i]) + "'";
            else
                gp += "lc rgb '" + std::string(playerColour(p)) + "' " +
                      (i == 0 ? "title " + gpQuote(players[p].name) : std::string("notitle"));
        }
    return gp + "\n";
}

// The height grows with the rows so that labels do not run into each other: 15 rows still fit the
// minimum of 360 pixels, 40 rows need 760.
std::string timelineHeader(std::size_t rows, const ChartSet& set, const fs::path& svg) {
    std::string gp = "set terminal svg size 600," +
                     std::to_string(std::max<std::size_t>(360, 120 + 16 * rows)) +
                     " enhanced font 'sans,10' background '#ffffff'\n";
    gp += "set output " + gpQuote(svg.string()) + "\n";
    gp += "set title " + gpQuote("milestones (median, min to max) - " + set.title) + "\n";
    return gp;
}

// Plotting 1/0 draws no point, and gnuplot cannot scale axes from that, which is why both ranges
// are set by hand.
const char* kNothingReached = "set label 1 'no milestone reached' at graph 0.5, 0.5 center\nset xrange "
                              "[0:1]\nset yrange [0:1]\nplot 1/0\n";

// The data file holds row, median, min, max and name. "2:1:3:4" puts the median on x and the row
// on y with min and max as the ends of the bar, and ytic(5) labels the row with the name. The
// offsets leave a row free above and below.
std::string timelineScript(const std::vector<MilestoneStats>& stats, const ChartSet& set, const fs::path& dat,
                           const fs::path& svg) {
    std::string gp = timelineHeader(stats.size(), set, svg);
    gp += "set xlabel 'game hours'\nset grid x\nunset key\nset offsets 0, 0, 1, 1\n";
    if (stats.empty())
        return gp + kNothingReached;
    return gp + "set ytics font 'sans,8'\nplot " + gpQuote(dat.string()) +
           " using 2:1:3:4:ytic(5) with xerrorbars pt 7 ps 0.6\n";
}

// Every milestone any player reached, earliest (by the smallest median over the players) first.
std::vector<std::string> milestoneUnion(const std::vector<std::vector<MilestoneStats>>& perPlayer) {
    std::map<std::string, double> first;
    // emplace keeps an entry that is already there, and the smaller median then wins: reached at 2
    // h by one player and 5 h by another, a milestone is placed at 2 h.
    for (const auto& stats : perPlayer)
        for (const auto& m : stats)
            if (auto [it, fresh] = first.emplace(m.name, m.median); !fresh)
                it->second = std::min(it->second, m.median);
    std::vector<std::string> names;
    for (const auto& [name, at] : first)
        names.push_back(name);
    // The map hands out names alphabetically and the sort is stable, so milestones with equal
    // times keep that order from one report to the next.
    std::stable_sort(names.begin(), names.end(),
                     [&](const auto& a, const auto& b) { return first[a] < first[b]; });
    return names;
}

// Null means that this player reached the milestone in none of its runs. The pointer goes into
// `stats` and is valid only as long as that vector is left unchanged.
const MilestoneStats* findStats(const std::vector<MilestoneStats>& stats, const std::string& name) {
    for (const auto& m : stats)
        if (m.name == name)
            return &m;
    return nullptr;
}

// The players' milestones on one timeline: a row a milestone, each player's bar a little
// above or below the row's middle in its own colour.
std::string playersTimelineScript(const std::vector<std::vector<MilestoneStats>>& perPlayer,
                                  const std::vector<ChartPlayer>& players, const ChartSet& set,
                                  const fs::path& charts, const fs::path& svg) {
    // One list of rows for all players, so that a milestone has the same height for each of them.
    const std::vector<std::string> names = milestoneUnion(perPlayer);
    std::string gp = timelineHeader(names.size(), set, svg);
    gp += "set xlabel 'game hours'\nset grid x\nset key bottom right\nset offsets 0, 0, 1, 1\n";
    if (names.empty())
        return gp + "unset key\n" + kNothingReached;
    std::string tics;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Only the label is altered, to keep gpQuote from throwing; the lookup in findStats below
        // needs the name as it was. "noenhanced" makes gnuplot show underscores as they are.
        std::string label = names[i];
        std::replace_if(
            label.begin(), label.end(), [](char c) { return c == '\'' || c == '\\'; }, '_');
        tics += (i ? ", " : "") + gpQuote(label) + " " + std::to_string(i);
    }
    gp += "set ytics font 'sans,8' noenhanced (" + tics + ")\nplot ";
    for (std::size_t p = 0; p < players.size(); ++p) {
        // Spreads the players over half a row: two sit at -0.25 and +0.25, three at -0.25, 0 and
        // +0.25. Rows are 1 apart, so bars stay clear of the next row. A single player would
        // divide by zero and is set to 0.
        const double offset =
            players.size() > 1
                ? 0.5 * (static_cast<double>(p) / static_cast<double>(players.size() - 1) - 0.5)
                : 0.0;
        std::string dat;
        // A milestone this player did not reach gets no line in the data, which leaves its place
        // in the row empty.
        for (std::size_t i = 0; i < names.size(); ++i)
            if (const MilestoneStats* m = findStats(perPlayer[p], names[i])) {
                char line[160];
                std::snprintf(line, sizeof line, "%.3f %.4f %.4f %.4f\n", static_cast<double>(i) + offset,
                              m->median / 3600, m->min / 3600, m->max / 3600);
                dat += line;
            }
        const fs::path file = charts / ("milestones-" + players[p].name + ".dat");
        writeFile(file, dat);
        if (p)
            gp += ", ";
        // A player that reached nothing still gets its key entry.
        gp += dat.empty() ? "1/0 with points pt 7 lc rgb '" + std::string(playerColour(p)) + "' title " +
                                gpQuote(players[p].name)
                          : gpQuote(file.string()) + " using 2:1:3:4 with xerrorbars pt 7 ps 0.6 lc rgb '" +
                                playerColour(p) + "' title " + gpQuote(players[p].name);
    }
    return gp + "\n";
}

// The XML declaration and document type at the top of a drawing do not belong inside an HTML body,
// so everything before the svg element is cut. Text without one comes back unchanged.
std::string stripXmlProlog(std::string svg) {
    const std::size_t at = svg.find("<svg");
    return at == std::string::npos ? svg : svg.substr(at);
}

// The runs column reads "6/8" when six of eight runs got there; the three times beside it cover
// those six only.
std::string milestoneTableHtml(const std::vector<MilestoneStats>& stats, int runs) {
    std::string h =
        "<table><tr><th>milestone</th><th>runs</th><th>min</th><th>median</th><th>max</th></tr>\n";
    for (const auto& m : stats)
        h += "<tr><td>" + htmlEscape(m.name) + "</td><td>" + std::to_string(m.reached) + "/" +
             std::to_string(runs) + "</td><td>" + hours(m.min) + "</td><td>" + hours(m.median) + "</td><td>" +
             hours(m.max) + "</td></tr>\n";
    return h + "</table>\n";
}

// A column group a player, a row a milestone any of them reached.
std::string playersTableHtml(const std::vector<std::vector<MilestoneStats>>& perPlayer,
                             const std::vector<ChartPlayer>& players, int runs) {
    // The milestone heading spans both header rows, and each player takes four columns below its
    // name.
    std::string h = "<table><tr><th rowspan=\"2\">milestone</th>";
    for (const auto& p : players)
        h += "<th colspan=\"4\" class=\"player\">" + htmlEscape(p.name) + "</th>";
    h += "</tr>\n<tr>";
    for (std::size_t p = 0; p < players.size(); ++p)
        h += "<th>runs</th><th>min</th><th>median</th><th>max</th>";
    h += "</tr>\n";
    for (const std::string& name : milestoneUnion(perPlayer)) {
        h += "<tr><td>" + htmlEscape(name) + "</td>";
        for (std::size_t p = 0; p < players.size(); ++p) {
            // A player without the milestone still fills its four cells; otherwise the cells of
            // the next player would slide to the left.
            if (const MilestoneStats* m = findStats(perPlayer[p], name))
                h += "<td>" + std::to_string(m->reached) + "/" + std::to_string(runs) + "</td><td>" +
                     hours(m->min) + "</td><td>" + hours(m->median) + "</td><td>" + hours(m->max) + "</td>";
            else
                h += "<td>0/" + std::to_string(runs) + "</td><td>-</td><td>-</td><td>-</td>";
        }
        h += "</tr>\n";
    }
    return h + "</table>\n";
}

} // namespace

// Gathers the times of each milestone over all seeds in one player's folder. A run that did not
// reach it adds nothing, so the median describes only the runs that did, and `reached` tells how
// many those were.
std::vector<MilestoneStats> summarizeMilestones(const fs::path& dir,
                                                const std::vector<std::uint64_t>& seeds) {
    std::map<std::string, std::vector<double>> times;
    for (std::uint64_t seed : seeds) {
        const fs::path file = dir / ("seed-" + std::to_string(seed) + "-milestones.csv");
        std::istringstream in(readFile(file));
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            // Skips the header, while the count goes on so that the error below can name the line.
            if (++number == 1)
                continue;
            // Splits at the last comma, because a name may hold commas itself: "a,b,120.5" is the
            // milestone "a,b" at 120.5 s.
            const std::size_t comma = line.rfind(',');
            double at = 0;
            const char* end = line.data() + line.size();
            if (comma == std::string::npos || comma == 0 ||
                std::from_chars(line.data() + comma + 1, end, at).ptr != end)
                throw std::runtime_error(file.string() + ":" + std::to_string(number) +
                                         ": not 'milestone,time_s': '" + line + "'");
            times[line.substr(0, comma)].push_back(at);
        }
    }
    std::vector<MilestoneStats> out;
    for (auto& [name, ts] : times) {
        std::sort(ts.begin(), ts.end());
        const std::size_t n = ts.size();
        // An odd count takes the middle value, so 10, 20, 40 give 20. An even count takes the mean
        // of the middle two, so 10, 20, 40, 50 give 30. A list exists only once a time was added,
        // so it is not empty.
        const double median = n % 2 ? ts[n / 2] : (ts[n / 2 - 1] + ts[n / 2]) / 2.0;
        out.push_back({name, ts.front(), median, ts.back(), static_cast<int>(n)});
    }
    // Earliest median first; this order becomes the order of rows in the timeline and the tables.
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.median < b.median; });
    return out;
}

// Repeats the number of runs in each row, so that `reached` can be read against it without knowing
// how many seeds were played.
void writeMilestoneTable(const fs::path& dir, const std::vector<MilestoneStats>& stats, int runs) {
    std::string csv = "milestone,reached,runs,min_s,median_s,max_s\n";
    for (const auto& m : stats) {
        char line[200];
        std::snprintf(line, sizeof line, "%s,%d,%d,%.2f,%.2f,%.2f\n", m.name.c_str(), m.reached, runs, m.min,
                      m.median, m.max);
        csv += line;
    }
    writeFile(dir / "milestones.csv", csv);
}

const std::vector<std::string>& chartNames() {
    // Built on the first call and then kept. The order must be that of the plot calls in
    // writeReport: the series first, the milestones last.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& s : seriesCharts())
            n.push_back(s.name);
        n.push_back("milestones");
        return n;
    }();
    return names;
}

// Runs a program found through PATH, waits for it and returns what it printed. Output and error
// text share one pipe, so a failure can carry gnuplot's own message in the exception.
std::string runProgram(const std::vector<std::string>& argv) {
    if (argv.empty())
        throw std::runtime_error("no program to run");
    int fds[2];
    if (pipe(fds) != 0)
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::vector<char*> args;
    // The spawn interface wants pointers to non-const char but does not change the strings; they
    // belong to the caller's vector, which outlives the call.
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With this end still open in the parent, the read loop below would never see the end of the
    // output.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        throw std::runtime_error("cannot run '" + argv[0] + "': " + std::strerror(rc));
    }
    // All output is read before waiting. The other way round, a child that filled the pipe would
    // block on writing while this process waited for its exit.
    std::string output;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n > 0)
            output.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    close(fds[0]);
    int status = 0;
    // A signal may interrupt the wait, which is then simply started again. A child ended by a
    // signal is reported as status -1.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // exit status 127 from the spawned child: the program was not found.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("'" + argv[0] + "' failed (status " +
                                 std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) +
                                 "): " + output);
    return output;
}

void writeReport(const fs::path& out, const std::vector<ChartSet>& sets,
                 const std::vector<std::uint64_t>& seeds, const std::string& caption) {
    const int runs = static_cast<int>(seeds.size());
    // svgs[chart][set]
    std::vector<std::vector<std::string>> svgs(chartNames().size());
    std::vector<std::string> tables;
    // Each pass adds one table and one drawing per chart, so the position in `tables` and in each
    // list of svgs is the number of the set.
    for (const ChartSet& set : sets) {
        const fs::path charts = set.dir / "charts";
        fs::create_directories(charts);
        const std::vector<ChartPlayer> players = playersOf(set);
        std::vector<std::vector<MilestoneStats>> perPlayer;
        for (const ChartPlayer& p : players) {
            perPlayer.push_back(summarizeMilestones(p.dir, seeds));
            writeMilestoneTable(p.dir, perPlayer.back(), runs);
        }
        // Used for a set without players, where this one entry covers the whole set.
        const std::vector<MilestoneStats>& stats = perPlayer.front();
        tables.push_back(set.players.empty() ? milestoneTableHtml(stats, runs)
                                             : playersTableHtml(perPlayer, players, runs));
        // Counts the charts of this set. Each call of plot moves it on by one, so leaving out a
        // chart or changing the order would put drawings under the wrong heading.
        std::size_t c = 0;
        auto plot = [&](const std::string& stem, const std::string& script) {
            const fs::path gp = charts / (stem + ".gp");
            writeFile(gp, script);
            // Returns only once gnuplot has exited, so the drawing can be read straight after. The
            // script must name the same stem.svg as its output.
            runProgram({"gnuplot", gp.string()});
            svgs[c++].push_back(stripXmlProlog(readFile(charts / (stem + ".svg"))));
        };
        for (const Series& s : seriesCharts()) {
            // "tower rank" becomes tower_rank in the file names, while the title keeps the blank.
            std::string stem = s.name;
            std::replace(stem.begin(), stem.end(), ' ', '_');
            plot(stem, seriesScript(s, set, seeds, charts / (stem + ".svg")));
        }
        if (!set.players.empty()) {
            plot("milestones",
                 playersTimelineScript(perPlayer, players, set, charts, charts / "milestones.svg"));
            continue;
        }
        std::string dat;
        // Rows are numbered from 0 in order of the median, which puts the earliest milestone at
        // the bottom of the chart. The double quotes keep a name with blanks together as one
        // column.
        int index = 0;
        for (const auto& m : stats) {
            char line[200];
            std::snprintf(line, sizeof line, "%d %.4f %.4f %.4f \"%s\"\n", index++, m.median / 3600,
                          m.min / 3600, m.max / 3600, m.name.c_str());
            dat += line;
        }
        // Must be on disk before the plot call, as the script reads it by its path.
        writeFile(charts / "milestones.dat", dat);
        plot("milestones", timelineScript(stats, set, charts / "milestones.dat", charts / "milestones.svg"));
    }

    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
        "<title>Hoardspire balance report</title>\n<style>\n"
        "body{font-family:sans-serif;margin:1.5em;color:#222}\n"
        ".row{display:flex;flex-wrap:wrap;gap:1em}\n"
        "figure{margin:0;border:1px solid #ccc;padding:.5em}\n"
        "figcaption{font-weight:bold;margin-bottom:.3em}\n"
        "table{border-collapse:collapse;font-size:90%}\n"
        "td,th{border:1px solid #ccc;padding:2px 8px;text-align:right}\n"
        "td:first-child{text-align:left}\nth.player{text-align:center}\n</style></head><body>\n"
        "<h1>Hoardspire balance report</h1>\n<p>" +
        htmlEscape(caption) + "</p>\n";
    // A heading for each chart with the sets side by side beneath it, so the shipped and the
    // compared tables can be read against each other. The drawings go in as markup, unescaped;
    // titles pass through htmlEscape.
    for (std::size_t c = 0; c < chartNames().size(); ++c) {
        html += "<h2>" + htmlEscape(chartNames()[c]) + "</h2>\n<div class=\"row\">\n";
        for (std::size_t s = 0; s < sets.size(); ++s)
            html += "<figure class=\"chart\"><figcaption>" + htmlEscape(sets[s].title) + "</figcaption>\n" +
                    svgs[c][s] + "</figure>\n";
        html += "</div>\n";
    }
    html += "<h2>milestone table</h2>\n<div class=\"row\">\n";
    for (std::size_t s = 0; s < sets.size(); ++s)
        html += "<figure><figcaption>" + htmlEscape(sets[s].title) + "</figcaption>\n" + tables[s] +
                "</figure>\n";
    html += "</div>\n</body></html>\n";
    // Written at the very end: if any table or chart fails before, an earlier report stays as it
    // was.
    writeFile(out / "report.html", html);
}

} // namespace hs::sim
