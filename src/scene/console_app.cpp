#include "scene/console_app.hpp"

#include "economy/balance_controller.hpp"
#include "engine/scene_manager.hpp"
#include "faces/google_igaworks_face.hpp"
#include "faces/scene_names.hpp"
#include "platform/clock.hpp"
#include "scene/scenes.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <streambuf>

namespace hs {

namespace {

// The script as the console reads it. It ends early once the run is asked to stop, and
// shows what the run has printed before it waits for more of the script, so a program
// driving the console through a pipe sees each answer before it sends the next command. It
// takes what the source has at hand, so a script typed at a terminal runs line by line.
class ScriptReader : public std::streambuf {
public:
    ScriptReader(std::streambuf& source, std::ostream& shown, std::function<bool()> stop,
                 std::function<bool(int)> ready)
        : m_source(source), m_shown(shown), m_stop(std::move(stop)), m_ready(std::move(ready)) {}

protected:
    int_type underflow() override {
        if (stopped())
            return traits_type::eof();
        if (m_source.in_avail() <= 0) {
            m_shown.flush();
            // A stop between the check above and a blocking read would go unseen until the
            // next line came: wait in short steps instead.
            if (m_ready && m_stop)
                while (!m_ready(kWaitStepMs))
                    if (stopped())
                        return traits_type::eof();
        }
        const int_type first = m_source.sbumpc();
        if (traits_type::eq_int_type(first, traits_type::eof()) || stopped())
            return traits_type::eof();
        m_buffer[0] = traits_type::to_char_type(first);
        std::streamsize n = 1;
        const std::streamsize ready = m_source.in_avail();
        if (ready > 0)
            n += m_source.sgetn(m_buffer + 1, std::min<std::streamsize>(ready, sizeof m_buffer - 1));
        setg(m_buffer, m_buffer, m_buffer + n);
        return traits_type::to_int_type(m_buffer[0]);
    }

private:
    bool stopped() const { return m_stop && m_stop(); }
    static constexpr int kWaitStepMs = 50;

    std::streambuf& m_source;
    std::ostream& m_shown;
    std::function<bool()> m_stop;
    std::function<bool(int)> m_ready;
    char m_buffer[4096];
};

// The device clock of a console run. With --clock it starts at the chosen moment and moves
// with the game's frames, so a replay reads the same times on every machine; without it,
// it is the machine's clock. `wait` moves it on in either case.
class ConsoleClock : public platform::Clock {
public:
    ConsoleClock(const platform::Clock* machine, std::optional<std::int64_t> start)
        : m_machine(machine), m_start(start) {}
    void follow(const engine::SceneManager* manager) { m_manager = manager; }
    void wait(double seconds) {
        m_waitedTicks += static_cast<std::int64_t>(seconds * platform::kTicksPerSecond);
    }
    std::int64_t nowTicks() const override {
        if (!m_start)
            return (m_machine ? m_machine->nowTicks() : 0) + m_waitedTicks;
        const double played = m_manager ? m_manager->time() : 0.0;
        return *m_start + static_cast<std::int64_t>(played * platform::kTicksPerSecond) + m_waitedTicks;
    }

private:
    const platform::Clock* m_machine;
    std::optional<std::int64_t> m_start;
    const engine::SceneManager* m_manager = nullptr;
    std::int64_t m_waitedTicks = 0;
};

// Away for a while: the game is paused, the clock moves on, the game resumes (which
// credits the time away when the device is online).
void putAway(engine::SceneManager& manager, ConsoleClock& clock, double seconds) {
    engine::Scene* scene = manager.currentScene();
    auto* balance = scene ? scene->Find<BalanceController>(names::kBalance) : nullptr;
    auto* analytics = scene ? scene->Find<GoogleIGAWorksFace>(names::kAnalytics) : nullptr;
    if (balance && balance->started())
        balance->OnApplicationPause(true);
    if (analytics)
        analytics->OnApplicationPause(true);
    clock.wait(seconds);
    if (balance && balance->started())
        balance->OnApplicationPause(false);
    if (analytics)
        analytics->OnApplicationPause(false);
}

} // namespace

std::string consoleUsage() {
    return "usage: hoardspire-console [options] [SCRIPT]\n"
           "Runs the game scene headless and executes SCRIPT (or standard input), one command a line.\n"
           "\n"
           "options:\n" +
           commonOptionsUsage(21) +
           "  --no-save-on-exit  leave the save as the last save during play left it\n"
           "  --help             this text\n"
           "\n"
           "commands:\n"
           "  frames N [DT]         N frames of DT seconds (default 1/60)\n"
           "  advance SECONDS [FPS] frames at FPS (default 60) covering SECONDS\n"
           "  wait SECONDS          the game put away: the clock moves on without frames\n"
           "  tap [X Y]             a tap on the current view's scene (or at a UI point)\n"
           "  click|press|release NAME   the button on scene object NAME\n"
           "  key back              the device back key\n"
           "  get PATH | set PATH VALUE | call OBJECT.METHOD [ARGS...]\n"
           "  expect PATH OP VALUE  OP: == != < <= > >=; a failure exits with 1\n"
           "  dump [OBJECT]         fields as JSON\n"
           "  screenshot FILE       write the current picture (when the program can draw)\n"
           "  echo TEXT\n"
           "A '#' starts a comment. A command runs at most 1000000 frames, each at most 60 s.\n"
           "A bad command stops the run with exit code 2.\n";
}

ConsoleAppOptions parseConsoleArgs(const std::vector<std::string>& args) {
    ConsoleAppOptions o;
    bool scriptSeen = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (parseCommonOption(args, i, o))
            continue;
        const std::string& a = args[i];
        if (a == "--no-save-on-exit") {
            o.saveOnExit = false;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a.size() > 1 && a[0] == '-' && a != "-") {
            throw std::invalid_argument("unknown option '" + a + "'");
        } else {
            if (scriptSeen)
                throw std::invalid_argument("more than one script given ('" + o.scriptFile + "' and '" + a +
                                            "')");
            o.scriptFile = a;
            scriptSeen = true;
        }
    }
    return o;
}

int runConsoleApp(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                  std::ostream& err, const ConsoleAppHooks& hooks) {
    ConsoleAppOptions options;
    try {
        options = parseConsoleArgs(args);
    } catch (const std::exception& e) {
        err << "hoardspire-console: " << e.what() << "\n" << consoleUsage();
        return engine::Console::kBadCommand;
    }
    if (options.help) {
        out << consoleUsage();
        return engine::Console::kOk;
    }
    if (!hooks.services) {
        err << "hoardspire-console: no services to run with\n";
        return engine::Console::kBadCommand;
    }

    std::ifstream file;
    std::istream* script = &in;
    if (!options.scriptFile.empty() && options.scriptFile != "-") {
        // A folder opens like a file on some systems and then reads as empty: a run that
        // did nothing must not pass for a run whose checks all held.
        std::error_code ec;
        const auto status = std::filesystem::status(options.scriptFile, ec);
        std::string why;
        if (!std::filesystem::exists(status))
            why = "there is no such file";
        else if (std::filesystem::is_directory(status))
            why = "it is a folder";
        else {
            file.open(options.scriptFile, std::ios::binary);
            if (!file)
                why = "it cannot be read";
        }
        if (!why.empty()) {
            err << "hoardspire-console: cannot open the script file '" << options.scriptFile << "': " << why
                << "\n";
            return engine::Console::kBadCommand;
        }
        script = &file;
    }

    try {
        engine::Services services = hooks.services(options);
        ConsoleClock clock(services.clock, options.clockTicks);
        services.clock = &clock;
        engine::SceneManager manager(services);
        clock.follow(&manager);
        GameOptions game;
        // Headless runs never look at the machine's network: offline unless told otherwise.
        game.offline = options.offline;
        game.online = options.online;
        registerScenes(manager, game);
        manager.loadNow(GAME_SCENE);

        engine::Console console(manager, out, err);
        console.setScreenshotProvider(hooks.screenshot);
        console.setWaitHandler([&](double seconds) { putAway(manager, clock, seconds); });
        ScriptReader reader(*script->rdbuf(), out, hooks.stopRequested,
                            script == &in ? hooks.inputReady : std::function<bool(int)>());
        std::istream lines(&reader);
        const int code = console.run(lines);
        const bool stopped = hooks.stopRequested && hooks.stopRequested();
        if (options.saveOnExit)
            saveLiveGame(manager);
        if (stopped)
            err << "hoardspire-console: stopped by a signal"
                << (options.saveOnExit ? "; the game was saved" : "") << "\n";
        return code;
    } catch (const std::exception& e) {
        err << "hoardspire-console: " << e.what() << "\n";
        return engine::Console::kBadCommand;
    }
}

} // namespace hs
