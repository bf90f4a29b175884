#include "engine/tween.hpp"

#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "engine/widgets.hpp"

#include <algorithm>
#include <cmath>

namespace hs::engine {

float evaluateCurve(TweenCurve curve, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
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

void Tween::resetToBeginning() {
    m_progress = m_forward ? 0.0f : 1.0f;
    m_delayLeft = delay;
    apply(easedFactor());
}

// A tween already at its end finishes on its next update (and reports it), so that
// "play, then reset" and "reset, then play" both replay it.
void Tween::playForward() {
    if (!m_playing)
        m_delayLeft = delay;
    m_forward = true;
    m_playing = true;
    setNeedsUpdate(true);
}

void Tween::playReverse() {
    if (!m_playing)
        m_delayLeft = delay;
    m_forward = false;
    m_playing = true;
    setNeedsUpdate(true);
}

void Tween::sample(float progress) {
    m_progress = std::clamp(progress, 0.0f, 1.0f);
    apply(easedFactor());
}

void Tween::OnUpdate(float dt) {
    if (!m_playing)
        return;
    if (m_delayLeft > 0.0f) {
        m_delayLeft -= dt;
        if (m_delayLeft > 0.0f)
            return;
        dt = -m_delayLeft;
        m_delayLeft = 0.0f;
    }
    float length = duration;
    if (const Readability* r = scene().services().readability; r != nullptr && r->reducedMotion()) {
        // A repeating tween (a pulse, a blink) holds still at its far end instead.
        if (style != TweenStyle::Once) {
            m_progress = 1.0f;
            apply(easedFactor());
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
            p = p - std::floor(p);
            break;
        case TweenStyle::PingPong:
            p = p > 1.0f ? 2.0f - p : -p;
            p = std::clamp(p, 0.0f, 1.0f);
            m_forward = !m_forward;
            break;
        }
    } else if ((m_forward && p >= 1.0f) || (!m_forward && p <= 0.0f)) {
        finished = style == TweenStyle::Once;
    }
    m_progress = p;
    apply(easedFactor());
    if (finished) {
        m_playing = false;
        setNeedsUpdate(false);
        for (auto& h : onFinished)
            h();
    }
}

float Tween::reducedDuration() const {
    return std::min(duration, Readability::kReducedTweenSeconds);
}

float TweenScale::reducedDuration() const {
    return 0.0f;
}

void TweenPosition::apply(float f) {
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
    m_targetsSerial = object().componentSerial();
    m_targetsFound = true;
}

void TweenAlpha::apply(float f) {
    m_value = from + (to - from) * f;
    if (!m_targetsFound || m_targetsSerial != object().componentSerial())
        findTargets();
    for (Widget* w : m_targets)
        w->alpha = m_value;
    if (m_targets.empty())
        object().material.setFloat("_Alpha", m_value);
}

} // namespace hs::engine
