#include "engine/console.hpp"
#include "engine/widgets.hpp"

#include <array>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace hs::engine {
namespace {

// A tiny controller with one field of every kind the console handles.
class Sample : public Component {
public:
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
        c.readOnly("m_iFixed", &m_iFixed);
        c.operation("Add", [this](int a, int b) { return a + b + m_iLevel; });
        c.operation("Half", [](float f) { return f / 2; });
        c.operation("Greet", [](std::string_view who, bool loud) {
            return std::string(loud ? "HI " : "hi ") + std::string(who);
        });
        c.operation("Reset", [this] { m_iLevel = 0; });
    }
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

class ConsoleTest : public ::testing::Test {
protected:
    ConsoleTest() : manager(headless.services()), console(manager, out, err) {
        manager.registerScene(1, "game", [](Scene& s) {
            s.createObject("Sample").addComponent<Sample>();
            SceneObject& ui = s.uiRoot();
            for (const char* name : {"btnGo", "btnOff", "btnHidden"}) {
                SceneObject& o = s.createObject(name, &ui);
                auto& b = o.addComponent<Button>();
                b.onClick.push_back([&s] { s.console().set("Sample.m_iLevel", "42"); });
            }
            s.findObject("btnOff")->getComponent<Button>()->interactable = false;
            s.findObject("btnHidden")->setActive(false);
            s.createObject("lbl", &ui).addComponent<Label>();
        });
        manager.loadNow(1);
    }
    int run(const std::string& script) {
        out.str("");
        err.str("");
        std::istringstream in(script);
        return console.run(in);
    }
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
    EXPECT_EQ(out.str(),
              "3\n-5\n900000000000000000\n0.1\n2.5\ntrue\nhero\n[1,2,3]\n3\n6\n0.1\n0\nHI big bob\n");
}

TEST_F(ConsoleTest, SetParsesByTheFieldsType) {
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
        const char* script;
        int code;
        const char* message;
    } cases[] = {
        {"echo ok\nbogus 1\n", 2, "line 2: unknown command 'bogus'"},
        {"get Sample.m_nope\n", 2, "line 1: unknown field 'Sample.m_nope'"},
        {"set Sample.m_iLevel abc\n", 2, "'abc' is not a valid int32 value"},
        {"set Sample.m_iLevel 99999999999\n", 2, "is not a valid int32 value"},
        {"set Sample.m_bOn yes\n", 2, "'yes' is not a valid bool value"},
        {"set Sample.m_iFixed 1\n", 2, "read-only"},
        {"get Sample.m_iLevels[3]\n", 2, "index 3 is out of range for 'Sample.m_iLevels' (size 3)"},
        {"get Sample.m_iLevel[0]\n", 2, "is not an array"},
        {"call Sample.Add 1\n", 2, "Sample.Add takes 2 argument(s), got 1"},
        {"call Sample.Add 1 x\n", 2, "'x' is not a valid int32 value"},
        {"call Sample.Fly\n", 2, "unknown operation 'Sample.Fly'"},
        {"frames -1\n", 2, "N must be a whole number"},
        {"frames 2 0\n", 2, "DT must be a number above 0"},
        {"expect Sample.m_iLevel ~ 3\n", 2, "unknown comparison '~'"},
        {"expect Sample.m_bOn < true\n", 2, "only be compared with == or !="},
        {"click btnNone\n", 2, "no scene object named 'btnNone'"},
        {"click lbl\n", 2, "'lbl' is not a button"},
        {"key home\n", 2, "unknown key 'home'"},
        {"dump Nobody\n", 2, "unknown object 'Nobody'"},
        {"set Sample.m_sName \"open\n", 2, "unterminated quoted text"},
        {"expect Sample.m_iLevel == 3\nexpect Sample.m_iLevel > 3\necho not reached\n", 1,
         "line 2: expect failed: Sample.m_iLevel is 3, expected > 3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.script), c.code) << c.script;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << c.script << " -> " << err.str();
        EXPECT_EQ(out.str().find("not reached"), std::string::npos);
    }
}

TEST_F(ConsoleTest, ButtonsAreUsedAsAPlayerWouldSeeThem) {
    EXPECT_EQ(
        run("click btnOff\nclick btnHidden\nexpect Sample.m_iLevel == 3\nclick btnGo\nget Sample.m_iLevel\n"),
        0)
        << err.str();
    EXPECT_NE(out.str().find("button 'btnOff' is disabled; ignored"), std::string::npos);
    EXPECT_NE(out.str().find("button 'btnHidden' is hidden; ignored"), std::string::npos);
    EXPECT_NE(out.str().find("42\n"), std::string::npos);
}

TEST_F(ConsoleTest, FramesAdvanceTheGameClock) {
    EXPECT_EQ(run("frames 3\nget engine.frame\nadvance 1\nget engine.frame\nframes 2 0.5\nadvance 1 10\n"
                  "expect engine.frame == 75\nexpect engine.sceneTime > 3.04\necho done  \n"),
              0)
        << err.str();
    EXPECT_EQ(out.str(), "3\n63\ndone\n");
}

TEST_F(ConsoleTest, DumpAndScreenshot) {
    EXPECT_EQ(run("dump Sample\n"), 0) << err.str();
    EXPECT_EQ(out.str(), "{\"m_bOn\":true,\"m_dTotal\":2.5,\"m_fRate\":0.1,\"m_iFixed\":7,\"m_iLevel\":3,"
                         "\"m_iLevels\":[1,2,3],\"m_lTicks\":-5,\"m_sName\":\"hero\","
                         "\"m_ulMoney\":900000000000000000}\n");
    EXPECT_EQ(run("dump\n"), 0);
    EXPECT_EQ(out.str().rfind("{\"engine\":{", 0), 0u) << out.str();
    EXPECT_NE(out.str().find("\"Sample\":{"), std::string::npos);

    EXPECT_EQ(run("screenshot shot.png\n"), 0);
    EXPECT_NE(out.str().find("no screenshot provider"), std::string::npos);
    std::string asked;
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
    EXPECT_TRUE(manager.input().backKeyDown);
    EXPECT_EQ(run("frames 1\n"), 0);
    EXPECT_FALSE(manager.input().backKeyDown);
}

} // namespace
} // namespace hs::engine
