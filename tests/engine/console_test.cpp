/*
 * Feeds script text to a Console attached to a small scene and compares the exit code, the normal
 * output and the error text. The scene holds a component that registers fields and operations by
 * name, plus buttons whose handlers write one of those fields back through the console. A script
 * ends with 0 when it succeeds, 1 when an expectation fails and 2 when a command is wrong, and it
 * stops at the first failure. The streams are emptied between runs but the scene is not, so values
 * and frame counts carry over from one script to the next inside a test.
 */
#include "engine/console.hpp"
#include "engine/widgets.hpp"

#include <array>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace hs::engine {
namespace {

// A tiny controller with one field of every kind the console handles.
class Sample : public Component {
public:
    // Registration hands the console pointers to the members, so a script reads and writes the
    // live values and this component has to stay in place while the console can reach it.
    void OnCreate() override {
        auto c = scene().console().scope("Sample");
        c.field("m_iLevel", &m_iLevel);
        c.field("m_lTicks", &m_lTicks);
        c.field("m_ulMoney", &m_ulMoney);
        c.field("m_fRate", &m_fRate);
        c.field("m_dTotal", &m_dTotal);
        c.field("m_bOn", &m_bOn);
        c.field("m_sName", &m_sName);
        c.field("m_iLevels", &m_iLevels);
        // Such a field still answers get and appears in a dump; just set is refused.
        c.readOnly("m_iFixed", &m_iFixed);
        // The level is read when the operation is called, not when it is registered, so a script
        // that sets it first changes the sum.
        c.operation("Add", [this](int a, int b) { return a + b + m_iLevel; });
        c.operation("Half", [](float f) { return f / 2; });
        // The result is built as a string of its own, so it does not depend on the argument's text
        // staying alive after the call.
        c.operation("Greet", [](std::string_view who, bool loud) {
            return std::string(loud ? "HI " : "hi ") + std::string(who);
        });
        // An operation without a result prints nothing, not even an empty line.
        c.operation("Reset", [this] { m_iLevel = 0; });
    }
    // The tests spell out these starting values in their expected output, so changing one means
    // changing the scripts and dumps below.
    std::int32_t m_iLevel = 3;
    std::int64_t m_lTicks = -5;
    std::uint64_t m_ulMoney = 900'000'000'000'000'000ULL;
    float m_fRate = 0.1f;
    double m_dTotal = 2.5;
    bool m_bOn = true;
    std::string m_sName = "hero";
    std::array<std::int32_t, 3> m_iLevels{1, 2, 3};
    std::int32_t m_iFixed = 7;
};

// Gives a test its own scene and console, so nothing set in one test reaches another. The scene is
// built by the registered function, and loading it in the constructor means the fields are
// registered before the first script runs.
class ConsoleTest : public ::testing::Test {
protected:
    ConsoleTest() : manager(headless.services()), console(manager, out, err) {
        manager.registerScene(1, "game", [](Scene& s) {
            s.createObject("Sample").addComponent<Sample>();
            SceneObject& ui = s.uiRoot();
            for (const char* name : {"btnGo", "btnOff", "btnHidden"}) {
                SceneObject& o = s.createObject(name, &ui);
                auto& b = o.addComponent<Button>();
                // The handler goes through the console itself, so a click shows up as 42 in a
                // field that a script can read. It captures the scene by reference, which works
                // because the button belongs to that scene.
                b.onClick.push_back([&s] { s.console().set("Sample.m_iLevel", "42"); });
            }
            s.findObject("btnOff")->getComponent<Button>()->interactable = false;
            s.findObject("btnHidden")->setActive(false);
            // Two rows of a list: the first one in the tree is an unused, hidden view.
            for (const char* level : {"11", "12"}) {
                SceneObject& row = s.createObject("row", &ui);
                // The level is captured by value: it is a pointer to a string literal, which stays
                // valid after the loop variable has gone.
                row.createChild("btnBuy").addComponent<Button>().onClick.push_back(
                    [&s, level] { s.console().set("Sample.m_iLevel", level); });
                // The second character decides: "11" gives a hidden row, "12" a visible one. The
                // button inside the hidden row is itself left active, so a lookup has to take the
                // parent into account.
                row.setActive(level[1] == '2');
            }
            // Exists so that clicking an object without a button can be tested.
            s.createObject("lbl", &ui).addComponent<Label>();
        });
        manager.loadNow(1);
    }
    // Runs a whole script and returns its exit code. Both streams are emptied first, so a test has
    // to check or copy the output of one run before it starts the next.
    int run(const std::string& script) {
        out.str("");
        err.str("");
        std::istringstream in(script);
        return console.run(in);
    }
    // Members are constructed in the order they are declared: the manager needs the headless
    // services, and the console needs the manager and both streams, so it has to come last.
    HeadlessServices headless;
    SceneManager manager;
    std::ostringstream out, err;
    Console console;
};

TEST_F(ConsoleTest, GetAndCallPrintTheValueAlone) {
    EXPECT_EQ(run("get Sample.m_iLevel\n"
                  "get Sample.m_lTicks\n"
                  "get Sample.m_ulMoney\n"
                  "get Sample.m_fRate\n"
                  "get Sample.m_dTotal\n"
                  "get Sample.m_bOn\n"
                  "get Sample.m_sName\n"
                  "get Sample.m_iLevels\n"
                  "get Sample.m_iLevels[2]\n"
                  "call Sample.Add 1 2\n"
                  "call Sample.Half 0.2\n"
                  "call Sample.Reset\n"
                  "get Sample.m_iLevel\n"
                  "call Sample.Greet \"big bob\" true\n"),
              0)
        << err.str();
    // Add gives 1 + 2 + 3 = 6 because the level is still 3 at that point; Reset adds no line, and
    // the 0 after the second 0.1 is the level read afterwards. Floats print in short form, 0.1 and
    // not the longer digits of the stored value.
    EXPECT_EQ(out.str(),
              "3\n-5\n900000000000000000\n0.1\n2.5\ntrue\nhero\n[1,2,3]\n3\n6\n0.1\n0\nHI big bob\n");
}

TEST_F(ConsoleTest, SetParsesByTheFieldsType) {
    // The money is set to the largest 64-bit unsigned value, which neither a signed integer nor a
    // double can hold exactly. Comparing it with -1 must respect the sign: converted to unsigned,
    // -1 would be that same value and "greater" would be false. The 0.001 check likewise needs the
    // expected text read as a float, since the double nearest to 0.001 differs from the float.
    EXPECT_EQ(run("set Sample.m_ulMoney 18446744073709551615\n"
                  "set Sample.m_fRate 1e-3\n"
                  "set Sample.m_bOn false\n"
                  "set Sample.m_sName \"two words\"\n"
                  "set Sample.m_iLevels[1] -9   # a comment\n"
                  "\n"
                  "# only a comment\n"
                  "expect Sample.m_ulMoney == 18446744073709551615\n"
                  "expect Sample.m_ulMoney > -1\n"
                  "expect Sample.m_fRate == 0.001\n"
                  "expect Sample.m_bOn != true\n"
                  "expect Sample.m_sName == \"two words\"\n"
                  "expect Sample.m_iLevels == [1,-9,3]\n"
                  "expect Sample.m_iLevels[1] <= -9\n"),
              0)
        << err.str();
}

TEST_F(ConsoleTest, ErrorsNameTheLineAndWhatWasWrong) {
    struct Case {
        // An owning string, because some rows assemble very long scripts at run time.
        std::string script;
        int code;
        // Part of the expected error text. Rows that succeed leave it empty, and an empty text is
        // found in whatever was printed, so those rows rest on the exit code.
        const char* message;
    } cases[] = {
        {"echo ok\nbogus 1\n", 2, "line 2: unknown command 'bogus' (help lists the commands)"},
        {"Frames 1\n", 2, "line 1: unknown command 'Frames'"},
        {"get Sample.m_nope\n", 2, "line 1: unknown field 'Sample.m_nope'"},
        {"set Sample.m_iLevel abc\n", 2, "'abc' is not a valid int32 value"},
        {"set Sample.m_iLevel 3000000000\n", 2,
         "Sample.m_iLevel: '3000000000' is out of range for int32 (-2147483648 to 2147483647)"},
        {"set Sample.m_iLevel -99999999999\n", 2, "is out of range for int32"},
        {"set Sample.m_bOn yes\n", 2, "'yes' is not a valid bool value"},
        {"set Sample.m_iFixed 1\n", 2, "read-only"},
        {"get Sample.m_iLevels[3]\n", 2, "index 3 is out of range for 'Sample.m_iLevels' (size 3)"},
        {"get Sample.m_iLevel[0]\n", 2, "is not an array"},
        {"call Sample.Add 1\n", 2, "Sample.Add takes 2 argument(s), got 1"},
        {"call Sample.Add 1 x\n", 2, "'x' is not a valid int32 value"},
        {"call Sample.Fly\n", 2, "unknown operation 'Sample.Fly'"},
        {"frames -1\n", 2, "N must be a whole number"},
        {"frames 2 0\n", 2, "DT must be a number of seconds above 0 and at most 60, got '0'"},
        {"expect Sample.m_iLevel ~ 3\n", 2, "unknown comparison '~'"},
        {"expect Sample.m_bOn < true\n", 2, "only be compared with == or !="},
        {"click btnNone\n", 2, "no scene object named 'btnNone'"},
        {"click lbl\n", 2, "'lbl' is not a button"},
        {"key home\n", 2, "unknown key 'home'"},
        {"dump Nobody\n", 2, "unknown object 'Nobody'"},
        {"set Sample.m_sName \"open\n", 2, "unterminated quoted text"},
        {"expect Sample.m_iLevel == 3\nexpect Sample.m_iLevel > 3\necho not reached\n", 1,
         "line 2: expect failed: Sample.m_iLevel is 3, expected > 3"},
        // Numbers that parse in some reader but would break the game or the run.
        {"set Sample.m_iLevel +-5\n", 2, "'+-5' is not a valid int32 value"},
        {"set Sample.m_fRate nan\n", 2, "'nan' is not a valid float value"},
        {"set Sample.m_dTotal -inf\n", 2, "'-inf' is not a valid double value"},
        {"set Sample.m_fRate 1e39\n", 2, "'1e39' is not a valid float value"},
        {"call Sample.Half nan\n", 2, "'nan' is not a valid float value"},
        {"frames 1 1e30\n", 2, "DT must be a number of seconds above 0 and at most 60, got '1e30'"},
        {"frames 1 1e-300\n", 2, "DT must be a number of seconds above 0"}, // 0 as a float
        {"frames 1 nan\n", 2, "DT must be a number of seconds"},
        {"frames 1000001\n", 2, "frames 1000001 is more than 1000000 frames"},
        {"advance 1e9\n", 2, "advance 1e9 at 60 fps is more than 1000000 frames"},
        {"advance 1e300 1e300\n", 2, "FPS must be a number of frames a second of at least 1/60"},
        {"advance 1 0.01\n", 2, "FPS must be a number of frames a second"}, // 100 s frames
        {"advance nan\n", 2, "SECONDS must be a number of at least 0, got 'nan'"},
        {"advance 1 -60\n", 2, "FPS must be a number"},
        // The script text itself.
        {"get Sample.m_iLevel\nget " + std::string(70000, 'x') + "\n", 2,
         "line 2: the line is longer than 65536 characters"},
        {"bogus" + std::string(500, 'y') + "\n", 2, "unknown command 'bogusyyy"},
        {"get Sample.m_iLevel # a comment \"with quotes\n", 0, ""},
        {"expect Sample.m_sName != \"# not a comment\"\n", 0, ""},
    };
    for (const Case& c : cases) {
        // Keeps a failure report readable, as one of the scripts is over 70000 characters long.
        const std::string shortScript = c.script.substr(0, 80);
        // The rows share one scene, and the expect row relies on the level still being 3, so the
        // refused sets before it must leave the field alone.
        EXPECT_EQ(run(c.script), c.code) << shortScript << " -> " << err.str();
        EXPECT_NE(err.str().find(c.message), std::string::npos) << shortScript << " -> " << err.str();
        // The echo stands after a failing expectation; its text would appear if the script went
        // on.
        EXPECT_EQ(out.str().find("not reached"), std::string::npos);
        // Messages quote what was wrong, not a whole runaway line.
        EXPECT_LT(err.str().size(), 300u) << shortScript;
    }
}

// The count is checked before a command does anything: a click with a stray word must not
// click, a set with two values must not set.
TEST_F(ConsoleTest, EveryCommandChecksHowManyWordsFollowIt) {
    const struct {
        const char* line;
        const char* usage;
    } cases[] = {
        {"frames", "frames N [DT]"},
        {"frames 1 0.5 2", "frames N [DT]"},
        {"advance", "advance SECONDS [FPS]"},
        {"advance 1 60 2", "advance SECONDS [FPS]"},
        {"tap 1", "tap [X Y]"},
        {"tap 1 2 3", "tap [X Y]"},
        {"click", "click NAME"},
        {"click btnGo btnGo", "click NAME"},
        {"press", "press NAME"},
        {"release btnGo x", "release NAME"},
        {"key", "key NAME"},
        {"key back back", "key NAME"},
        {"get", "get PATH"},
        {"get Sample.m_iLevel x", "get PATH"},
        {"set Sample.m_iLevel", "set PATH VALUE"},
        {"set Sample.m_iLevel 5 6", "set PATH VALUE"},
        {"call", "call OBJECT.METHOD [ARGS...]"},
        {"expect Sample.m_iLevel ==", "expect PATH OP VALUE"},
        {"expect Sample.m_iLevel == 3 4", "expect PATH OP VALUE"},
        {"dump Sample Sample", "dump [OBJECT]"},
        {"screenshot", "screenshot FILE"},
        {"screenshot a.png b.png", "screenshot FILE"},
        {"help frames tap", "help [NAME]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(run(std::string(c.line) + "\n"), Console::kBadCommand);
        EXPECT_EQ(err.str(), "line 1: usage: " + std::string(c.usage) + "\n");
        EXPECT_EQ(out.str(), "");
        // A line that acted before its words were counted would show up here: "click btnGo btnGo"
        // would leave the level at 42, "set Sample.m_iLevel 5 6" at 5, and "frames 1 0.5 2" would
        // move the frame count to 1.
        EXPECT_EQ(run("expect engine.frame == 0\nexpect Sample.m_iLevel == 3\n"), Console::kOk) << err.str();
    }
}

TEST_F(ConsoleTest, HelpListsEveryCommandAndShowsOneByName) {
    ASSERT_EQ(run("help\n"), Console::kOk) << err.str();
    // A copy is needed because the runs inside the loop replace the contents of the stream.
    const std::string list = out.str();
    std::vector<std::string> names;
    std::istringstream lines(list);
    for (std::string line; std::getline(lines, line);) {
        const std::string name = line.substr(0, line.find(' '));
        names.push_back(name);
        // Each entry alone reads as it does in the list, usage and description.
        EXPECT_EQ(run("help " + name + "\n"), Console::kOk) << err.str();
        EXPECT_EQ(out.str(), line + "\n");
        // The first double space ends the usage part, so a usage text must keep to single spaces
        // between its words, as in "frames N [DT]".
        const auto gap = line.find("  ");
        ASSERT_NE(gap, std::string::npos) << line;
        // Trailing padding alone does not count as a description.
        EXPECT_NE(line.find_first_not_of(' ', gap), std::string::npos) << line;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"frames", "advance", "wait", "tap", "click", "press",
                                               "release", "key", "get", "set", "call", "expect", "dump",
                                               "screenshot", "echo", "sync", "help"}));
    EXPECT_NE(list.find("\ncall OBJECT.METHOD [ARGS...]  "), std::string::npos) << list;

    EXPECT_EQ(run("help nosuch\n"), Console::kBadCommand);
    EXPECT_EQ(err.str(), "line 1: help: unknown command 'nosuch' (help alone lists them all)\n");
    EXPECT_EQ(out.str(), "");
}

// A quoted command word is split like any other line; echo then prints its words.
TEST_F(ConsoleTest, QuotedEchoPrintsItsWords) {
    // With the command word quoted, the quotes around the last argument disappear and the three
    // spaces shrink to one. A plain echo keeps its text as written, as the next test shows.
    EXPECT_EQ(run("\"echo\" two   \"quoted words\"\n"), Console::kOk) << err.str();
    EXPECT_EQ(out.str(), "two quoted words\n");
}

// Scripts as editors write them: a byte order mark, CR LF line ends, blank lines, and
// echo lines of prose with stray quotes.
TEST_F(ConsoleTest, ReadsScriptsAsEditorsWriteThem) {
    // The mark is the three bytes EF BB BF. A hex escape in C++ takes in as many hex digits as
    // follow, so it ends here only because "g" is not one; a command starting with a letter from a
    // to f would need a split literal. The last line has no line end and must still run.
    EXPECT_EQ(run("\xEF\xBB\xBFget Sample.m_iLevel\r\n\r\n   \r\nget Sample.m_iLevels[1]\r\n"
                  "echo it's 5\" tall # a comment\r\n"
                  "echo \"quoted # kept\" # dropped\n"
                  "get Sample.m_sName"),
              0)
        << err.str();
    EXPECT_EQ(out.str(), "3\n2\nit's 5\" tall\n\"quoted # kept\"\nhero\n");
    // A mark later than the very start is not one an editor writes.
    EXPECT_EQ(run("echo a\n\xEF\xBB\xBFget Sample.m_iLevel\n"), 2);
    // On the second line the mark becomes part of the command word, which then matches no command.
    EXPECT_NE(err.str().find("line 2: unknown command"), std::string::npos) << err.str();
}

TEST_F(ConsoleTest, DumpKeepsJsonValidForAnyText) {
    // The script's own escapes are resolved first, so the field holds a"b\c followed by the raw
    // bytes. Four replacement characters come out: one for the byte FF and one for each of the
    // three bytes ED A0 80.
    EXPECT_EQ(run("set Sample.m_sName \"a\\\"b\\\\c\x01\xC3\xA9\xFF\xED\xA0\x80\"\ndump Sample\n"), 0)
        << err.str();
    // Quote, backslash and control escaped; good UTF-8 kept; a stray byte and an encoded
    // surrogate each become U+FFFD.
    EXPECT_NE(out.str().find("\"m_sName\":\"a\\\"b\\\\c\\u0001\xC3\xA9\\ufffd\\ufffd\\ufffd\\ufffd\""),
              std::string::npos)
        << out.str();
}

TEST_F(ConsoleTest, ButtonsAreUsedAsAPlayerWouldSeeThem) {
    // Clicking a disabled or hidden button is reported but is no error, so the script carries on;
    // the level stays 3 until btnGo sets it to 42.
    EXPECT_EQ(
        run("click btnOff\nclick btnHidden\nexpect Sample.m_iLevel == 3\nclick btnGo\nget Sample.m_iLevel\n"),
        0)
        << err.str();
    EXPECT_NE(out.str().find("button 'btnOff' is disabled; ignored"), std::string::npos);
    EXPECT_NE(out.str().find("button 'btnHidden' is hidden; ignored"), std::string::npos);
    EXPECT_NE(out.str().find("42\n"), std::string::npos);

    // Of several buttons with one name, the one the player sees is clicked.
    EXPECT_EQ(run("click btnBuy\nget Sample.m_iLevel\n"), 0) << err.str();
    // The exact match also shows that the hidden row's button caused no "ignored" message.
    EXPECT_EQ(out.str(), "12\n");
}

TEST_F(ConsoleTest, FramesAdvanceTheGameClock) {
    // The frame count runs 3, then 63 after one second at 60 a second, 65 after the two long
    // frames and 75 after ten more. The last three commands add 3 s of scene time, so the first
    // three frames must bring more than 0.04 s; at 1/60 s each they bring 0.05 s, which leaves
    // room for rounding.
    EXPECT_EQ(run("frames 3\nget engine.frame\nadvance 1\nget engine.frame\nframes 2 0.5\nadvance 1 10\n"
                  "expect engine.frame == 75\nexpect engine.sceneTime > 3.04\necho done  \n"),
              0)
        << err.str();
    // The spaces after "done" in the script are dropped.
    EXPECT_EQ(out.str(), "3\n63\ndone\n");
}

TEST_F(ConsoleTest, DumpAndScreenshot) {
    EXPECT_EQ(run("dump Sample\n"), 0) << err.str();
    // The fields come out sorted by name, not in the order they were registered, where m_iLevel
    // was first.
    EXPECT_EQ(out.str(), "{\"m_bOn\":true,\"m_dTotal\":2.5,\"m_fRate\":0.1,\"m_iFixed\":7,\"m_iLevel\":3,"
                         "\"m_iLevels\":[1,2,3],\"m_lTicks\":-5,\"m_sName\":\"hero\","
                         "\"m_ulMoney\":900000000000000000}\n");
    EXPECT_EQ(run("dump\n"), 0);
    // Searching backwards from position 0 can match just at the start, so this tests the beginning
    // of the text.
    EXPECT_EQ(out.str().rfind("{\"engine\":{", 0), 0u) << out.str();
    EXPECT_NE(out.str().find("\"Sample\":{"), std::string::npos);

    // Without a provider the command prints a notice and succeeds, so a script that takes
    // screenshots can still run to its end.
    EXPECT_EQ(run("screenshot shot.png\n"), 0);
    EXPECT_NE(out.str().find("no screenshot provider"), std::string::npos);
    std::string asked;
    // Returning false makes the command fail, and the text put into error ends up in the message
    // after the file name.
    console.setScreenshotProvider([&](SceneManager&, const std::string& file, std::string& error) {
        asked = file;
        error = "disk full";
        return false;
    });
    EXPECT_EQ(run("screenshot a.png\n"), 2);
    EXPECT_EQ(asked, "a.png");
    EXPECT_NE(err.str().find("line 1: screenshot a.png: disk full"), std::string::npos);
}

TEST_F(ConsoleTest, BackKeyIsSeenByTheNextFrameOnly) {
    EXPECT_EQ(run("key back\n"), 0);
    // The key command runs no frame itself, so the key is still down when the script ends; the
    // frame in the next script uses it up.
    EXPECT_TRUE(manager.input().backKeyDown);
    EXPECT_EQ(run("frames 1\n"), 0);
    EXPECT_FALSE(manager.input().backKeyDown);
}

} // namespace
} // namespace hs::engine
