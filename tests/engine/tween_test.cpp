#include "engine/scene.hpp"
#include "engine/tween.hpp"
#include "engine/widgets.hpp"

#include <gtest/gtest.h>

namespace hs::engine {
namespace {

class TweenTest : public ::testing::Test {
protected:
    HeadlessServices headless;
    Scene scene{headless.services()};
    SceneObject& obj = scene.createObject("lblDamage", &scene.uiRoot());

    void frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i)
            scene.Frame(dt);
    }
    // A one-second fade out of obj, set up and playing.
    TweenAlpha& startFade() {
        auto& fade = obj.addComponent<TweenAlpha>();
        fade.from = 1.0f;
        fade.to = 0.0f;
        scene.runSetUp();
        fade.playForward();
        return fade;
    }
};

TEST_F(TweenTest, PositionPlaysForwardThenReverseFromWhereItIs) {
    auto& t = obj.addComponent<TweenPosition>();
    t.from = {0, 0, 0};
    t.to = {0, 100, 0};
    t.duration = 1.0f;
    int finished = 0;
    t.onFinished.push_back([&] { ++finished; });
    scene.runSetUp();

    t.resetToBeginning();
    t.playForward();
    frames(5);
    EXPECT_NEAR(obj.localPosition().y, 50, 1e-3);
    t.playReverse();
    frames(2);
    EXPECT_NEAR(obj.localPosition().y, 30, 1e-3);
    frames(10);
    EXPECT_NEAR(obj.localPosition().y, 0, 1e-3);
    EXPECT_FALSE(t.isPlaying());
    EXPECT_EQ(finished, 1);

    // Reset puts it at the start of its direction (reverse: the "to" end) at once.
    t.resetToBeginning();
    EXPECT_NEAR(obj.localPosition().y, 100, 1e-3);
    t.playForward();
    t.resetToBeginning();
    EXPECT_NEAR(obj.localPosition().y, 0, 1e-3);
    frames(20);
    EXPECT_NEAR(obj.localPosition().y, 100, 1e-3);
    EXPECT_EQ(finished, 2);
}

TEST_F(TweenTest, CurvesShapeTheWayButNotTheEnds) {
    for (TweenCurve c : {TweenCurve::Linear, TweenCurve::EaseIn, TweenCurve::EaseOut, TweenCurve::EaseInOut,
                         TweenCurve::Overshoot}) {
        EXPECT_NEAR(evaluateCurve(c, 0.0f), 0.0f, 1e-6);
        EXPECT_NEAR(evaluateCurve(c, 1.0f), 1.0f, 1e-6);
    }
    EXPECT_LT(evaluateCurve(TweenCurve::EaseIn, 0.5f), 0.5f);
    EXPECT_GT(evaluateCurve(TweenCurve::EaseOut, 0.5f), 0.5f);
    EXPECT_GT(evaluateCurve(TweenCurve::Overshoot, 0.8f), 1.0f);
}

TEST_F(TweenTest, AlphaFadesWidgetsOrTheMaterialAndScaleScales) {
    auto& label = obj.addComponent<Label>();
    auto& alpha = obj.addComponent<TweenAlpha>();
    alpha.from = 1.0f;
    alpha.to = 0.0f;
    alpha.duration = 0.5f;
    SceneObject& model = scene.createObject("monster");
    auto& fade = model.addComponent<TweenAlpha>();
    fade.from = 1.0f;
    fade.to = 0.0f;
    auto& scale = obj.addComponent<TweenScale>();
    scale.from = {1, 1, 1};
    scale.to = {2, 2, 2};
    scale.delay = 0.2f;
    scene.runSetUp();

    alpha.playForward();
    fade.playForward();
    scale.playForward();
    frames(3);
    EXPECT_NEAR(label.alpha, 0.4f, 1e-4);
    EXPECT_NEAR(model.material.getFloat("_Alpha", -1), 0.7f, 1e-4);
    EXPECT_NEAR(obj.localScale().x, 1.1f, 1e-4); // 0.2 s of delay, then 0.1 s
    frames(10);
    EXPECT_NEAR(label.alpha, 0.0f, 1e-6);
    EXPECT_FALSE(label.isShown());
}

// The fade finds the widgets of its object once, and again when the object gains one.
TEST_F(TweenTest, AlphaFadesAWidgetAddedAfterItStarted) {
    startFade();
    frames(2);
    EXPECT_NEAR(obj.material.getFloat("_Alpha", -1), 0.8f, 1e-4); // no widget yet

    auto& label = obj.addComponent<Label>();
    auto& sprite = obj.addComponent<Sprite>();
    frames(2);
    EXPECT_NEAR(label.alpha, 0.6f, 1e-4);
    EXPECT_NEAR(sprite.alpha, 0.6f, 1e-4);
    EXPECT_NEAR(obj.material.getFloat("_Alpha", -1), 0.8f, 1e-4); // widgets now, not the material
}

TEST_F(TweenTest, AlphaFadesASecondWidgetJoiningTheFirst) {
    auto& label = obj.addComponent<Label>();
    startFade();
    frames(1);
    EXPECT_NEAR(label.alpha, 0.9f, 1e-4);

    auto& sprite = obj.addComponent<Sprite>();
    frames(1);
    EXPECT_NEAR(label.alpha, 0.8f, 1e-4);
    EXPECT_NEAR(sprite.alpha, 0.8f, 1e-4);
}

TEST_F(TweenTest, PingPongTurnsAtTheEnds) {
    auto& t = obj.addComponent<TweenScale>();
    t.from = {0, 0, 0};
    t.to = {1, 1, 1};
    t.style = TweenStyle::PingPong;
    scene.runSetUp();
    t.playForward();
    frames(13); // 1.3 s: up to 1, back to 0.7
    EXPECT_NEAR(obj.localScale().x, 0.7f, 1e-4);
    EXPECT_TRUE(t.isPlaying());
}

} // namespace
} // namespace hs::engine

namespace hs::engine {
namespace {

// Reduced motion: a move or fade of any length is over within a short fixed time, a scale pop
// snaps to its end at once, and a repeating pulse or blink holds still at its far end.
TEST_F(TweenTest, ReducedMotionShortensOnceTweensSnapsPopsAndStillsRepeats) {
    auto& move = obj.addComponent<TweenPosition>();
    move.from = {0, 0, 0};
    move.to = {0, 100, 0};
    move.duration = 2.0f;
    SceneObject& popper = scene.createObject("pop", &scene.uiRoot());
    auto& pop = popper.addComponent<TweenScale>();
    pop.from = {1.4f, 1.4f, 1};
    pop.to = {1, 1, 1};
    pop.duration = 0.3f;
    pop.curve = TweenCurve::Overshoot;
    SceneObject& blinker = scene.createObject("blink", &scene.uiRoot());
    blinker.addComponent<Sprite>();
    auto& blink = blinker.addComponent<TweenAlpha>();
    blink.from = 0.0f;
    blink.to = 1.0f;
    blink.duration = 0.5f;
    blink.style = TweenStyle::PingPong;
    int finished = 0;
    move.onFinished.push_back([&] { ++finished; });
    scene.runSetUp();
    headless.readability.setReducedMotion(true);

    for (Tween* t : std::initializer_list<Tween*>{&move, &pop, &blink}) {
        t->resetToBeginning();
        t->playForward();
    }
    frames(1, 1.0f / 60.0f);
    EXPECT_EQ(popper.localScale(), (Vec3{1, 1, 1}));
    EXPECT_FLOAT_EQ(blink.value(), 1.0f);
    frames(static_cast<int>(Readability::kReducedTweenSeconds * 60.0f) + 1, 1.0f / 60.0f);
    EXPECT_NEAR(obj.localPosition().y, 100, 1e-3);
    EXPECT_EQ(finished, 1);
    frames(20, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(blink.value(), 1.0f);

    // Back to full motion: the same move takes its whole time again.
    headless.readability.setReducedMotion(false);
    move.resetToBeginning();
    move.playForward();
    frames(10);
    EXPECT_NEAR(obj.localPosition().y, 50, 1e-3);
}

// The player may switch motion while a pulse is under way: the very next update follows.
TEST_F(TweenTest, MotionSwitchedDuringAPlayShowsAtTheNextUpdate) {
    obj.addComponent<Sprite>();
    auto& pulse = obj.addComponent<TweenAlpha>();
    pulse.from = 0.0f;
    pulse.to = 1.0f;
    pulse.style = TweenStyle::PingPong;
    scene.runSetUp();
    pulse.playForward();
    frames(3);
    EXPECT_NEAR(pulse.value(), 0.3f, 1e-5);
    headless.readability.setReducedMotion(true);
    frames(1);
    EXPECT_EQ(pulse.value(), 1.0f); // held at its far end
    headless.readability.setReducedMotion(false);
    frames(2); // on from there: past the end and back
    EXPECT_NEAR(pulse.value(), 0.8f, 1e-5);
    EXPECT_FALSE(pulse.forward());
}

} // namespace
} // namespace hs::engine
