#include "engine/scene.hpp"
#include "engine/scene_manager.hpp"
#include "engine/transform_math.hpp"
#include "engine/tween.hpp"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace hs::engine {
namespace {

// Writes every phase it goes through into a shared log.
class Probe : public Component {
public:
    Probe(std::vector<std::string>& log, std::string tag, UpdatePass pass = UpdatePass::Behaviour)
        : m_log(log), m_tag(std::move(tag)), m_pass(pass) {}
    void OnCreate() override { m_log.push_back(m_tag + ".create"); }
    void OnStart() override { m_log.push_back(m_tag + ".start"); }
    void OnUpdate(float) override { m_log.push_back(m_tag + ".update"); }
    void OnDestroy() override { m_log.push_back(m_tag + ".destroy"); }
    UpdatePass updatePass() const override { return m_pass; }

private:
    std::vector<std::string>& m_log;
    std::string m_tag;
    UpdatePass m_pass;
};

struct Greeter {
    virtual ~Greeter() = default;
    virtual std::string hello() const = 0;
};
class GreeterComponent : public Component, public Greeter {
public:
    std::string hello() const override { return "hi"; }
};

// A world or local position, to the rounding of the matrices in between.
void expectAt(Vec3 got, Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4);
    EXPECT_NEAR(got.y, want.y, 1e-4);
    EXPECT_NEAR(got.z, want.z, 1e-4);
}

class SceneTest : public ::testing::Test {
protected:
    // The log outlives the scene: components write to it when the scene goes.
    std::vector<std::string> log;
    HeadlessServices headless;
    Scene scene{headless.services(), 1, "test"};
};

TEST_F(SceneTest, WorldTransformsFollowTheTree) {
    SceneObject& parent = scene.createObject("parent");
    parent.setLocalPosition({10, 0, 0});
    parent.setLocalScale({2, 2, 2});
    SceneObject& child = parent.createChild("child");
    child.setLocalPosition({1, 1, 0});
    EXPECT_EQ(child.position(), (Vec3{12, 2, 0}));

    // A quarter turn about y maps local +x to world -z.
    parent.setLocalEulerAngles({0, 90, 0});
    const Vec3 p = child.position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    EXPECT_NEAR(p.z, -2, 1e-4);

    // Re-parenting keeps the world position unless told otherwise.
    SceneObject& other = scene.createObject("other");
    other.setLocalPosition({-5, 0, 0});
    child.setParent(&other);
    EXPECT_NEAR(child.position().x, 10, 1e-4);
    EXPECT_NEAR(child.position().z, -2, 1e-4);
    EXPECT_EQ(child.parent(), &other);
    EXPECT_EQ(parent.childCount(), 0u);
    child.setParent(nullptr, false);
    EXPECT_NEAR(child.position().x, 15, 1e-4);
    EXPECT_THROW(other.setParent(&other), SceneError);
}

TEST_F(SceneTest, FindsObjectsAndComponentsByName) {
    SceneObject& ui = scene.uiRoot();
    SceneObject& panel = scene.createObject("Panel", &ui);
    SceneObject& ok = panel.createChild("btnOK");
    ok.addComponent<GreeterComponent>();
    ok.setActive(false);

    EXPECT_EQ(scene.findObject("btnOK"), &ok); // inactive objects are found too
    EXPECT_EQ(ui.findPath("Panel/btnOK"), &ok);
    EXPECT_EQ(ok.path(), "UIRoot/Panel/btnOK");
    ASSERT_NE(scene.Find<Greeter>("btnOK"), nullptr); // an interface the component implements
    EXPECT_EQ(scene.Find<Greeter>("btnOK")->hello(), "hi");
    EXPECT_EQ(scene.Find<Greeter>("Panel"), nullptr);
    EXPECT_EQ(scene.Find<Greeter>("nothing"), nullptr);
    EXPECT_THROW(scene.require<Greeter>("Panel"), SceneError);
    EXPECT_FALSE(ok.activeInHierarchy());
    ok.setActive(true);
    panel.setActive(false);
    EXPECT_FALSE(ok.activeInHierarchy());
}

TEST_F(SceneTest, PhasesRunInRegistrationOrderAndPassesInFrameOrder) {
    scene.createObject("anim").addComponent<Probe>(log, "anim", UpdatePass::Animator);
    scene.createObject("a").addComponent<Probe>(log, "a");
    scene.createObject("tween").addComponent<Probe>(log, "tween", UpdatePass::Tween);
    SceneObject& hidden = scene.createObject("hidden");
    hidden.addComponent<Probe>(log, "hidden");
    hidden.setActive(false);
    scene.createObject("b").addComponent<Probe>(log, "b");

    scene.runSetUp();
    const std::vector<std::string> setUp{"anim.create",  "a.create",   "tween.create", "hidden.create",
                                         "b.create",     "anim.start", "a.start",      "tween.start",
                                         "hidden.start", "b.start"};
    EXPECT_EQ(log, setUp);

    log.clear();
    scene.Frame(0.1f);
    // Behaviours in registration order, then tweens, then animators; the hidden one sleeps.
    EXPECT_EQ(log, (std::vector<std::string>{"a.update", "b.update", "tween.update", "anim.update"}));
    EXPECT_EQ(scene.frameCount(), 1u);
    EXPECT_NEAR(scene.time(), 0.1, 1e-6);
}

TEST_F(SceneTest, TemplatesInstantiateSubtreesWithTheirPhases) {
    scene.registerTemplate("monster/03", [this](SceneObject& root) {
        root.visual = "monster/03";
        root.createChild("hp").addComponent<Probe>(log, "hp");
    });
    scene.runSetUp();
    EXPECT_THROW(scene.Instantiate("monster/99"), SceneError);

    SceneObject& parent = scene.createObject("Battle");
    parent.setLocalPosition({1, 0, 0});
    SceneObject& m = scene.Instantiate("monster/03", {2, 0, 1.6f}, {0, -110, 0}, &parent);
    EXPECT_EQ(m.name(), "monster/03");
    EXPECT_EQ(m.parent(), &parent);
    EXPECT_NEAR(m.position().x, 2, 1e-5);
    EXPECT_NEAR(m.localPosition().x, 1, 1e-5);
    EXPECT_EQ(m.localEulerAngles(), (Vec3{0, -110, 0}));
    ASSERT_NE(m.findChild("hp"), nullptr);
    // Created at once; started, then updated, from the next frame on.
    EXPECT_EQ(log, (std::vector<std::string>{"hp.create"}));
    scene.Frame(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"hp.create", "hp.start", "hp.update"}));
}

// A factory that fails half-way leaves nothing behind that acts: the part it built gets no
// set-up and no update, only its tear-down at the end of the frame.
TEST_F(SceneTest, AFailedTemplateLeavesNothingThatActs) {
    scene.registerTemplate("broken", [this](SceneObject& root) {
        root.createChild("part").addComponent<Probe>(log, "part");
        throw std::runtime_error("model file missing");
    });
    for (bool setUpFirst : {false, true}) {
        if (setUpFirst)
            scene.runSetUp();
        EXPECT_THROW(scene.Instantiate("broken"), std::runtime_error);
        EXPECT_EQ(scene.findObject("broken"), nullptr);
        scene.Frame(0.1f);
        EXPECT_EQ(log, std::vector<std::string>{"part.destroy"});
        EXPECT_EQ(scene.roots().size(), 1u); // only the UI root
        log.clear();
    }
}

TEST_F(SceneTest, DestroyDeactivatesAtOnceAndRemovesAtTheEndOfTheFrame) {
    SceneObject& a = scene.createObject("a");
    a.addComponent<Probe>(log, "a");
    a.createChild("child").addComponent<Probe>(log, "child");
    scene.runSetUp();
    log.clear();

    scene.Destroy(&a);
    EXPECT_EQ(scene.findObject("a"), nullptr);
    EXPECT_FALSE(a.activeInHierarchy());
    scene.Destroy(&a); // twice is harmless
    scene.Frame(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"a.destroy", "child.destroy"}));
    EXPECT_EQ(scene.roots().size(), 1u); // only the UI root is left
    EXPECT_THROW(scene.Destroy(&scene.uiRoot()), SceneError);
}

// Who gets updated follows every change of the tree: a parent switched off or on, an
// object moved under an inactive parent and back, a component disabled, an object destroyed.
TEST_F(SceneTest, UpdatesFollowActiveStateChangesAnywhereAboveTheComponent) {
    SceneObject& root = scene.createObject("root");
    SceneObject& mid = root.createChild("mid");
    SceneObject& leaf = mid.createChild("leaf");
    auto& probe = leaf.addComponent<Probe>(log, "leaf");
    SceneObject& shelf = scene.createObject("shelf");
    shelf.setActive(false);
    scene.runSetUp();

    struct Step {
        const char* what;
        std::function<void()> change;
        bool active;
        bool updated;
    } steps[] = {
        {"all active", [] {}, true, true},
        {"grandparent off", [&] { root.setActive(false); }, false, false},
        {"parent off too", [&] { mid.setActive(false); }, false, false},
        {"grandparent on, parent still off", [&] { root.setActive(true); }, false, false},
        {"parent on", [&] { mid.setActive(true); }, true, true},
        {"moved under an inactive parent", [&] { leaf.setParent(&shelf); }, false, false},
        {"that parent switched on", [&] { shelf.setActive(true); }, true, true},
        {"moved back", [&] { leaf.setParent(&mid); }, true, true},
        {"component disabled", [&] { probe.setEnabled(false); }, true, false},
        {"component enabled", [&] { probe.setEnabled(true); }, true, true},
        {"grandparent destroyed", [&] { scene.Destroy(&root); }, false, false},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(leaf.activeInHierarchy(), step.active) << step.what;
        log.clear();
        scene.Frame(0.1f);
        const bool updated = std::find(log.begin(), log.end(), "leaf.update") != log.end();
        EXPECT_EQ(updated, step.updated) << step.what;
    }
}

// Switches other objects on or off from its update.
class Switcher : public Component {
public:
    std::function<void()> action = [] {};
    void OnUpdate(float) override { action(); }
};

// Objects switched on or off during a pass count in that pass from the next entry on, and
// a pass of many entries, most of them put away, keeps updating the live ones in order
// after entries before them are removed.
TEST_F(SceneTest, APassUpdatesTheLiveEntriesInOrderWhateverChangesDuringIt) {
    auto& early = scene.createObject("early").addComponent<Switcher>();
    std::vector<SceneObject*> pool;
    for (int i = 0; i < 150; ++i) {
        SceneObject& o = scene.createObject("o" + std::to_string(i));
        o.addComponent<Probe>(log, std::to_string(i));
        o.setActive(i % 50 == 7);
        pool.push_back(&o);
    }
    auto& late = scene.createObject("late").addComponent<Switcher>();
    scene.runSetUp();
    auto frame = [&] {
        log.clear();
        scene.Frame(0.1f);
        return log;
    };

    late.action = [&] { pool[8]->setActive(true); }; // after its entry: from the next frame
    EXPECT_EQ(frame(), (std::vector<std::string>{"7.update", "57.update", "107.update"}));
    late.action = [] {};
    early.action = [&] {
        pool[57]->setActive(false);
        pool[140]->setActive(true);
    };
    EXPECT_EQ(frame(), (std::vector<std::string>{"7.update", "8.update", "107.update", "140.update"}));

    early.action = [] {};
    pool[0]->setActive(true); // just before the first to go: it keeps its place and its bit
    for (int i : {1, 2, 3, 7, 64, 65})
        scene.Destroy(pool[static_cast<std::size_t>(i)]);
    frame(); // removed at its end
    pool[66]->setActive(true);
    pool[149]->setActive(true);
    const std::vector<std::string> live{"0.update",   "8.update",   "66.update",
                                        "107.update", "140.update", "149.update"};
    EXPECT_EQ(frame(), live);

    // Components made during a pass may move its list: the rest of the pass still runs, and
    // the new ones join from the next frame.
    bool made = false;
    early.action = [&] {
        if (std::exchange(made, true))
            return;
        for (int i = 0; i < 300; ++i)
            scene.createObject("n" + std::to_string(i)).addComponent<Probe>(log, "n");
    };
    EXPECT_EQ(frame(), live);
    std::vector<std::string> next(300, "n.create");
    next.insert(next.end(), 300, "n.start");
    next.insert(next.end(), live.begin(), live.end());
    next.insert(next.end(), 300, "n.update");
    EXPECT_EQ(frame(), next);
}

// A name asked for once is remembered; every change that could give the name to another
// object, or take the object away, must show in the next answer.
TEST_F(SceneTest, FindingByNameFollowsEveryChangeOfTheTree) {
    SceneObject& first = scene.createObject("first");
    SceneObject& second = scene.createObject("second");
    SceneObject& a = second.createChild("target");
    SceneObject* made = nullptr;
    struct Step {
        const char* what;
        std::function<void()> change;
        std::function<SceneObject*()> expected;
    } steps[] = {
        {"the only one", [] {}, [&] { return &a; }},
        {"one made earlier in the tree", [&] { made = &first.createChild("target"); }, [&] { return made; }},
        {"that one renamed", [&] { made->setName("other"); }, [&] { return &a; }},
        {"renamed back", [&] { made->setName("target"); }, [&] { return made; }},
        {"that one moved behind", [&] { made->setParent(&a); }, [&] { return &a; }},
        {"the first destroyed with the one under it", [&] { scene.Destroy(&a); }, [] { return nullptr; }},
        {"gone at the end of the frame", [&] { scene.Frame(0.1f); }, [] { return nullptr; }},
        {"a new root of that name", [&] { made = &scene.createObject("target"); }, [&] { return made; }},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(scene.findObject("target"), step.expected()) << step.what;
    }
}

// Sleeps a while after each update, as a component with work only now and then would.
class Napper : public Component {
public:
    std::vector<std::string>* log = nullptr;
    void OnUpdate(float) override {
        log->push_back("napper.update");
        setNeedsUpdate(false);
    }
    void wake() { setNeedsUpdate(true); }
};

// Components with no work are passed by, yet one woken during a pass is updated in that pass
// when its entry comes later, as a stopped tween played by a behaviour moves in the same frame.
TEST_F(SceneTest, ComponentsWithoutWorkArePassedByUntilWoken) {
    auto& early = scene.createObject("early").addComponent<Switcher>();
    scene.createObject("idle").addComponent<Component>(); // no OnUpdate of its own
    auto& napper = scene.createObject("napper").addComponent<Napper>();
    napper.log = &log;
    auto& tween = scene.createObject("tween").addComponent<TweenPosition>();
    tween.to = {0, 10, 0};
    tween.duration = 1.0f;
    scene.runSetUp();
    auto frame = [&] {
        log.clear();
        scene.Frame(0.1f);
        return log;
    };

    EXPECT_EQ(frame(), std::vector<std::string>{"napper.update"});
    EXPECT_TRUE(frame().empty());
    EXPECT_EQ(scene.findObject("tween")->localPosition().y, 0.0f);
    early.action = [&] {
        napper.wake();
        tween.playForward();
    };
    EXPECT_EQ(frame(), std::vector<std::string>{"napper.update"});
    EXPECT_NEAR(scene.findObject("tween")->localPosition().y, 1.0f, 1e-5);
    early.action = [] {};
    napper.object().setActive(false);
    napper.wake();
    EXPECT_TRUE(frame().empty()); // awake but inactive
    napper.object().setActive(true);
    EXPECT_EQ(frame(), std::vector<std::string>{"napper.update"});
    EXPECT_NEAR(scene.findObject("tween")->localPosition().y, 3.0f, 1e-5); // a tenth a frame
    tween.stop();
    frame();
    EXPECT_NEAR(scene.findObject("tween")->localPosition().y, 3.0f, 1e-5);
}

// Sleeps after every update and asks to be woken by input, as a key or touch handler does.
class InputNapper : public Napper {
public:
    void OnCreate() override { setWakesOnInput(true); }
    void stopListening() { setWakesOnInput(false); }
};

// Each kind of input wakes a component that sleeps between inputs for that frame, a frame
// without input leaves it asleep, and one that stopped listening or went is left alone.
TEST_F(SceneTest, InputWakesTheComponentsThatSleepBetweenInputs) {
    auto& napper = scene.createObject("napper").addComponent<InputNapper>();
    napper.log = &log;
    auto& gone = scene.createObject("gone").addComponent<InputNapper>();
    gone.log = &log;
    scene.runSetUp();
    scene.Frame(0.1f); // both update once, then sleep
    scene.Destroy(&gone.object());
    scene.Frame(0.1f);

    const std::pair<const char*, std::function<void(Input&)>> cases[] = {
        {"nothing", [](Input&) {}},
        {"touch",
         [](Input& in) {
             in.touches.push_back({0, TouchPhase::Began, {1, 2}});
         }},
        {"key", [](Input& in) { in.keys.push_back(GameKey::Space); }},
        {"back key", [](Input& in) { in.backKeyDown = true; }},
        {"menu key", [](Input& in) { in.menuKeyDown = true; }},
        {"pointer", [](Input& in) { in.pointerDown = true; }},
    };
    for (const auto& [what, fill] : cases) {
        log.clear();
        fill(scene.input());
        const bool any = scene.input().holdsAnything();
        scene.Frame(0.1f);
        scene.input().clearFrame();
        scene.Frame(0.1f); // asleep again
        EXPECT_EQ(log, any ? std::vector<std::string>{"napper.update"} : std::vector<std::string>{}) << what;
    }
    napper.stopListening();
    log.clear();
    scene.input().pointerDown = true;
    scene.Frame(0.1f);
    scene.input().clearFrame();
    EXPECT_TRUE(log.empty());
}

// World positions are kept between asks; a change anywhere above must still show below.
TEST_F(SceneTest, WorldPositionsFollowAChangeAnywhereAbove) {
    SceneObject& top = scene.createObject("top");
    SceneObject& mid = top.createChild("mid");
    SceneObject& leaf = mid.createChild("leaf");
    SceneObject& other = scene.createObject("other");
    other.setLocalPosition({0, 100, 0});
    leaf.setLocalPosition({1, 0, 0});
    expectAt(leaf.position(), {1, 0, 0});

    top.setLocalPosition({10, 0, 0});
    expectAt(leaf.position(), {11, 0, 0});
    mid.setLocalScale({3, 3, 3});
    expectAt(leaf.position(), {13, 0, 0});
    // Placing by world position inverts the parents' current transform.
    leaf.setPosition({16, 0, 0});
    expectAt(leaf.localPosition(), {2, 0, 0});
    top.setLocalPosition({0, 0, 0});
    expectAt(leaf.position(), {6, 0, 0});
    leaf.setParent(&other, false);
    expectAt(leaf.position(), {2, 100, 0});
    expectAt(leaf.inverseTransformPoint({2, 100, 0}), {0, 0, 0});
    leaf.setParent(&mid, true);
    expectAt(leaf.position(), {2, 100, 0});
    mid.setLocalPosition({0, 1, 0});
    expectAt(leaf.position(), {2, 101, 0});
}

// World matrices are trusted without looking up the tree until something with children moves:
// moves nobody looked at in between, and children made after a move, must still show.
TEST_F(SceneTest, KeptWorldMatricesNeverOutliveAMoveAbove) {
    SceneObject& a = scene.createObject("a");
    SceneObject& b = a.createChild("b");
    b.setLocalPosition({1, 0, 0});
    expectAt(b.transformPoint({}), {1, 0, 0});
    a.setLocalPosition({10, 0, 0});
    a.setLocalPosition({20, 0, 0});
    expectAt(b.transformPoint({}), {21, 0, 0});
    // b moves while it has no children yet.
    b.setLocalPosition({2, 0, 0});
    SceneObject& c = b.createChild("c");
    expectAt(c.position(), {22, 0, 0});
    expectAt(c.transformPoint({1, 0, 0}), {23, 0, 0});
    b.setLocalPosition({3, 0, 0});
    expectAt(c.transformPoint({1, 0, 0}), {24, 0, 0});
    a.setLocalScale({2, 2, 2});
    expectAt(c.transformPoint({1, 0, 0}), {28, 0, 0});
    expectAt(c.inverseTransformPoint({28, 0, 0}), {1, 0, 0});
    // A subtree moved under another parent without keeping its place.
    SceneObject& d = scene.createObject("d");
    d.setLocalPosition({0, 50, 0});
    b.setParent(&d, false);
    expectAt(c.transformPoint({1, 0, 0}), {4, 50, 0});
    expectAt(c.inverseTransformPoint({4, 50, 0}), {1, 0, 0});
}

// Loads asked for during a frame happen after it; the frame still ran in the old scene.
TEST(SceneManagerTest, LoadsBetweenFrames) {
    std::vector<std::string> log;
    HeadlessServices headless;
    SceneManager manager(headless.services());
    manager.registerScene(0, "title",
                          [&](Scene& s) { s.createObject("t").addComponent<Probe>(log, "title"); });
    manager.registerScene(1, "game", [&](Scene& s) { s.createObject("g").addComponent<Probe>(log, "game"); });
    EXPECT_THROW(manager.loadNow(7), SceneError);
    manager.loadNow(0);
    manager.currentScene()->LoadScene(1);
    manager.Frame(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"title.create", "title.start", "title.update", "title.destroy",
                                             "game.create", "game.start"}));
    EXPECT_EQ(manager.currentSceneIndex(), 1);
    EXPECT_EQ(manager.currentScene()->frameCount(), 0u);
    EXPECT_EQ(manager.frameCount(), 1u);
    EXPECT_EQ(formatConsoleValue(manager.console().get("engine.scene")), "1");
}

} // namespace
} // namespace hs::engine
