/*
 * Advances tweens by frame time and writes the eased value to the scene object or its widgets. A
 * play call sets the direction and asks for updates; each update then goes through step, which
 * handles an ordinary wait or move itself and leaves delays running out, ends and reduced motion
 * to fullUpdate. Both paths keep their state in the progress, remaining delay and direction, and
 * finish in the apply of the concrete tween.
 */
#include "engine/tween.hpp"

#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "engine/widgets.hpp"

#include <algorithm>
#include <cmath>

namespace hs::engine {

// Arms the delay again but leaves the playing state alone, so a running tween waits anew at its
// start and a stopped one just shows it.
void Tween::resetToBeginning() {
    m_progress = m_forward ? 0.0f : 1.0f;
    m_delayLeft = delay;
    apply(easedFactor());
}

// A tween already at its end finishes on its next update (and reports it), so that
// "play, then reset" and "reset, then play" both replay it.
void Tween::playForward() {
    // Only a start from rest arms the delay; a tween already running keeps what is left of its
    // wait, or goes on moving at once.
    if (!m_playing)
        m_delayLeft = delay;
    m_forward = true;
    m_playing = true;
    m_readability = scene().services().readability;
    setNeedsUpdate(true);
}

void Tween::playReverse() {
    if (!m_playing)
        m_delayLeft = delay;
    m_forward = false;
    m_playing = true;
    m_readability = scene().services().readability;
    setNeedsUpdate(true);
}

void Tween::sample(float progress) {
    m_progress = std::clamp(progress, 0.0f, 1.0f);
    apply(easedFactor());
}

// Most updates are a step well inside the way: no delay, no end reached, nothing to finish or
// turn round; or a wait that goes on (a number's fade holds for most of its flight). The sums
// are those of fullUpdate, which does everything else.
[[gnu::always_inline]] inline Tween::Step Tween::commonStep(float dt, float& factor) {
    if (m_playing) {
        if (m_delayLeft > 0.0f) {
            // The remainder is stored only if the wait goes on. Otherwise the state must stay
            // untouched, because fullUpdate subtracts the same dt again from the beginning.
            const float left = m_delayLeft - dt;
            if (left > 0.0f) {
                m_delayLeft = left;
                return Step::Wait;
            }
        } else if (!(m_readability != nullptr && m_readability->reducedMotion())) {
            const float length = duration;
            const float step = length > 0.0f ? dt / length : 1.0f;
            const float p = m_progress + (m_forward ? step : -step);
            // Strictly inside, so reaching exactly 0 or 1 goes to fullUpdate, as does a zero
            // duration, whose step of 1 can't stay between the ends. It also lets shapeCurve go
            // without a clamp.
            if (p > 0.0f && p < 1.0f) {
                m_progress = p;
                factor = shapeCurve(curve, p);
                return Step::Apply;
            }
        }
    }
    return Step::Full;
}

template <class Apply> void Tween::step(float dt, Apply&& applyNow) {
    float f = 0.0f;
    switch (commonStep(dt, f)) {
    case Step::Wait:
        return;
    case Step::Apply:
        return applyNow(f);
    case Step::Full:
        return fullUpdate(dt);
    }
}

void Tween::OnUpdate(float dt) {
    step(dt, [this](float f) { apply(f); });
}

void TweenPosition::OnUpdate(float dt) {
    // The qualified name bypasses virtual dispatch; the base version above has to go through it.
    step(dt, [this](float f) { TweenPosition::apply(f); });
}

void TweenScale::OnUpdate(float dt) {
    step(dt, [this](float f) { TweenScale::apply(f); });
}

void TweenAlpha::OnUpdate(float dt) {
    step(dt, [this](float f) { TweenAlpha::apply(f); });
}

void Tween::fullUpdate(float dt) {
    if (!m_playing)
        return;
    if (m_delayLeft > 0.0f) {
        m_delayLeft -= dt;
        if (m_delayLeft > 0.0f)
            return;
        // Time beyond the delay goes into the movement: with 0.25 s left and a dt of 0.4 s, the
        // tween moves for 0.15 s in this same update.
        dt = -m_delayLeft;
        m_delayLeft = 0.0f;
    }
    float length = duration;
    if (m_readability != nullptr && m_readability->reducedMotion()) {
        // A repeating tween (a pulse, a blink) holds still at its far end instead.
        if (style != TweenStyle::Once) {
            m_progress = 1.0f;
            apply(easedFactor());
            // Returns with the tween still playing, so it moves on from this end once motion is no
            // longer reduced.
            return;
        }
        length = reducedDuration();
    }
    const float step = length > 0.0f ? dt / length : 1.0f;
    float p = m_progress + (m_forward ? step : -step);
    bool finished = false;
    if (p > 1.0f || p < 0.0f) {
        switch (style) {
        case TweenStyle::Once:
            p = std::clamp(p, 0.0f, 1.0f);
            finished = true;
            break;
        case TweenStyle::Loop:
            // Keeps the part that ran over: 1.2 becomes 0.2, and in reverse -0.1 becomes 0.9.
            p = p - std::floor(p);
            break;
        case TweenStyle::PingPong:
            // Reflects at the end passed: 1.2 becomes 0.8 and -0.2 becomes 0.2. A step longer than
            // the whole way can reflect outside the range (2.5 gives -0.5), hence the clamp; there
            // is one turn per update at most.
            p = p > 1.0f ? 2.0f - p : -p;
            p = std::clamp(p, 0.0f, 1.0f);
            m_forward = !m_forward;
            break;
        }
    } else if ((m_forward && p >= 1.0f) || (!m_forward && p <= 0.0f)) {
        // Landing exactly on an end finishes a Once tween; the repeating styles stay there for
        // this update and wrap or turn on the next.
        finished = style == TweenStyle::Once;
    }
    m_progress = p;
    apply(easedFactor());
    if (finished) {
        // Cleared before the handlers run, so that a handler which plays this tween again is not
        // stopped afterwards.
        m_playing = false;
        setNeedsUpdate(false);
        for (auto& h : onFinished)
            h();
    }
}

float Tween::reducedDuration() const {
    return std::min(duration, Readability::kReducedTweenSeconds);
}

// A length of 0 makes the step 1, so the scale jumps to its end in the first update after the
// delay.
float TweenScale::reducedDuration() const {
    return 0.0f;
}

void TweenPosition::apply(float f) {
    // The factor may exceed 1 with the Overshoot curve, which carries the value past its end
    // before it settles.
    object().setLocalPosition(from + (to - from) * f);
}

void TweenScale::apply(float f) {
    object().setLocalScale(from + (to - from) * f);
}

void TweenAlpha::findTargets() {
    m_targets.clear();
    for (Component* c : object().components())
        if (auto* w = dynamic_cast<Widget*>(c))
            m_targets.push_back(w);
    // Null for several widgets as well as for none; apply then takes its general path.
    m_onlyTarget = m_targets.size() == 1 ? m_targets.front() : nullptr;
    m_targetsSerial = object().componentSerial();
    m_targetsFound = true;
}

void TweenAlpha::apply(float f) {
    m_value = from + (to - from) * f;
    if (!m_targetsFound || m_targetsSerial != object().componentSerial())
        findTargets();
    if (m_onlyTarget != nullptr) { // one panel or label, nearly always
        m_onlyTarget->alpha = m_value;
        return;
    }
    for (Widget* w : m_targets)
        w->alpha = m_value;
    if (m_targets.empty())
        object().material.setFloat("_Alpha", m_value);
}

} // namespace hs::engine
