#pragma once
// The developer console: runs command scripts against the running game, headless.

#include "engine/pointer_router.hpp"
#include "engine/scene_manager.hpp"

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hs::engine {

// Commands, one a line, '#' starts a comment (a UTF-8 byte order mark and CR line ends are
// taken as a text editor writes them):
//   frames N [DT]            N frames of DT seconds (default 1/60)
//   advance SECONDS [FPS]    frames at FPS (default 60) until SECONDS have passed
//   wait SECONDS             the game put away that long: the clock moves on, no frames
//   (at most 1 000 000 frames a command, each at most 60 s long)
//   tap [X Y]                a tap on the current view's scene (or at a UI point)
//   click|press|release NAME the button on the scene object NAME (a shown one first)
//   key NAME                 a key, seen by the next frame: back (the device back key), menu,
//                            1-6, space, m, up, down, left, right, enter
//   get PATH / set PATH VALUE / call OBJECT.METHOD [ARGS...]
//   expect PATH OP VALUE     OP one of == != < <= > >=
//   dump [OBJECT]            fields as JSON
//   screenshot FILE          through the installed screenshot provider
//   echo TEXT
//   help [NAME]              every command with its usage, or the one named
// A command with too few or too many words after it is a bad command that shows its usage.
class Console {
public:
    // Exit codes of a script run.
    static constexpr int kOk = 0;
    static constexpr int kExpectFailed = 1;
    static constexpr int kBadCommand = 2;
    // Longest line a script may have; a longer one is a bad command.
    static constexpr std::size_t kMaxLineLength = 65536;

    // Writes the current picture to a file; returns false with a message on failure.
    using ScreenshotProvider =
        std::function<bool(SceneManager& manager, const std::string& file, std::string& error)>;

    Console(SceneManager& manager, std::ostream& out, std::ostream& err);

    void setScreenshotProvider(ScreenshotProvider provider) { m_screenshot = std::move(provider); }
    // Moves the device clock on by some seconds without frames, as if the player had put the
    // game away for that long.
    using WaitHandler = std::function<void(double seconds)>;
    void setWaitHandler(WaitHandler handler) { m_wait = std::move(handler); }

    // Runs every line; stops at the first bad command (prints "<source>line N: message" to
    // err, returns kBadCommand) or failed expect (returns kExpectFailed).
    int run(std::istream& in);
    // One line; lineNumber is used in messages. Returns an exit code as run does.
    int executeLine(std::string_view line, int lineNumber);

    // Ignored-button notices and other soft messages still go to out; this counts them.
    int notices() const { return m_notices; }

private:
    using Words = std::vector<std::string>;
    // One console command: its word, how it is written, what it does, how many words may
    // follow it, and the member that runs it (given every word, the command's first).
    struct Command {
        std::string_view name;
        std::string_view usage;
        std::string_view description;
        std::size_t minArgs;
        std::size_t maxArgs;
        int (Console::*run)(const Words& words, int lineNumber);
    };
    static std::span<const Command> commands();
    static const Command* findCommand(std::string_view name);

    int execute(const Words& words, int lineNumber);
    int runFrames(const Words& words, int lineNumber);
    int runAdvance(const Words& words, int lineNumber);
    int runTap(const Words& words, int lineNumber);
    int runButton(const Words& words, int lineNumber);
    int runKey(const Words& words, int lineNumber);
    int runGet(const Words& words, int lineNumber);
    int runSet(const Words& words, int lineNumber);
    int runCall(const Words& words, int lineNumber);
    int runExpect(const Words& words, int lineNumber);
    int runDump(const Words& words, int lineNumber);
    int runScreenshot(const Words& words, int lineNumber);
    int runWait(const Words& words, int lineNumber);
    int runEcho(const Words& words, int lineNumber);
    int runSync(const Words& words, int lineNumber);
    int runHelp(const Words& words, int lineNumber);

    ConsoleValue getValue(const std::string& path) const;
    void setValue(const std::string& path, const std::string& text);
    Button* findButton(const std::string& name, bool& reported);

    SceneManager& m_manager;
    std::ostream& m_out;
    std::ostream& m_err;
    ScreenshotProvider m_screenshot;
    WaitHandler m_wait;
    PointerRouter m_router;
    int m_notices = 0;
};

// The words of one console line as the console reads them (blanks separate words, "double
// quotes" keep blanks, '#' outside quotes starts a comment). Throws std::invalid_argument
// saying what is wrong with the line (an unterminated quote).
std::vector<std::string> splitConsoleLine(std::string_view line);

} // namespace hs::engine
