#pragma once
// Position, scale and alpha tweens: a value moved between two ends over a duration.

#include "engine/component.hpp"
#include "platform/math.hpp"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace hs::engine {

class Readability;
class Widget;

enum class TweenCurve { Linear, EaseIn, EaseOut, EaseInOut, Overshoot };

enum class TweenStyle {
    Once,     // stops at the end it plays towards
    Loop,     // starts over from the other end
    PingPong, // turns round at each end
};

// Shapes a progress already inside 0..1 into the eased factor.
[[gnu::always_inline]] inline float shapeCurve(TweenCurve curve, float t) {
    switch (curve) {
    case TweenCurve::Linear:
        return t;
    case TweenCurve::EaseIn:
        return t * t;
    case TweenCurve::EaseOut:
        return 1.0f - (1.0f - t) * (1.0f - t);
    case TweenCurve::EaseInOut:
        return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case TweenCurve::Overshoot: {
        // Back-out: passes the end by about 10 % and settles (button punches).
        const float s = 1.70158f;
        const float u = t - 1.0f;
        return 1.0f + u * u * ((s + 1.0f) * u + s);
    }
    }
    return t;
}

// Shapes the linear progress 0..1 into the eased factor.
inline float evaluateCurve(TweenCurve curve, float t) {
    return shapeCurve(curve, std::clamp(t, 0.0f, 1.0f));
}

// The tween keeps a progress 0..1 ("factor" before easing). Playing forward moves it to 1,
// reverse to 0, each from where it is; resetToBeginning puts it at the start of the current
// direction and applies that end at once. Tweens are updated after the behaviours of a frame.
class Tween : public Component {
public:
    float duration = 1.0f;
    float delay = 0.0f;
    TweenCurve curve = TweenCurve::Linear;
    TweenStyle style = TweenStyle::Once;
    // Called when a Once tween reaches its end.
    std::vector<std::function<void()>> onFinished;

    Tween() { setNeedsUpdate(false); }

    UpdatePass updatePass() const override { return UpdatePass::Tween; }
    void OnUpdate(float dt) override;

    void resetToBeginning();
    void playForward();
    void playReverse();
    // Plays forward (true) or in reverse (false).
    void play(bool forward) { forward ? playForward() : playReverse(); }
    void stop() {
        m_playing = false;
        setNeedsUpdate(false);
    }
    // Moves to a progress and applies it without playing.
    void sample(float progress);

    bool isPlaying() const { return m_playing && enabled(); }
    bool forward() const { return m_forward; }
    float progress() const { return m_progress; }
    float easedFactor() const { return evaluateCurve(curve, m_progress); }

protected:
    virtual void apply(float factor) = 0;
    // How long a Once tween runs while motion is reduced.
    virtual float reducedDuration() const;

    // What an update comes to in its common cases: a wait that goes on, a step well inside
    // the way (factor is the eased one to apply), or anything else (fullUpdate does it).
    enum class Step { Wait, Apply, Full };
    Step commonStep(float dt, float& factor);
    // One update, with the given apply for the common step (each kind passes its own, so
    // the call is direct).
    template <class Apply> void step(float dt, Apply&& applyNow);
    // An update in full: the delay, reduced motion, the ends and what happens there.
    [[gnu::noinline]] void fullUpdate(float dt);

private:
    float m_progress = 0.0f;
    float m_delayLeft = 0.0f;
    // The scene's reading settings, taken when a play starts (a scene's services never
    // change); whether motion is reduced is still asked every update, as a player may switch it.
    const Readability* m_readability = nullptr;
    bool m_forward = true;
    bool m_playing = false;
};

// Moves the object's local position.
class TweenPosition final : public Tween {
public:
    platform::Vec3 from{};
    platform::Vec3 to{};

    // Each kind steps with its own apply in line: a frame runs several of them.
    void OnUpdate(float dt) override;

protected:
    void apply(float factor) override;
};

// Scales the object.
class TweenScale final : public Tween {
public:
    platform::Vec3 from{1, 1, 1};
    platform::Vec3 to{1, 1, 1};

    void OnUpdate(float dt) override;

protected:
    void apply(float factor) override;
    float reducedDuration() const override;
};

// Fades the object: the alpha of every widget on it, and its material's "_Alpha" when the
// object carries no widget.
class TweenAlpha final : public Tween {
public:
    float from = 1.0f;
    float to = 1.0f;
    float value() const { return m_value; }

    void OnUpdate(float dt) override;

protected:
    void apply(float factor) override;

private:
    // The widgets it fades, found once and again only after the object gains a component.
    // Out of line, so that the frame's apply stays a few instructions.
    [[gnu::noinline]] void findTargets();
    float m_value = 1.0f;
    std::vector<Widget*> m_targets;
    Widget* m_onlyTarget = nullptr; // the one target, when there is exactly one
    std::uint32_t m_targetsSerial = 0;
    bool m_targetsFound = false;
};

} // namespace hs::engine
