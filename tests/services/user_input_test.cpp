/*
 * Checks how touches become the per-finger flags and positions that the game reads from static
 * state. Most fixture tests pass touches straight to HandleFrame; one runs whole scene frames, one
 * calls onTouch directly, and the console test drives a managed scene by text commands. A finger
 * shows one kind of event at a time, and that kind stays until a newer one replaces it. Because
 * the snapshot is static it outlives a scene, so it is reset around the tests.
 */
#include "engine/console.hpp"
#include "engine/scene.hpp"
#include "engine/scene_manager.hpp"
#include "engine/widgets.hpp"
#include "faces/user_input_state.hpp"
#include "services/user_input.hpp"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace hs {
namespace {

using engine::TouchPhase;
using S = UserInputState;

// Begin, end, move, stationary of one finger, as "BEMS" letters of the flags that are set.
std::string flags(int finger) {
    // Callers pass finger 0 or 1, the two that the snapshot follows; the index is not checked
    // here.
    const auto i = static_cast<std::size_t>(finger);
    std::string out;
    out += S::s_bTouchBegin[i] ? 'B' : '-';
    out += S::s_bTouchEnd[i] ? 'E' : '-';
    out += S::s_bTouchMove[i] ? 'M' : '-';
    out += S::s_bTouchStationary[i] ? 'S' : '-';
    return out;
}

// Gives a test a scene with one input component, already set up, and a clean snapshot before and
// after it.
class UserInputTest : public ::testing::Test {
protected:
    UserInputTest() : scene(services.services(), 1, "input-test") {
        // The flags are static, so a finger left down by an earlier test would otherwise show up
        // in this one.
        UserInput::ResetSnapshot();
        input = &AddUserInput(scene);
        scene.runSetUp();
    }
    ~UserInputTest() override { UserInput::ResetSnapshot(); }

    void frame(std::vector<engine::Touch> touches) { input->HandleFrame(touches); }

    // Must stay declared before the scene: members are built in this order, and the scene's
    // constructor already uses the services.
    engine::HeadlessServices services;
    engine::Scene scene;
    UserInput* input = nullptr;
};

TEST_F(UserInputTest, EachFingerKeepsTheKindOfItsLatestEvent) {
    struct Step {
        std::vector<engine::Touch> touches;
        const char* finger0;
        const char* finger1;
    };
    // A finger that is down but missing from a frame's list turns stationary, as finger 0 does
    // while finger 1 moves. A lifted one keeps its end flag through later frames.
    const std::vector<Step> steps = {
        {{{0, TouchPhase::Began, {100, 200}}}, "B---", "----"},
        // Held still: a phone reports the rest, here the touch layer does.
        {{}, "---S", "----"},
        {{{0, TouchPhase::Moved, {130, 160}}, {1, TouchPhase::Began, {500, 500}}}, "--M-", "B---"},
        {{{1, TouchPhase::Moved, {520, 540}}}, "---S", "--M-"},
        {{{1, TouchPhase::Ended, {520, 540}}}, "---S", "-E--"},
        {{}, "---S", "-E--"},
        {{{0, TouchPhase::Ended, {130, 160}}}, "-E--", "-E--"},
        {{}, "-E--", "-E--"},
    };
    int n = 0;
    for (const Step& step : steps) {
        frame(step.touches);
        SCOPED_TRACE("frame " + std::to_string(n++));
        EXPECT_EQ(flags(0), step.finger0);
        EXPECT_EQ(flags(1), step.finger1);
    }
    // Finger 1 came down at (500, 500) and moved to (520, 540), so its offset is (20, 40).
    // Position and offset are still readable after the lift.
    EXPECT_EQ(S::s_fTouchPos_x[1], 520.0f);
    EXPECT_EQ(S::s_fTouchMove_x[1], 20.0f) << "offset from where finger 1 came down";
    EXPECT_EQ(S::s_fTouchMove_y[1], 40.0f);
}

TEST_F(UserInputTest, AQuickPressAndReleaseAreBothSeenOneFrameEach) {
    // Both events arrive in one frame, but a finger shows one kind at a time, so the lift is held
    // over and appears on the next, empty frame.
    frame({{0, TouchPhase::Began, {10, 20}}, {0, TouchPhase::Ended, {10, 20}}});
    EXPECT_EQ(flags(0), "B---");
    EXPECT_EQ(S::s_fTouchPos_y[0], 20.0f);
    frame({});
    EXPECT_EQ(flags(0), "-E--");
    frame({});
    EXPECT_EQ(flags(0), "-E--") << "a lifted finger does not rest";
}

// Through the scene's frames, where the touch layer sleeps between touches: a held-over lift
// and a resting finger are still reported on frames without input, and a later touch after a
// long quiet stretch is seen on its own frame.
TEST_F(UserInputTest, FramesWithoutInputStillCarryHeldOverAndRestingFingers) {
    struct Step {
        std::vector<engine::Touch> touches;
        const char* finger0;
    };
    const std::vector<Step> steps = {
        {{{0, TouchPhase::Began, {10, 20}}, {0, TouchPhase::Ended, {10, 20}}}, "B---"},
        {{}, "-E--"},
        {{}, "-E--"},
        {{}, "-E--"},
        {{{0, TouchPhase::Began, {100, 200}}}, "B---"},
        {{}, "---S"},
        {{}, "---S"},
        {{{0, TouchPhase::Ended, {100, 200}}}, "-E--"},
        {{}, "-E--"},
        {{{0, TouchPhase::Began, {5, 5}}}, "B---"},
    };
    int n = 0;
    for (const Step& step : steps) {
        // Touches go in before the frame that should see them and are cleared after it, so the
        // empty steps really run without input.
        scene.input().touches = step.touches;
        scene.Frame(1.0f / 60.0f);
        scene.input().clearFrame();
        SCOPED_TRACE("frame " + std::to_string(n++));
        EXPECT_EQ(flags(0), step.finger0);
    }
}

TEST_F(UserInputTest, FingersPastTheSnapshotReachOnlyTheirOwnListeners) {
    std::vector<std::string> heard;
    // The listener sits in finger 2's own slot and writes the event's number and the finger, so a
    // press is heard as "0/2". Fingers 5 and -1 in the same frame must reach neither this listener
    // nor the snapshot.
    const int id = input->begin[2].add([&](TOUCH_EVENT e, int f, float, float, float, float) {
        heard.push_back(std::to_string(e) + "/" + std::to_string(f));
    });
    frame({{2, TouchPhase::Began, {1, 1}}, {5, TouchPhase::Began, {1, 1}}, {-1, TouchPhase::Began, {1, 1}}});
    EXPECT_EQ(heard, std::vector<std::string>{"0/2"});
    EXPECT_EQ(flags(0), "----");
    EXPECT_EQ(flags(1), "----");
    EXPECT_TRUE(input->begin[2].remove(id));
    // An id can be removed once; a second try reports false.
    EXPECT_FALSE(input->begin[2].remove(id));
    frame({{2, TouchPhase::Ended, {1, 1}}, {2, TouchPhase::Began, {1, 1}}});
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(UserInputTest, AnUnknownTypeOrFingerChangesNothing) {
    // The one valid call comes first and leaves known values. The refused ones carry 50 and 60, so
    // a stray write would show against the 5 and 2 checked below.
    UserInput::onTouch(TOUCH_MOVE, 1, 5, 6, 1, 2);
    UserInput::onTouch(static_cast<TOUCH_EVENT>(4), 1, 50, 60, 0, 0);
    UserInput::onTouch(static_cast<TOUCH_EVENT>(-1), 1, 50, 60, 0, 0);
    UserInput::onTouch(TOUCH_BEGIN, 2, 50, 60, 0, 0);
    EXPECT_EQ(flags(1), "--M-");
    EXPECT_EQ(S::s_fTouchPos_x[1], 5.0f);
    EXPECT_EQ(S::s_fTouchMove_y[1], 2.0f);
    EXPECT_EQ(flags(0), "----");
}

TEST_F(UserInputTest, ATouchRestingOnAWidgetLeavesTheSnapshotAlone) {
    // A button over the middle of the screen (UI origin at the centre).
    engine::SceneObject& o = scene.createObject("btnOver", &scene.uiRoot());
    o.addComponent<engine::Button>().size = {400, 400};
    const engine::Vec2 middle{540, 960};
    frame({{0, TouchPhase::Began, middle}});
    EXPECT_EQ(flags(0), "B---") << "the press itself always counts";
    frame({});
    // The new finger lands at (10, 10), well outside the button, yet it is not recorded: while
    // finger 0 rests on a widget the whole snapshot holds still, and finger 0 keeps its begin flag
    // instead of turning stationary.
    frame({{1, TouchPhase::Began, {10, 10}}});
    EXPECT_EQ(flags(0), "B---");
    EXPECT_EQ(flags(1), "----");
    // The lift gets through even over the widget, so the finger does not stay pressed.
    frame({{0, TouchPhase::Ended, middle}});
    EXPECT_EQ(flags(0), "-E--");
}

TEST(UserInputConsole, AClickOrATapIsAPressAndALiftOfTheFirstFinger) {
    // This test has no fixture, so it resets the static snapshot itself, here and at the end.
    UserInput::ResetSnapshot();
    engine::HeadlessServices services;
    engine::SceneManager manager(services.services());
    int clicks = 0;
    manager.registerScene(1, "game", [&clicks](engine::Scene& s) {
        AddUserInput(s);
        engine::SceneObject& o = s.createObject("btnGo", &s.uiRoot());
        auto& b = o.addComponent<engine::Button>();
        b.size = {200, 100};
        b.onClick.push_back([&clicks] { ++clicks; });
    });
    manager.loadNow(1);
    std::ostringstream out, err;
    engine::Console console(manager, out, err);
    // A command only queues the press, so the flags change on the following frames: press on the
    // first, lift on the second. After the tap command the old lift is therefore still showing.
    const std::string steps[][2] = {
        {"click btnGo", "----"}, {"frames 1", "B---"}, {"frames 1", "-E--"},
        {"tap 300 300", "-E--"}, {"frames 1", "B---"}, {"frames 1", "-E--"},
    };
    int line = 1;
    for (const auto& [command, want] : steps) {
        std::istringstream in(command + "\n");
        ASSERT_EQ(console.run(in), 0) << err.str();
        EXPECT_EQ(flags(0), want) << "after line " << line++ << ": " << command;
    }
    // The button is 200 by 100 around the centre, so it reaches 100 to the side and 50 up or down.
    // The tap at (300, 300) misses it, and just the click command counts.
    EXPECT_EQ(clicks, 1) << "the button still clicks as before";
    EXPECT_EQ(S::s_fTouchPos_x[0], 540.0f + 300.0f) << "the tap's UI point in screen pixels";
    UserInput::ResetSnapshot();
}

} // namespace
} // namespace hs
