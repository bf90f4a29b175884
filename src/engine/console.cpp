/*
 * Runs a text script against the scene manager, one command a line. run() hands each line to
 * executeLine(), which prints echo text raw or splits the line into words; execute() finds the
 * command in a table, checks its argument count and calls its handler. Field and operation
 * commands ask the current scene's registry first, then the manager's. Touches and keys are left
 * in the manager's input, where a later frame finds them. Handlers throw on a wrong command,
 * executeLine() turns that into a message with the line number, and the first result other than
 * kOk ends the run.
 */
#include "engine/console.hpp"

#include "engine/camera.hpp"
#include "engine/key_navigation.hpp"
#include "engine/widgets.hpp"
#include "platform/prefs_store.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <istream>
#include <limits>
#include <optional>
#include <ostream>

namespace hs::engine {

namespace {

// A problem with the command itself: reported with its line, the run stops with exit 2.
struct CommandError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The same text, cut to a length that keeps a message on one readable line.
std::string shown(std::string_view word) {
    constexpr std::size_t kMax = 80;
    if (word.size() <= kMax)
        return std::string(word);
    // The three dots count towards the limit: a word of 200 characters becomes 77 of them plus
    // "...", 80 in all.
    return std::string(word.substr(0, kMax - 3)) + "...";
}

bool isBlank(char c) {
    // '\r' counts as a blank so that a script with CRLF line ends reads the same, as reading a
    // line removes only the '\n'.
    return c == ' ' || c == '\t' || c == '\r';
}

// Words separated by blanks; "double quotes" keep blanks, '#' and \" inside a word. A '#'
// outside quotes starts a comment that runs to the end of the line.
std::vector<std::string> splitWords(std::string_view line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i]))
            ++i;
        if (i >= line.size() || line[i] == '#')
            break;
        std::string word;
        // Quotes open a quoted word only at its start; later in a plain word they are ordinary
        // characters, so a"b stays as written. A closing quote ends the word at once: "a"b gives
        // the two words a and b.
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '\\' && i + 1 < line.size()) {
                    word += line[i + 1];
                    i += 2;
                } else if (line[i] == '"') {
                    ++i;
                    closed = true;
                    break;
                } else {
                    word += line[i++];
                }
            }
            if (!closed)
                throw CommandError("unterminated quoted text");
        } else {
            while (i < line.size() && !isBlank(line[i]) && line[i] != '#')
                word += line[i++];
            // A '#' touching a plain word ends the word and drops the rest of the line: set x
            // 5#note reads 5. Text that needs a '#' has to be quoted.
            if (i < line.size() && line[i] == '#')
                i = line.size();
        }
        // Reached with an empty word as well: "" is pushed as an empty argument and counts towards
        // the command's argument count.
        out.push_back(std::move(word));
    }
    return out;
}

// The text of an echo line after the command word: up to a '#' that is not inside a closed
// pair of quotes, less one separating blank and the trailing blanks. An unpaired quote is
// just a character here (echo prints prose).
std::optional<std::string_view> echoText(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && isBlank(line[i]))
        ++i;
    constexpr std::string_view kEcho = "echo";
    if (line.substr(i, kEcho.size()) != kEcho)
        return std::nullopt;
    i += kEcho.size();
    // The command word has to end here, by a blank, a '#' or the end of the line. Otherwise the
    // line goes on to splitWords() like any other command.
    if (i < line.size() && !isBlank(line[i]) && line[i] != '#')
        return std::nullopt; // "echoes"
    std::string_view rest = line.substr(i);
    for (std::size_t k = 0; k < rest.size(); ++k) {
        if (rest[k] == '"') {
            std::size_t j = k + 1;
            while (j < rest.size() && rest[j] != '"')
                j += rest[j] == '\\' ? 2 : 1;
            // Jumping to the closing quote hides each '#' between the pair: echo "a # b" # note
            // prints "a # b" with its quotes. Without a closing quote k stays, and the scan goes
            // on from the next character, so a later '#' still cuts the text.
            if (j < rest.size())
                k = j;
        } else if (rest[k] == '#') {
            rest = rest.substr(0, k);
            break;
        }
    }
    // Only one blank goes, so further indentation after the command word is printed. The trailing
    // loop removes all blanks, which also takes off the '\r' of a CRLF line.
    if (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
        rest.remove_prefix(1);
    while (!rest.empty() && isBlank(rest.back()))
        rest.remove_suffix(1);
    return rest;
}

long long parseCount(const std::string& word, const char* what) {
    long long v = 0;
    auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    // The whole word has to be used up, so 12x and 1.5 are refused instead of being read as 12 and
    // 1. A number too large for long long is reported through ec and refused as well.
    if (ec != std::errc() || p != word.data() + word.size() || v < 0)
        throw CommandError(std::string(what) + " must be a whole number of at least 0, got '" + shown(word) +
                           "'");
    return v;
}

// Frames per command and seconds per frame: beyond these a script has a typo, and running it
// would look like a hang (or, for a frame of days, feed the game a time step it never sees).
constexpr long long kMaxFramesPerCommand = 1'000'000;
constexpr double kMaxFrameSeconds = 60.0;

// Takes a double so that runAdvance() can check its computed count before turning it into an
// integer; a huge product, even an infinite one, is refused here while it is still a valid double.
void checkFrameCount(double frames, const std::string& what) {
    if (frames > static_cast<double>(kMaxFramesPerCommand))
        throw CommandError(what + " is more than " + std::to_string(kMaxFramesPerCommand) +
                           " frames, the most one command runs; split it into several commands");
}

bool parseNumber(const std::string& word, double& v) {
    auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    // from_chars also accepts the words inf and nan, which isfinite() turns away. The result is a
    // bool, not an exception, so that each caller can add its own range check and give one message
    // for both.
    if (ec != std::errc() || p != word.data() + word.size() || !std::isfinite(v))
        return false;
    return true;
}

// A frame length in seconds: above 0 (also as the float the game gets) and at most a minute.
bool frameSecondsOk(double seconds) {
    // The upper limit is tested before the cast, so only values a float can hold are converted.
    // The last test catches lengths lost in the cast: 1e-50 is above 0 as a double but 0 as a
    // float.
    return seconds > 0.0 && seconds <= kMaxFrameSeconds && static_cast<float>(seconds) > 0.0f;
}

float parseFloatWord(const std::string& word, const char* what) {
    float v = 0;
    auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc() || p != word.data() + word.size() || !std::isfinite(v))
        throw CommandError(std::string(what) + " must be a number, got '" + shown(word) + "'");
    return v;
}

CommandError usageError(std::string_view usage) {
    return CommandError("usage: " + std::string(usage));
}

// Runs the comparison `actual OP expected` where expected is text read as actual's type.
bool compareValues(const ConsoleValue& actual, const std::string& op, const std::string& expectedText) {
    // Both arguments arrive as the same type, so no comparison mixes signed with unsigned or float
    // with double. The last return stands for ">=" and would take any unknown operator too, which
    // is why runExpect() checks op before calling.
    auto cmp = [&](auto a, auto b) {
        if (op == "==")
            return a == b;
        if (op == "!=")
            return a != b;
        if (op == "<")
            return a < b;
        if (op == "<=")
            return a <= b;
        if (op == ">")
            return a > b;
        return a >= b;
    };
    const bool ordered = op != "==" && op != "!=";
    if (auto* i = std::get_if<std::int64_t>(&actual.v))
        return cmp(*i, ConsoleType<std::int64_t>::parse(expectedText));
    if (auto* u = std::get_if<std::uint64_t>(&actual.v)) {
        // A negative expectation compares as below every unsigned value.
        if (!expectedText.empty() && expectedText[0] == '-') {
            const std::int64_t e = ConsoleType<std::int64_t>::parse(expectedText);
            // Converting -1 to unsigned would give 18446744073709551615 and make 5 > -1 false. As
            // floating-point values the two keep their signs, and the comparison comes out true.
            return cmp(static_cast<long double>(*u), static_cast<long double>(e));
        }
        return cmp(*u, ConsoleType<std::uint64_t>::parse(expectedText));
    }
    // The text is read as a float here, not a double: a float field holding 0.1 equals the text
    // 0.1 only when both were rounded to float.
    if (auto* f = std::get_if<float>(&actual.v))
        return cmp(*f, ConsoleType<float>::parse(expectedText));
    if (auto* d = std::get_if<double>(&actual.v))
        return cmp(*d, ConsoleType<double>::parse(expectedText));
    if (auto* b = std::get_if<bool>(&actual.v)) {
        if (ordered)
            throw ConsoleError("a bool can only be compared with == or !=");
        return cmp(*b, ConsoleType<bool>::parse(expectedText));
    }
    // Strings are ordered character by character, not by numeric value: "10" < "9" holds because
    // '1' sorts before '9'.
    if (auto* s = std::get_if<std::string>(&actual.v))
        return cmp(*s, expectedText);
    if (std::holds_alternative<ConsoleValue::Array>(actual.v)) {
        if (ordered)
            throw ConsoleError("an array can only be compared with == or !=");
        // Arrays are compared as text, so the script has to spell the value just as
        // consoleValueJson() writes it, spacing included.
        return cmp(consoleValueJson(actual), expectedText);
    }
    throw ConsoleError("the value cannot be compared");
}

} // namespace

// The streams are held by reference, as streams cannot be copied, so both have to outlive the
// console.
Console::Console(SceneManager& manager, std::ostream& out, std::ostream& err)
    : m_manager(manager), m_out(out), m_err(err) {}

namespace {

// Reads one line (without its '\n') into `line`, keeping at most `limit` characters; true
// when a line was there. `tooLong` tells that the rest of the line was dropped.
bool readLine(std::istream& in, std::string& line, std::size_t limit, bool& tooLong) {
    // Takes characters straight from the stream buffer, so the stream's own state has to be set by
    // hand: eofbit at the end of the data, failbit on the call after that. A last line without
    // '\n' still counts, because `any` is already true when the end is met; an empty rest after a
    // final '\n' does not.
    line.clear();
    tooLong = false;
    std::streambuf* buf = in.rdbuf();
    if (!buf || !in.good()) {
        in.setstate(std::ios::failbit);
        return false;
    }
    bool any = false;
    for (;;) {
        const auto c = buf->sbumpc();
        if (std::char_traits<char>::eq_int_type(c, std::char_traits<char>::eof())) {
            in.setstate(std::ios::eofbit);
            return any;
        }
        any = true;
        if (c == '\n')
            return true;
        // Characters past the limit are read but not stored, which bounds the memory a line can
        // take and still leaves the stream at the start of the next line. A line of exactly
        // `limit` characters is not too long.
        if (line.size() < limit)
            line += std::char_traits<char>::to_char_type(c);
        else
            tooLong = true;
    }
}

} // namespace

// Returns the first result that is not kOk, so nothing after a failing line runs. Lines count from
// 1, blank and comment lines included, to match what an editor shows.
int Console::run(std::istream& in) {
    std::string line;
    bool tooLong = false;
    int n = 0;
    while (readLine(in, line, kMaxLineLength, tooLong)) {
        ++n;
        if (tooLong) {
            m_err << "line " << n << ": the line is longer than " << kMaxLineLength << " characters\n";
            return kBadCommand;
        }
        // Editors on some systems start a UTF-8 file with a byte order mark.
        if (n == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0)
            line.erase(0, 3);
        const int rc = executeLine(line, n);
        if (rc != kOk)
            return rc;
    }
    if (in.bad()) {
        m_err << "line " << n + 1 << ": the script could not be read any further\n";
        return kBadCommand;
    }
    return kOk;
}

// Exceptions from a command end here and become kBadCommand with the line number, so a handler may
// throw at any point. Whatever it had done before throwing stays done.
int Console::executeLine(std::string_view line, int lineNumber) {
    try {
        // Has to come before splitWords(), which would reject prose with an unpaired quote such as
        // echo 5" wide.
        if (const auto text = echoText(line)) {
            m_out << *text << '\n';
            return kOk;
        }
        std::vector<std::string> words = splitWords(line);
        if (words.empty())
            return kOk;
        return execute(words, lineNumber);
    } catch (const std::exception& e) {
        m_err << "line " << lineNumber << ": " << e.what() << '\n';
        return kBadCommand;
    } catch (...) {
        m_err << "line " << lineNumber << ": the command failed with an unexpected error\n";
        return kBadCommand;
    }
}

// A scene field hides a manager field of the same path, for reading here and for writing in
// setValue(). A path the scene does not have, or any path while no scene is loaded, goes to the
// manager's registry, which then deals with unknown ones too.
ConsoleValue Console::getValue(const std::string& path) const {
    if (Scene* s = m_manager.currentScene())
        if (s->console().hasField(path))
            return s->console().get(path);
    return m_manager.console().get(path);
}

void Console::setValue(const std::string& path, const std::string& text) {
    if (Scene* s = m_manager.currentScene())
        if (s->console().hasField(path))
            return s->console().set(path, text);
    m_manager.console().set(path, text);
}

namespace {
// Adds an object before its children, so matches come out in tree order and "the first" in
// findButton() means the topmost of a branch.
void collectNamed(SceneObject& o, std::string_view name, std::vector<SceneObject*>& out) {
    if (o.name() == name)
        out.push_back(&o);
    for (SceneObject* c : o.children())
        collectNamed(*c, name, out);
}
} // namespace

// Returns the first usable button of that name. If there is none, it prints why, counts a notice,
// sets `reported` and returns a button that must not be operated, so callers have to test
// `reported` first. No scene, no such object, or no button among the namesakes is an error instead
// and throws.
Button* Console::findButton(const std::string& name, bool& reported) {
    reported = false;
    Scene* scene = m_manager.currentScene();
    if (!scene)
        throw CommandError("no scene is loaded");
    // Rows of a list and copies of a template share their names; the player sees and uses
    // the shown one, so that one is taken before a hidden namesake.
    std::vector<SceneObject*> named;
    for (SceneObject* r : scene->roots())
        collectNamed(*r, name, named);
    if (named.empty())
        throw CommandError("no scene object named '" + shown(name) + "'");
    Button* usable = nullptr;
    Button* visible = nullptr;
    Button* any = nullptr;
    // One walk keeps the first match of each grade. With a hidden, a disabled but shown and a
    // usable namesake in that order, the third is returned; without it, the second decides the
    // message.
    for (SceneObject* o : named) {
        Button* b = o->getComponent<Button>();
        if (!b)
            continue;
        if (!any)
            any = b;
        if (!visible && b->isShown())
            visible = b;
        if (!usable && b->usable())
            usable = b;
    }
    if (!any)
        throw CommandError("scene object '" + shown(name) + "' is not a button");
    if (usable)
        return usable;
    reported = true;
    ++m_notices;
    if (visible) {
        m_out << "button '" << name << "' is disabled; ignored\n";
        return visible;
    }
    m_out << "button '" << name << "' is hidden; ignored\n";
    return any;
}

// The table is static, so the returned span stays valid after the call. In each row the two
// numbers are the least and the most arguments, not counting the command word, and the last entry
// is the handler. A handler shared by several rows tells them apart by w[0].
std::span<const Console::Command> Console::commands() {
    constexpr std::size_t kAny = std::numeric_limits<std::size_t>::max();
    // The order help lists them in.
    static constexpr Command kTable[] = {
        {"frames", "frames N [DT]",
         "runs N frames of DT seconds (default 1/60; at most 1000000 frames, each at most 60 s)", 1, 2,
         &Console::runFrames},
        {"advance", "advance SECONDS [FPS]", "runs frames at FPS (default 60) until SECONDS have passed", 1,
         2, &Console::runAdvance},
        {"wait", "wait SECONDS",
         "puts the game away for SECONDS (at most 10 years): the device clock moves on without frames", 1, 1,
         &Console::runWait},
        {"tap", "tap [X Y]", "taps the current view's scene, or the UI at the point X Y", 0, 2,
         &Console::runTap},
        {"click", "click NAME",
         "presses, releases and clicks the button on scene object NAME (a shown one first)", 1, 1,
         &Console::runButton},
        {"press", "press NAME", "presses the button on scene object NAME (a shown one first)", 1, 1,
         &Console::runButton},
        {"release", "release NAME", "releases the button on scene object NAME (a shown one first)", 1, 1,
         &Console::runButton},
        {"key", "key NAME",
         "presses a key, seen by the next frame: back (the device back key, Escape), menu (the device menu "
         "key), 1-6, space, m, up, down, left, right, enter",
         1, 1, &Console::runKey},
        {"get", "get PATH", "prints a field's value (PATH[I] for one element of an array)", 1, 1,
         &Console::runGet},
        {"set", "set PATH VALUE", "sets a field, reading VALUE as the field's type", 2, 2, &Console::runSet},
        {"call", "call OBJECT.METHOD [ARGS...]", "runs an operation and prints its result, if it has one", 1,
         kAny, &Console::runCall},
        {"expect", "expect PATH OP VALUE",
         "stops the script with exit 1 unless PATH OP VALUE holds; OP one of == != < <= > >=", 3, 3,
         &Console::runExpect},
        {"dump", "dump [OBJECT]", "prints the fields of OBJECT, or of every object, as JSON", 0, 1,
         &Console::runDump},
        {"screenshot", "screenshot FILE", "writes the current picture to FILE", 1, 1,
         &Console::runScreenshot},
        {"echo", "echo TEXT", "prints TEXT as written, up to a '#' outside quotes", 0, kAny,
         &Console::runEcho},
        {"sync", "sync", "waits until every save handed to the store is on disk, then prints 'synced'", 0, 0,
         &Console::runSync},
        {"help", "help [NAME]", "lists every command, or shows the one named", 0, 1, &Console::runHelp},
    };
    return kTable;
}

const Console::Command* Console::findCommand(std::string_view name) {
    for (const Command& c : commands())
        if (c.name == name)
            return &c;
    return nullptr;
}

int Console::execute(const Words& w, int lineNumber) {
    const Command* command = findCommand(w[0]);
    if (!command)
        throw CommandError("unknown command '" + shown(w[0]) + "' (help lists the commands)");
    const std::size_t args = w.size() - 1;
    // Handlers index their words without checking, relying on this test: with a least count of 1,
    // w[1] exists. Optional arguments still have to be looked for through w.size().
    if (args < command->minArgs || args > command->maxArgs)
        throw usageError(command->usage);
    return (this->*command->run)(w, lineNumber);
}

// Both arguments are checked before the first frame, so a wrong DT runs no frames at all. N may be
// 0, which does nothing.
int Console::runFrames(const Words& w, int) {
    const long long n = parseCount(w[1], "N");
    checkFrameCount(static_cast<double>(n), "frames " + shown(w[1]));
    double seconds = 1.0 / 60.0;
    if (w.size() > 2 && (!parseNumber(w[2], seconds) || !frameSecondsOk(seconds)))
        throw CommandError("DT must be a number of seconds above 0 and at most " +
                           formatConsoleValue({kMaxFrameSeconds}) + ", got '" + shown(w[2]) + "'");
    const auto dt = static_cast<float>(seconds);
    for (long long i = 0; i < n; ++i)
        m_manager.Frame(dt);
    return kOk;
}

int Console::runAdvance(const Words& w, int) {
    double seconds = 0;
    if (!parseNumber(w[1], seconds) || seconds < 0)
        throw CommandError("SECONDS must be a number of at least 0, got '" + shown(w[1]) + "'");
    double fps = 60.0;
    // Checking 1 / fps covers the bad rates in one go: 0 gives infinity, a negative rate a
    // negative length and a rate below 1/60 a frame longer than a minute, all of which
    // frameSecondsOk() refuses.
    if (w.size() > 2 && (!parseNumber(w[2], fps) || !frameSecondsOk(1.0 / fps)))
        throw CommandError("FPS must be a number of frames a second of at least 1/" +
                           formatConsoleValue({kMaxFrameSeconds}) + ", got '" + shown(w[2]) + "'");
    const auto dt = static_cast<float>(1.0 / fps);
    // Whole frames covering the time; a hair of tolerance so that 1 s at 60 fps is 60.
    const double frames = std::ceil(seconds * fps - 1e-9);
    checkFrameCount(frames, "advance " + shown(w[1]) + " at " + formatConsoleValue({fps}) + " fps");
    // A part of a frame counts as a whole one: 0.5 s at 25 fps is 12.5 and runs 13 frames, 0.52 s
    // in all. For 0 seconds the tolerance would leave a value just below zero, which ceil() and
    // max() bring to 0.
    const auto n = static_cast<long long>(std::max(0.0, frames));
    for (long long i = 0; i < n; ++i)
        m_manager.Frame(dt);
    return kOk;
}

int Console::runWait(const Words& w, int) {
    // Ten years of 366 days, 316224000 seconds.
    constexpr double kMaxWait = 10.0 * 366 * 86400;
    double seconds = 0;
    if (!parseNumber(w[1], seconds) || seconds < 0 || seconds > kMaxWait)
        throw CommandError("SECONDS must be a number from 0 to " + formatConsoleValue({kMaxWait}) +
                           ", got '" + shown(w[1]) + "'");
    // Moving the clock is up to the function installed in m_wait; this handler runs no frames
    // itself, so the game notices the jump at its next one.
    if (!m_wait)
        throw CommandError("wait: this program's clock cannot be moved");
    m_wait(seconds);
    return kOk;
}

namespace {

// A finger's press and lift at a UI point, for what listens to raw touches (the touch
// snapshot) the way a player's finger would be heard.
void touchAt(SceneManager& manager, const Scene& scene, platform::Vec2 uiPoint) {
    // Touches are kept in screen pixels, so the UI point is converted first: with a 1080 x 1920
    // screen, (0, 0) becomes (540, 960). Began and Ended go into the same list, so one frame sees
    // the whole touch.
    const platform::Vec2 p = uiToScreen(uiPoint, scene.screen().width, scene.screen().height);
    manager.input().touches.push_back({0, TouchPhase::Began, p});
    manager.input().touches.push_back({0, TouchPhase::Ended, p});
}

} // namespace

int Console::runTap(const Words& w, int) {
    // A point needs both coordinates; the table's count allows the one-word form through.
    if (w.size() == 2)
        throw usageError(findCommand(w[0])->usage);
    Scene* scene = m_manager.currentScene();
    if (!scene)
        throw CommandError("no scene is loaded");
    if (w.size() == 3) {
        // Both numbers are read before the router is called, so a wrong Y leaves no half-done tap
        // behind.
        const platform::Vec2 p{parseFloatWord(w[1], "X"), parseFloatWord(w[2], "Y")};
        m_router.pointerDown(*scene, p);
        m_router.pointerUp(*scene, p);
        touchAt(m_manager, *scene, p);
        return kOk;
    }
    // Without a point, the first shown tap area is tapped directly at its centre and the router is
    // not involved. If there is no such area the script goes on with kOk, and m_notices records
    // that the tap did nothing.
    scene->input().pointerDown = true;
    auto areas = shownTapAreas(*scene);
    if (areas.empty()) {
        m_out << "tap: the current view shows no scene to tap; ignored\n";
        ++m_notices;
        return kOk;
    }
    const auto r = areas.front()->rect();
    const platform::Vec2 centre{(r.left + r.right) * 0.5f, (r.bottom + r.top) * 0.5f};
    areas.front()->tap(centre);
    touchAt(m_manager, *scene, centre);
    return kOk;
}

int Console::runButton(const Words& w, int) {
    const std::string& cmd = w[0];
    bool ignored = false;
    Button* b = findButton(w[1], ignored);
    if (ignored)
        return kOk;
    // Pressing and clicking count as the pointer going down in this frame's input; a release alone
    // does not.
    if (cmd != "release")
        m_manager.input().pointerDown = true;
    // A click is what a player's finger does: down, up, then the click itself.
    if (cmd == "click") {
        if (const Scene* scene = m_manager.currentScene()) {
            const auto r = b->rect();
            // Queued before press(), so the touch lands where the button stood before its own
            // handlers could move it.
            touchAt(m_manager, *scene, {(r.left + r.right) * 0.5f, (r.bottom + r.top) * 0.5f});
        }
        b->press();
        b->release();
        // press() and release() may have changed the button's state, so it is asked again; a
        // button that is no longer usable gets no click.
        if (b->usable())
            b->click();
    } else if (cmd == "press") {
        b->press();
    } else {
        b->release();
    }
    return kOk;
}

// Only records the key and runs no frame. Back and menu are flags, so naming one twice before a
// frame counts once, while the other keys are appended and each repeat is kept.
int Console::runKey(const Words& w, int) {
    if (w[1] == "back")
        m_manager.input().backKeyDown = true;
    else if (w[1] == "menu")
        m_manager.input().menuKeyDown = true;
    else if (const std::optional<GameKey> key = gameKeyNamed(w[1]))
        m_manager.input().keys.push_back(*key);
    else
        throw CommandError("unknown key '" + shown(w[1]) + "' (known: back, menu, " +
                           std::string(kGameKeyNames) + ")");
    return kOk;
}

int Console::runGet(const Words& w, int) {
    m_out << formatConsoleValue(getValue(w[1])) << '\n';
    return kOk;
}

int Console::runSet(const Words& w, int) {
    setValue(w[1], w[2]);
    return kOk;
}

int Console::runCall(const Words& w, int) {
    // The name and its method stay together in w[1]; everything after it is passed on as text. The
    // least count of one argument guarantees that begin() + 2 is within the words.
    const std::vector<std::string> args(w.begin() + 2, w.end());
    ConsoleValue result;
    Scene* s = m_manager.currentScene();
    if (s && s->console().hasOperation(w[1]))
        result = s->console().call(w[1], args);
    else
        result = m_manager.console().call(w[1], args);
    if (!result.isVoid())
        m_out << formatConsoleValue(result) << '\n';
    return kOk;
}

int Console::runExpect(const Words& w, int lineNumber) {
    const std::string& op = w[2];
    // Checked here because compareValues() would treat an unknown operator as ">=" and might let a
    // misspelt test pass.
    if (op != "==" && op != "!=" && op != "<" && op != "<=" && op != ">" && op != ">=")
        throw CommandError("unknown comparison '" + shown(op) + "' (use == != < <= > >=)");
    const ConsoleValue actual = getValue(w[1]);
    bool ok = false;
    try {
        ok = compareValues(actual, op, w[3]);
    } catch (const ConsoleError& e) {
        // A comparison that cannot be made, such as < on a bool, is a wrong command and ends in
        // kBadCommand. Only a comparison that was made and came out false gives kExpectFailed.
        throw CommandError(w[1] + ": " + e.what());
    }
    if (!ok) {
        m_err << "line " << lineNumber << ": expect failed: " << w[1] << " is " << formatConsoleValue(actual)
              << ", expected " << op << " " << w[3] << '\n';
        return kExpectFailed;
    }
    return kOk;
}

int Console::runDump(const Words& w, int) {
    Scene* s = m_manager.currentScene();
    if (w.size() == 2) {
        if (s && s->console().hasObject(w[1]))
            m_out << s->console().dumpJson(w[1]) << '\n';
        else if (m_manager.console().hasObject(w[1]))
            m_out << m_manager.console().dumpJson(w[1]) << '\n';
        else
            throw CommandError("unknown object '" + shown(w[1]) + "'");
        return kOk;
    }
    // Both registries as one object: {"engine":{...},"BalanceController":{...}}.
    std::string engine = m_manager.console().dumpJson();
    std::string scene = s ? s->console().dumpJson() : "{}";
    // Joins the two texts without parsing them: {"a":1} loses its last brace, {"b":2} loses both,
    // and the output adds the final one to give {"a":1,"b":2}. The size tests leave out the comma
    // when either side is {}. This relies on dumpJson() returning an object with its braces
    // outermost.
    std::string merged = engine.substr(0, engine.size() - 1);
    if (scene.size() > 2)
        merged += (merged.size() > 1 ? "," : "") + scene.substr(1, scene.size() - 2);
    m_out << merged << "}\n";
    return kOk;
}

int Console::runScreenshot(const Words& w, int) {
    // A program without a provider can still run the script: the command becomes a notice and
    // returns kOk. A provider that fails stops the script, with "failed" as the message when it
    // gives none.
    if (!m_screenshot) {
        m_out << "screenshot: no screenshot provider is installed in this program; nothing written\n";
        ++m_notices;
        return kOk;
    }
    std::string error;
    if (!m_screenshot(m_manager, w[1], error))
        throw CommandError("screenshot " + w[1] + ": " + (error.empty() ? std::string("failed") : error));
    return kOk;
}

// An echo line normally never gets here: executeLine prints its raw text before words are
// split. Only a quoted command word ("echo" a b) arrives as words, printed one blank apart.
int Console::runEcho(const Words& w, int) {
    for (std::size_t i = 1; i < w.size(); ++i)
        m_out << (i > 1 ? " " : "") << w[i];
    m_out << '\n';
    return kOk;
}

int Console::runSync(const Words&, int) {
    platform::PrefsStore* store = m_manager.services().prefs;
    // With no store there is nothing to wait for, and the command still prints "synced". A script
    // or its caller can take that word as the sign that no failed write was reported.
    if (store && !store->WaitForWrites())
        throw CommandError("sync: the last save could not be written");
    m_out << "synced\n";
    return kOk;
}

int Console::runHelp(const Words& w, int) {
    std::size_t width = 0;
    // Measured over all commands even when one is asked for, so the description starts in the same
    // column either way, two blanks after the longest usage.
    for (const Command& c : commands())
        width = std::max(width, c.usage.size());
    // One column of usages, so that a list and a single entry read alike.
    const auto print = [&](const Command& c) {
        m_out << c.usage << std::string(width - c.usage.size() + 2, ' ') << c.description << '\n';
    };
    if (w.size() == 2) {
        const Command* c = findCommand(w[1]);
        if (!c)
            throw CommandError("help: unknown command '" + shown(w[1]) + "' (help alone lists them all)");
        print(*c);
        return kOk;
    }
    for (const Command& c : commands())
        print(c);
    return kOk;
}

// CommandError is local to this source file, so callers elsewhere could not catch it by name; it
// is passed on as std::invalid_argument with the same text. Echo lines get no special treatment
// here and are split like the rest.
std::vector<std::string> splitConsoleLine(std::string_view line) {
    try {
        return splitWords(line);
    } catch (const CommandError& e) {
        throw std::invalid_argument(e.what());
    }
}

} // namespace hs::engine
