#include "engine/animator.hpp"
#include "engine/scene.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace hs::engine {
namespace {

std::shared_ptr<AnimatorGraph> heroGraph() {
    auto g = std::make_shared<AnimatorGraph>();
    g->kind = "hero";
    g->parameters = {{"IsMoving", AnimatorParameterType::Bool, 1},
                     {"IsWaiting", AnimatorParameterType::Bool, 0},
                     {"m_iRest", AnimatorParameterType::Int, 0}};
    g->states = {
        {"move_run",
         0.5f,
         true,
         1.0f,
         {{0.25f, "WalkAnimationEvent", 0.0f}, {0.75f, "WalkAnimationEvent", 0.0f}}},
        {"idle", 1.0f, true, 1.0f, {}},
        {"attack", 1.0f, true, 1.0f, {{0.5f, "AnimationEvent", 1.0f}}},
        {"swing", 1.0f, false, 1.0f, {{1.0f, "AnimationEvent", 1.0f}}},
        {"recover", 1.0f, false, 1.0f, {{0.1f, "AnimationEvent", 0.5f}}},
        {"rest01", 2.0f, false, 2.0f, {{0.0f, "AnimationEvent", 7.0f}}},
    };
    g->defaultState = "move_run";
    g->transitions = {
        {"", "move_run", {{"IsMoving", ConditionMode::If, 0}}, std::nullopt},
        {"move_run",
         "idle",
         {{"IsMoving", ConditionMode::IfNot, 0}, {"IsWaiting", ConditionMode::If, 0}},
         std::nullopt},
        {"move_run",
         "attack",
         {{"IsMoving", ConditionMode::IfNot, 0}, {"IsWaiting", ConditionMode::IfNot, 0}},
         std::nullopt},
        {"idle", "rest01", {{"m_iRest", ConditionMode::Equals, 1}}, std::nullopt},
        {"swing", "recover", {}, 1.0f},
        {"rest01", "idle", {}, 1.0f},
    };
    return g;
}

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        anim = &scene.createObject("hero").addComponent<Animator>(heroGraph());
        anim->onEvent("AnimationEvent", [this](float f) {
            events.push_back(anim->currentStateName() + "@" + std::to_string(f));
        });
        anim->onEvent("WalkAnimationEvent", [this](float) { ++steps; });
    }
    HeadlessServices headless;
    Scene scene{headless.services()};
    Animator* anim = nullptr;
    std::vector<std::string> events;
    int steps = 0;
};

TEST_F(AnimatorTest, ParametersDriveTransitions) {
    EXPECT_EQ(anim->currentStateName(), "move_run");
    EXPECT_TRUE(anim->getBool("IsMoving"));
    anim->advance(0.25f);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.5f);

    anim->setBool("IsMoving", false);
    anim->setBool("IsWaiting", true);
    anim->advance(0.1f); // switches at the start of the update, then runs the new state
    EXPECT_TRUE(anim->isInState("idle"));
    EXPECT_NEAR(anim->normalizedTime(), 0.1f, 1e-6);

    anim->setInteger("m_iRest", 1);
    anim->advance(0.0f);
    EXPECT_TRUE(anim->isInState("rest01"));
    anim->setBool("IsMoving", true); // "any state" wins back
    anim->advance(0.0f);
    EXPECT_TRUE(anim->isInState("move_run"));

    // Unknown names change nothing and read as false / 0.
    anim->setBool("NoSuch", true);
    EXPECT_FALSE(anim->getBool("NoSuch"));
    EXPECT_EQ(anim->getInteger("IsMoving"), 0); // wrong type
}

// Transitions on parameters are looked at again only once a parameter or the state has
// changed: every way of changing either must be seen, a clip event's handler included.
TEST_F(AnimatorTest, ParameterTransitionsSeeEveryChangeOfWhatTheyRead) {
    for (int i = 0; i < 3; ++i)
        anim->advance(0.01f);
    EXPECT_TRUE(anim->isInState("move_run"));
    anim->onEvent("WalkAnimationEvent", [this](float) {
        anim->setBool("IsMoving", false);
        anim->setBool(anim->parameterId("IsWaiting"), true);
    });
    anim->advance(0.2f); // the step event at a quarter of the clip
    EXPECT_TRUE(anim->isInState("move_run"));
    anim->advance(0.0f);
    EXPECT_TRUE(anim->isInState("idle"));
    anim->advance(0.1f);
    anim->setInteger(anim->parameterId("m_iRest"), 1);
    anim->advance(0.0f);
    EXPECT_TRUE(anim->isInState("rest01"));
    anim->Play("idle"); // the rest is still asked for
    anim->advance(0.0f);
    EXPECT_TRUE(anim->isInState("rest01"));
    anim->rebind();
    anim->advance(0.0f);
    EXPECT_TRUE(anim->isInState("move_run"));
}

// Controllers look names up once and use the ids per frame: an id reaches the same
// parameter or state as its name, and an id the graph does not have changes nothing.
TEST_F(AnimatorTest, IdsReachWhatTheirNamesReach) {
    const int moving = anim->parameterId("IsMoving");
    const int waiting = anim->parameterId("IsWaiting");
    const int rest = anim->parameterId("m_iRest");
    const int idle = anim->stateId("idle");
    EXPECT_EQ(anim->parameterId("NoSuch"), -1);
    EXPECT_EQ(anim->stateId("NoSuch"), -1);
    EXPECT_EQ(anim->currentStateId(), anim->stateId("move_run"));

    anim->setBool(moving, false);
    anim->setBool(waiting, true);
    EXPECT_FALSE(anim->getBool("IsMoving"));
    anim->advance(0.0f);
    EXPECT_TRUE(anim->isInState(idle));
    anim->setInteger(rest, 1);
    EXPECT_EQ(anim->getInteger("m_iRest"), 1);
    anim->advance(0.0f);
    EXPECT_TRUE(anim->isInState("rest01"));

    for (int bad : {-1, 3, 99}) {
        anim->setBool(bad, true);
        anim->setInteger(bad, 5);
        EXPECT_FALSE(anim->getBool(bad)) << bad;
        EXPECT_EQ(anim->getInteger(bad), 0) << bad;
    }
    for (int bad : {-1, 6, 99}) {
        anim->Play(bad);
        EXPECT_TRUE(anim->isInState("rest01")) << bad;
    }
    anim->setBool(rest, true); // an int parameter: the wrong kind
    EXPECT_EQ(anim->getInteger(rest), 1);
    EXPECT_FALSE(anim->getBool(rest));

    anim->Play(idle, -1, 0.5f);
    EXPECT_TRUE(anim->isInState("idle"));
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.5f);
}

// A handler may register another handler while it runs; both go on working.
TEST_F(AnimatorTest, AHandlerMayRegisterHandlersWhileItRuns) {
    int late = 0;
    anim->onEvent("AnimationEvent", [this, &late](float) {
        for (int i = 0; i < 20; ++i)
            anim->onEvent("Extra" + std::to_string(i), [](float) {});
        anim->onEvent("WalkAnimationEvent", [&late](float) { ++late; });
        events.push_back("handled");
    });
    anim->setBool("IsMoving", false); // stays in the attack
    anim->Play("attack");
    anim->advance(1.0f); // attack's event at 0.5
    anim->setBool("IsMoving", true);
    anim->Play("move_run");
    anim->advance(0.25f); // a walk event at 0.25 of a 0.5 s clip
    EXPECT_EQ(events, std::vector<std::string>{"handled"});
    EXPECT_EQ(late, 1);
    EXPECT_EQ(steps, 0);
}

TEST_F(AnimatorTest, LoopedClipFiresItsEventEveryLoopWhateverTheFrameLength) {
    anim->Play("attack");
    // Parameters say "move_run"; keep them from pulling the hero out of the attack.
    anim->setBool("IsMoving", false);
    for (int i = 0; i < 26; ++i)
        anim->advance(0.1f); // 2.6 s
    EXPECT_EQ(events.size(), 3u);
    EXPECT_NEAR(anim->normalizedTime(), 2.6f, 1e-4); // counts on past 1

    events.clear();
    anim->Play("attack");
    anim->advance(2.6f); // one long frame: every loop still fires
    EXPECT_EQ(events, (std::vector<std::string>(3, "attack@1.000000")));
}

// A loop's events fire in the very update that reaches them, also when an update ends exactly
// on one, from an entry at an event's own time, and after a restart at an earlier time.
TEST_F(AnimatorTest, LoopEventsFireInTheUpdateThatReachesThem) {
    // move_run: a 0.5 s clip with steps at 0.25 and 0.75; 1/32 s moves it by exactly 1/16.
    const double step = 1.0 / 16.0;
    auto expected = [](double from, double to, bool fresh) {
        int n = 0;
        for (double k = std::floor(from) - 1.0; k <= to; ++k)
            for (const double t : {0.25, 0.75})
                if ((k + t > from || (fresh && k + t == from)) && k + t <= to)
                    ++n;
        return n;
    };
    for (const double start : {0.0, 0.75, 5.25, 0.3125}) {
        anim->Play("move_run", -1, static_cast<float>(start));
        double at = start;
        for (int i = 0; i < 40; ++i) {
            const int before = steps;
            anim->advance(1.0f / 32.0f);
            EXPECT_EQ(steps - before, expected(at, at + step, i == 0))
                << "from " << start << ", update " << i;
            at += step;
        }
    }
}

// What a looping state has worked out about its events must not outlive it: a loop entered
// after another looping state (or after itself, later on) fires every step on time.
TEST_F(AnimatorTest, LoopEventsFireOnTimeAfterAnotherLoop) {
    struct Case {
        const char* before;
        float beforeSeconds;
        float entry; // move_run's normalized time at entry
    };
    const Case cases[] = {{"attack", 0.4f, 0.4375f},
                          {"attack", 2.3f, 1.4375f},
                          {"move_run", 0.3f, 3.5f},
                          {"idle", 0.7f, 0.9375f}};
    for (const Case& c : cases) {
        // Parameters that hold each state where it is.
        anim->setBool("IsMoving", std::string(c.before) == "move_run");
        anim->Play(c.before);
        anim->advance(c.beforeSeconds);
        ASSERT_TRUE(anim->isInState(c.before));
        anim->setBool("IsMoving", true);
        anim->Play("move_run", -1, c.entry);
        steps = 0;
        for (int i = 0; i < 64; ++i) // 2 s: four loops at 1/16 a step
            anim->advance(1.0f / 32.0f);
        // Steps at 0.25 and 0.75 of each loop in (entry, entry + 4]; none is at the entry.
        EXPECT_EQ(steps, 8) << c.before << " then move_run from " << c.entry;
    }
}

TEST_F(AnimatorTest, StateEnteredMidFrameGetsTheRestOfTheFrame) {
    anim->setBool("IsMoving", false);
    anim->Play("swing", 0, 0.9f);
    anim->advance(0.3f);
    // The swing ends at 1.0 (its event fires), the recovery runs the remaining 0.2 and
    // passes its own event at 0.1 in the same frame.
    EXPECT_TRUE(anim->isInState("recover"));
    EXPECT_NEAR(anim->normalizedTime(), 0.2f, 1e-5);
    EXPECT_EQ(events, (std::vector<std::string>{"swing@1.000000", "recover@0.500000"}));
}

TEST_F(AnimatorTest, SpeedScalesTimeAndPlayRestartsFromTheBeginning) {
    EXPECT_EQ(steps, 0);
    anim->setSpeed(3.0f);
    anim->advance(0.1f); // 0.3 s of a 0.5 s clip
    EXPECT_NEAR(anim->normalizedTime(), 0.6f, 1e-5);
    EXPECT_EQ(steps, 1);
    anim->setSpeed(1.0f);
    anim->advance(0.1f);
    EXPECT_NEAR(anim->normalizedTime(), 0.8f, 1e-5);
    EXPECT_EQ(steps, 2);

    // rest01 plays at twice its speed: 2 s clip in 1 s. Its event sits at the very start
    // and fires once on entry.
    anim->setBool("IsMoving", false);
    anim->Play("rest01");
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.0f);
    anim->advance(0.5f);
    EXPECT_NEAR(anim->normalizedTime(), 0.5f, 1e-5);
    EXPECT_EQ(events, (std::vector<std::string>{"rest01@7.000000"}));
    anim->advance(0.5f);
    EXPECT_TRUE(anim->isInState("idle")); // exit time 1.0 reached
    anim->Play("nonexistent");            // ignored
    EXPECT_TRUE(anim->isInState("idle"));
}

// Frames the host may hand in: a whole long pause in one, nothing, or garbage.
TEST_F(AnimatorTest, OddFrameTimesNeitherHangNorBreakTheClip) {
    anim->setBool("IsMoving", false);
    anim->Play("attack");
    anim->advance(1e9f); // a billion loops: the latest ones fire, the call returns
    EXPECT_EQ(events.size(), 1000u);
    EXPECT_NEAR(anim->normalizedTime(), 1e9f, 100.0f);

    anim->Play("attack", -1, 0.25f);
    events.clear();
    for (float dt : {std::nanf(""), -1.0f, std::numeric_limits<float>::infinity()})
        anim->advance(dt);
    anim->setSpeed(-2.0f);
    anim->advance(0.1f);
    anim->setSpeed(std::nanf(""));
    anim->advance(0.1f);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.25f); // held where it was
    anim->setSpeed(1.0f);
    anim->advance(0.3f);
    EXPECT_NEAR(anim->normalizedTime(), 0.55f, 1e-6);
    EXPECT_EQ(events, (std::vector<std::string>{"attack@1.000000"}));
}

// An idle loop left running for days still moves on by a frame's worth each frame (a float
// time would stop there and freeze the model).
TEST_F(AnimatorTest, LongRunningLoopKeepsMoving) {
    anim->setBool("IsMoving", false);
    anim->setBool("IsWaiting", true);
    anim->Play("idle", -1, 300000.0f); // 1 s clip: about three and a half days in
    for (int i = 0; i < 120; ++i)
        anim->advance(1.0f / 120.0f);
    EXPECT_NEAR(anim->normalizedTime(), 300001.0f, 0.05f);
}

// Exit times in a looping state: 0.5 is the middle of whichever loop comes next, 2.5 waits
// for the middle of the third loop.
TEST(AnimatorExitTimeTest, LoopingStatesLeaveAtTheirExitTime) {
    struct Case {
        float exitTime;
        float enterAt;
        float stillThere; // seconds of a 1 s clip after which it is still looping
        float gone;       // and after which it has left
    } cases[] = {
        {0.5f, 0.0f, 0.45f, 0.55f},
        {0.5f, 0.7f, 0.75f, 0.85f}, // past this loop's middle: the next loop's
        {0.0f, 0.2f, 0.75f, 0.85f}, // the start of the next loop
        {2.5f, 0.0f, 2.45f, 2.55f}, // the middle of the third loop
    };
    for (const Case& c : cases) {
        auto g = std::make_shared<AnimatorGraph>();
        g->kind = "loop";
        g->states = {{"spin", 1.0f, true, 1.0f, {}}, {"done", 1.0f, false, 1.0f, {}}};
        g->transitions = {{"spin", "done", {}, c.exitTime}};
        HeadlessServices headless;
        Scene scene(headless.services());
        auto& a = scene.createObject("m").addComponent<Animator>(g);
        a.Play("spin", -1, c.enterAt);
        a.advance(c.stillThere);
        EXPECT_TRUE(a.isInState("spin")) << c.exitTime << " from " << c.enterAt;
        a.advance(c.gone - c.stillThere);
        EXPECT_TRUE(a.isInState("done")) << c.exitTime << " from " << c.enterAt;
    }
}

TEST_F(AnimatorTest, RunsInTheAnimatorPassOfTheFrame) {
    scene.runSetUp();
    scene.Frame(0.25f);
    EXPECT_NEAR(anim->normalizedTime(), 0.5f, 1e-6);
    EXPECT_EQ(steps, 1);
    anim->setEnabled(false);
    scene.Frame(0.25f);
    EXPECT_NEAR(anim->normalizedTime(), 0.5f, 1e-6);
}

TEST(AnimatorGraphTest, ValidationNamesTheProblem) {
    struct Case {
        const char* what;
        void (*breakIt)(AnimatorGraph&);
    } cases[] = {
        {"unknown state \"fly\"",
         [](AnimatorGraph& g) {
             g.transitions.push_back({"", "fly", {{"IsMoving"}}, {}});
         }},
        {"unknown parameter \"IsFlying\"",
         [](AnimatorGraph& g) {
             g.transitions.push_back({"", "idle", {{"IsFlying"}}, {}});
         }},
        {"does not fit",
         [](AnimatorGraph& g) {
             g.transitions.push_back({"", "idle", {{"m_iRest"}}, {}});
         }},
        {"declared twice", [](AnimatorGraph& g) { g.states.push_back(g.states.front()); }},
        {"neither conditions nor an exit time",
         [](AnimatorGraph& g) {
             g.transitions.push_back({"idle", "attack", {}, {}});
         }},
        {"clip length", [](AnimatorGraph& g) { g.states[1].clipLength = 0; }},
        {"speed below 0", [](AnimatorGraph& g) { g.states[1].speed = -1; }},
        {"exit time below 0", [](AnimatorGraph& g) { g.transitions.back().exitTime = -0.5f; }},
        {"event outside the clip",
         [](AnimatorGraph& g) { g.states[2].events[0].normalizedTime = std::nanf(""); }},
    };
    for (const Case& c : cases) {
        auto g = heroGraph();
        c.breakIt(*g);
        try {
            g->validate();
            ADD_FAILURE() << "no error for " << c.what;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("\"hero\""), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace hs::engine
