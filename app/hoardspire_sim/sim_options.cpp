/*
 * Turns the command line into a checked SimOptions. parseSimArgs walks the arguments once from
 * left to right and hands each value to a strict parser, which must use up the whole text and stay
 * within its range. Failures are thrown through bad, so that the message begins with the option's
 * name. Rules that involve more than one option are tested after the walk, which makes the order
 * of options irrelevant. Worker processes are started with a command line that passes through the
 * same code, so whatever the parent writes out must be accepted here.
 */
#include "sim_options.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace hs::sim {

namespace {

std::invalid_argument bad(const std::string& option, const std::string& why) {
    return std::invalid_argument(option + ": " + why);
}

// Both bounds are allowed values. from_chars ignores the locale, so the decimal sign is always a
// point, and it takes neither leading blanks nor a plus sign.
double parseNumber(const std::string& option, const std::string& text, double low, double high) {
    double v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    // p stops at the first character that does not fit, so "12x" fails here. from_chars also reads
    // "inf" and "nan", and a NaN would slip through the range test below because its comparisons
    // are all false.
    if (ec != std::errc() || p != end || !std::isfinite(v))
        throw bad(option, "'" + text + "' is not a number");
    if (v < low || v > high)
        throw bad(option, "'" + text + "' is outside " + std::to_string(low) + " .. " + std::to_string(high));
    return v;
}

// "2.5" is refused because parsing stops at the point. A number too large for int sets ec and gets
// the same message.
int parseWhole(const std::string& option, const std::string& text, int low, int high) {
    int v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || p != end)
        throw bad(option, "'" + text + "' is not a whole number");
    if (v < low || v > high)
        throw bad(option, "'" + text + "' is outside " + std::to_string(low) + " .. " + std::to_string(high));
    return v;
}

// Takes the full unsigned 64-bit range. A minus sign is no part of an unsigned number for
// from_chars, so negative seeds are refused.
std::uint64_t parseSeed(const std::string& text) {
    std::uint64_t v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || p != end)
        throw bad("--seeds", "'" + text + "' is not a seed (a whole number)");
    return v;
}

// Folder names end up inside gnuplot scripts and HTML; keep them plain.
std::filesystem::path parsePath(const std::string& option, const std::string& text) {
    if (text.empty())
        throw bad(option, "the path is empty");
    // Without the cast, bytes of UTF-8 letters would be negative where char is signed and would be
    // refused as control characters. Refusing quotes and backslashes now spares a long run that
    // gpQuote would only reject when the report is drawn.
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == '\'' || c == '"' || c == '\\' || c == '`')
            throw bad(option, "the path '" + text + "' holds a quote, backslash or control character");
    return text;
}

} // namespace

// The spelling has to match parsePolicyList, since the parent passes these names to its workers.
// They are also the names of the folders per player.
const char* policyName(Policy p) {
    switch (p) {
    case Policy::Idle:
        return "idle";
    case Policy::Greedy:
        return "greedy";
    case Policy::Tower:
        return "tower";
    case Policy::Casual:
        return "casual";
    }
    return "?";
}

std::vector<Policy> parsePolicyList(const std::string& text) {
    std::vector<Policy> out;
    std::size_t start = 0;
    // For "greedy,casual" the first pass cuts at position 6 and goes on from 7; the second finds
    // no comma and returns. A stray comma leaves an empty name, which is no policy and throws.
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::string name =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        Policy p = Policy::Idle;
        if (name == "idle")
            p = Policy::Idle;
        else if (name == "greedy")
            p = Policy::Greedy;
        else if (name == "tower")
            p = Policy::Tower;
        else if (name == "casual")
            p = Policy::Casual;
        else
            throw bad("--policy", "'" + name + "' is not a policy (idle, greedy, tower, casual)");
        // A player listed twice would send two workers to write the same files.
        if (std::find(out.begin(), out.end(), p) != out.end())
            throw bad("--policy", "'" + name + "' is listed twice");
        out.push_back(p);
        if (comma == std::string::npos)
            return out;
        start = comma + 1;
    }
}

std::vector<std::uint64_t> parseSeedList(const std::string& text) {
    std::vector<std::uint64_t> seeds;
    std::size_t start = 0;
    // The test allows start to equal the length, so that "1," still yields its empty last part and
    // parseSeed refuses it. An empty text fails in the same way, so a returned list has at least
    // one seed.
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::string part =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const std::size_t dash = part.find('-');
        if (dash == std::string::npos) {
            seeds.push_back(parseSeed(part));
        } else {
            const std::uint64_t a = parseSeed(part.substr(0, dash));
            const std::uint64_t b = parseSeed(part.substr(dash + 1));
            // b < a is tested first because the unsigned difference would wrap. 1-1024 has a
            // difference of 1023 and passes, 1-1025 does not. Testing before the loop keeps a huge
            // range from filling memory.
            if (b < a || b - a >= 1024)
                throw bad("--seeds", "the range '" + part + "' is backwards or longer than 1024 seeds");
            for (std::uint64_t s = a; s <= b; ++s)
                seeds.push_back(s);
        }
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    // Parts that are short enough alone can be too many together: 1-600,1001-1600 makes 1200.
    if (seeds.size() > 1024)
        throw bad("--seeds", "more than 1024 seeds");
    return seeds;
}

// Starts at 1 to pass over the program name. An option given again replaces the earlier value,
// except for the time span.
SimOptions parseSimArgs(const std::vector<std::string>& args) {
    SimOptions o;
    bool spanGiven = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the value, so the loop's own step then passes over it. `a` was bound
        // before that and still names the option in messages.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size())
                throw bad(a, "needs a value");
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--policy") {
            o.policies = parsePolicyList(value());
            o.policy = o.policies.front();
        } else if (a == "--days" || a == "--hours") {
            if (spanGiven)
                throw bad(a, "give one of --days and --hours, once");
            spanGiven = true;
            // Both upper limits are the same ten years, 3650 days or 87600 hours. The lower limit
            // is in the unit given: one second for --hours, 24 seconds for --days. --days 2
            // becomes 172800 s.
            const double unit = a == "--days" ? 86400.0 : 3600.0;
            o.seconds = parseNumber(a, value(), 1.0 / 3600.0, a == "--days" ? 3650.0 : 87600.0) * unit;
        } else if (a == "--seeds") {
            o.seeds = parseSeedList(value());
        } else if (a == "--jobs") {
            o.jobs = parseWhole(a, value(), 1, 256);
        } else if (a == "--sample-seconds") {
            o.sampleSeconds = parseNumber(a, value(), 1.0, 86400.0);
        } else if (a == "--taps-per-second") {
            o.tapsPerSecond = parseNumber(a, value(), 0.0, 30.0);
        } else if (a == "--use-skills") {
            o.useSkills = true;
        } else if (a == "--session-minutes") {
            o.sessionMinutes = parseNumber(a, value(), 1.0, 1440.0);
        } else if (a == "--sessions-per-day") {
            o.sessionsPerDay = parseWhole(a, value(), 1, 96);
        } else if (a == "--fps") {
            const std::string rate = value();
            // 0 cannot be typed as a number, because the range starts at 1; it is set only through
            // the word "game".
            o.fps = rate == "game" ? 0 : parseWhole(a, rate, 1, 240);
        } else if (a == "--out") {
            o.out = parsePath(a, value());
        } else if (a == "--compare") {
            o.compare = parsePath(a, value());
        } else if (a == "--assets-dir") {
            o.assets = parsePath(a, value());
        } else if (a == "--no-progress") {
            o.progress = false;
        } else if (a == "--no-report") {
            o.report = false;
        } else if (a == "--worker-seed") {
            // A worker gets a single seed; of a longer list only the first would be used.
            o.workerSeed = parseSeedList(value()).at(0);
        } else if (a == "--worker-by-policy") {
            o.workerByPolicy = true;
        } else if (a == "--worker-set") {
            o.workerSet = value();
            if (o.workerSet != "base" && o.workerSet != "compare")
                throw bad(a, "'" + o.workerSet + "' is not base or compare");
        } else {
            throw bad(a, "unknown option");
        }
    }
    // Leaves before the checks below, so --help works without --out.
    if (o.help)
        return o;
    if (o.out.empty())
        throw bad("--out", "an output folder is required");
    if (o.workerSeed && o.policies.size() != 1)
        throw bad("--policy", "a worker plays one policy");
    // Tested only when a casual player takes part. Two sessions of 720 minutes fill the 86400 s
    // exactly and pass; three do not.
    if (std::find(o.policies.begin(), o.policies.end(), Policy::Casual) != o.policies.end() &&
        o.sessionMinutes * 60.0 * o.sessionsPerDay > 86400.0)
        throw bad("--sessions-per-day", "the sessions do not fit in a day");
    return o;
}

// The --worker options are left out here, as only spawnWorker passes them. main prints this to
// standard output for --help and to standard error after a bad command line.
std::string simUsage() {
    return "usage: hoardspire-sim --out DIR [options]\n"
           "Plays the game headless under a scripted player and writes CSV tables and report.html.\n"
           "\n"
           "  --policy idle|greedy|tower|casual   the player (default greedy); a list such as\n"
           "                                      greedy,casual plays each and charts them together\n"
           "  --days D | --hours H                game time to play (default 1 day)\n"
           "  --seeds LIST                        e.g. 1-8 or 1,4,9 (default 1)\n"
           "  --jobs N                            runs at once (default: one per core)\n"
           "  --sample-seconds S                  time between CSV rows (default 60)\n"
           "  --taps-per-second T                 taps on the battle (default 0)\n"
           "  --use-skills                        buy the sell and drop boosts when they can be paid\n"
           "  --session-minutes M                 casual: length of a session (default 15)\n"
           "  --sessions-per-day N                casual: sessions a day (default 4)\n"
           "  --fps game|N                        frames per game second: the rate the game asks\n"
           "                                      for (60, 30 while its screen saver dims the\n"
           "                                      screen; the default), or always N\n"
           "  --compare DIR                       a second set of tables: an asset folder, or a\n"
           "                                      scripts folder laid over the shipped one\n"
           "  --assets-dir DIR                    the shipped asset folder\n"
           "  --no-progress | --no-report\n";
}

} // namespace hs::sim
