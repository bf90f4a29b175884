#include "engine/console.hpp"

#include "engine/widgets.hpp"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>

namespace hs::engine {

namespace {

// A problem with the command itself: reported with its line, the run stops with exit 2.
struct CommandError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Words separated by blanks; "double quotes" keep blanks and \" inside a word.
std::vector<std::string> splitWords(std::string_view line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        if (i >= line.size())
            break;
        std::string word;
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
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                word += line[i++];
        }
        out.push_back(std::move(word));
    }
    return out;
}

// The line without a trailing comment ('#' outside quotes).
std::string_view stripComment(std::string_view line) {
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"' && (i == 0 || line[i - 1] != '\\'))
            quoted = !quoted;
        else if (line[i] == '#' && !quoted)
            return line.substr(0, i);
    }
    return line;
}

long long parseCount(const std::string& word, const char* what) {
    long long v = 0;
    auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc() || p != word.data() + word.size() || v < 0)
        throw CommandError(std::string(what) + " must be a whole number of at least 0, got '" + word + "'");
    return v;
}

double parsePositive(const std::string& word, const char* what) {
    double v = 0;
    auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc() || p != word.data() + word.size() || !(v > 0) || !std::isfinite(v))
        throw CommandError(std::string(what) + " must be a number above 0, got '" + word + "'");
    return v;
}

float parseFloatWord(const std::string& word, const char* what) {
    float v = 0;
    auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc() || p != word.data() + word.size() || !std::isfinite(v))
        throw CommandError(std::string(what) + " must be a number, got '" + word + "'");
    return v;
}

void needArgs(const std::vector<std::string>& w, std::size_t min, std::size_t max, const char* usage) {
    if (w.size() - 1 < min || w.size() - 1 > max)
        throw CommandError(std::string("usage: ") + usage);
}

// Runs the comparison `actual OP expected` where expected is text read as actual's type.
bool compareValues(const ConsoleValue& actual, const std::string& op, const std::string& expectedText) {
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
            return cmp(static_cast<long double>(*u), static_cast<long double>(e));
        }
        return cmp(*u, ConsoleType<std::uint64_t>::parse(expectedText));
    }
    if (auto* f = std::get_if<float>(&actual.v))
        return cmp(*f, ConsoleType<float>::parse(expectedText));
    if (auto* d = std::get_if<double>(&actual.v))
        return cmp(*d, ConsoleType<double>::parse(expectedText));
    if (auto* b = std::get_if<bool>(&actual.v)) {
        if (ordered)
            throw ConsoleError("a bool can only be compared with == or !=");
        return cmp(*b, ConsoleType<bool>::parse(expectedText));
    }
    if (auto* s = std::get_if<std::string>(&actual.v))
        return cmp(*s, expectedText);
    if (std::holds_alternative<ConsoleValue::Array>(actual.v)) {
        if (ordered)
            throw ConsoleError("an array can only be compared with == or !=");
        return cmp(consoleValueJson(actual), expectedText);
    }
    throw ConsoleError("the value cannot be compared");
}

} // namespace

Console::Console(SceneManager& manager, std::ostream& out, std::ostream& err)
    : m_manager(manager), m_out(out), m_err(err) {}

int Console::run(std::istream& in) {
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        const int rc = executeLine(line, n);
        if (rc != kOk)
            return rc;
    }
    return kOk;
}

int Console::executeLine(std::string_view line, int lineNumber) {
    try {
        const std::string_view body = stripComment(line);
        std::vector<std::string> words = splitWords(body);
        if (words.empty())
            return kOk;
        if (words[0] == "echo") {
            // The text as written, after the command word and one blank.
            const auto at = body.find("echo");
            std::string_view rest = body.substr(at + 4);
            if (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
                rest.remove_prefix(1);
            while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\r' || rest.back() == '\t'))
                rest.remove_suffix(1);
            m_out << rest << '\n';
            return kOk;
        }
        return execute(words, lineNumber);
    } catch (const std::exception& e) {
        m_err << "line " << lineNumber << ": " << e.what() << '\n';
        return kBadCommand;
    }
}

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

Button* Console::findButton(const std::string& name, bool& reported) {
    reported = false;
    Scene* scene = m_manager.currentScene();
    if (!scene)
        throw CommandError("no scene is loaded");
    SceneObject* o = scene->findObject(name);
    if (!o)
        throw CommandError("no scene object named '" + name + "'");
    Button* b = o->getComponent<Button>();
    if (!b)
        throw CommandError("scene object '" + name + "' is not a button");
    if (!b->isShown()) {
        m_out << "button '" << name << "' is hidden; ignored\n";
        ++m_notices;
        reported = true;
    } else if (!b->interactable) {
        m_out << "button '" << name << "' is disabled; ignored\n";
        ++m_notices;
        reported = true;
    }
    return b;
}

int Console::execute(const std::vector<std::string>& w, int lineNumber) {
    const std::string& cmd = w[0];
    if (cmd == "frames") {
        needArgs(w, 1, 2, "frames N [DT]");
        const long long n = parseCount(w[1], "N");
        const double dt = w.size() > 2 ? parsePositive(w[2], "DT") : 1.0 / 60.0;
        for (long long i = 0; i < n; ++i)
            m_manager.Frame(static_cast<float>(dt));
        return kOk;
    }
    if (cmd == "advance") {
        needArgs(w, 1, 2, "advance SECONDS [FPS]");
        double seconds = 0;
        {
            auto [p, ec] = std::from_chars(w[1].data(), w[1].data() + w[1].size(), seconds);
            if (ec != std::errc() || p != w[1].data() + w[1].size() || seconds < 0 || !std::isfinite(seconds))
                throw CommandError("SECONDS must be a number of at least 0, got '" + w[1] + "'");
        }
        const double fps = w.size() > 2 ? parsePositive(w[2], "FPS") : 60.0;
        // Whole frames covering the time; a hair of tolerance so that 1 s at 60 fps is 60.
        const long long n = static_cast<long long>(std::ceil(seconds * fps - 1e-9));
        for (long long i = 0; i < n; ++i)
            m_manager.Frame(static_cast<float>(1.0 / fps));
        return kOk;
    }
    if (cmd == "tap") {
        if (w.size() != 1 && w.size() != 3)
            throw CommandError("usage: tap [X Y]");
        Scene* scene = m_manager.currentScene();
        if (!scene)
            throw CommandError("no scene is loaded");
        if (w.size() == 3) {
            const platform::Vec2 p{parseFloatWord(w[1], "X"), parseFloatWord(w[2], "Y")};
            m_router.pointerDown(*scene, p);
            m_router.pointerUp(*scene, p);
            return kOk;
        }
        auto areas = shownTapAreas(*scene);
        if (areas.empty()) {
            m_out << "tap: the current view shows no scene to tap; ignored\n";
            ++m_notices;
            return kOk;
        }
        const auto r = areas.front()->rect();
        areas.front()->tap({(r.left + r.right) * 0.5f, (r.bottom + r.top) * 0.5f});
        return kOk;
    }
    if (cmd == "click" || cmd == "press" || cmd == "release") {
        needArgs(w, 1, 1, (cmd + " NAME").c_str());
        bool ignored = false;
        Button* b = findButton(w[1], ignored);
        if (ignored)
            return kOk;
        // A click is what a player's finger does: down, up, then the click itself.
        if (cmd == "click") {
            b->press();
            b->release();
            if (b->usable())
                b->click();
        } else if (cmd == "press") {
            b->press();
        } else {
            b->release();
        }
        return kOk;
    }
    if (cmd == "key") {
        needArgs(w, 1, 1, "key back");
        if (w[1] == "back")
            m_manager.input().backKeyDown = true;
        else if (w[1] == "menu")
            m_manager.input().menuKeyDown = true;
        else
            throw CommandError("unknown key '" + w[1] + "' (known: back, menu)");
        return kOk;
    }
    if (cmd == "get") {
        needArgs(w, 1, 1, "get PATH");
        m_out << formatConsoleValue(getValue(w[1])) << '\n';
        return kOk;
    }
    if (cmd == "set") {
        needArgs(w, 2, 2, "set PATH VALUE");
        setValue(w[1], w[2]);
        return kOk;
    }
    if (cmd == "call") {
        if (w.size() < 2)
            throw CommandError("usage: call OBJECT.METHOD [ARGS...]");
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
    if (cmd == "expect") {
        needArgs(w, 3, 3, "expect PATH OP VALUE");
        const std::string& op = w[2];
        if (op != "==" && op != "!=" && op != "<" && op != "<=" && op != ">" && op != ">=")
            throw CommandError("unknown comparison '" + op + "' (use == != < <= > >=)");
        const ConsoleValue actual = getValue(w[1]);
        bool ok = false;
        try {
            ok = compareValues(actual, op, w[3]);
        } catch (const ConsoleError& e) {
            throw CommandError(w[1] + ": " + e.what());
        }
        if (!ok) {
            m_err << "line " << lineNumber << ": expect failed: " << w[1] << " is "
                  << formatConsoleValue(actual) << ", expected " << op << " " << w[3] << '\n';
            return kExpectFailed;
        }
        return kOk;
    }
    if (cmd == "dump") {
        needArgs(w, 0, 1, "dump [OBJECT]");
        Scene* s = m_manager.currentScene();
        if (w.size() == 2) {
            if (s && s->console().hasObject(w[1]))
                m_out << s->console().dumpJson(w[1]) << '\n';
            else if (m_manager.console().hasObject(w[1]))
                m_out << m_manager.console().dumpJson(w[1]) << '\n';
            else
                throw CommandError("unknown object '" + w[1] + "'");
            return kOk;
        }
        // Both registries as one object: {"engine":{...},"BalanceController":{...}}.
        std::string engine = m_manager.console().dumpJson();
        std::string scene = s ? s->console().dumpJson() : "{}";
        std::string merged = engine.substr(0, engine.size() - 1);
        if (scene.size() > 2)
            merged += (merged.size() > 1 ? "," : "") + scene.substr(1, scene.size() - 2);
        m_out << merged << "}\n";
        return kOk;
    }
    if (cmd == "screenshot") {
        needArgs(w, 1, 1, "screenshot FILE");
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
    throw CommandError("unknown command '" + cmd + "'");
}

} // namespace hs::engine
