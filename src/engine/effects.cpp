/*
 * Runs the clocks of a one-shot or looping effect and of a trail's fade, and switches per-frame
 * updates off once nothing is left to advance.
 */
#include "engine/effects.hpp"

namespace hs::engine {

void ParticleEffect::play() {
    m_playing = true;
    m_time = 0.0f;
    setNeedsUpdate(true);
}

void ParticleEffect::OnUpdate(float dt) {
    if (!m_playing)
        return;
    m_time += dt;
    if (!loop && m_time >= duration) {
        m_playing = false;
        setNeedsUpdate(false);
    }
}

void TrailEffect::fadeOut(float seconds) {
    if (!m_emitting && m_fadeLeft <= 0.0f)
        return;
    m_emitting = false;
    m_fadeTotal = seconds > 0.0f ? seconds : 0.0f;
    m_fadeLeft = m_fadeTotal;
    if (m_fadeTotal <= 0.0f)
        m_opacity = 0.0f;
    fading();
}

void TrailEffect::OnUpdate(float dt) {
    if (m_emitting || m_fadeLeft <= 0.0f)
        return;
    m_fadeLeft -= dt;
    // m_fadeTotal is above 0 here: with 0.5 of 2 seconds left the opacity is 0.25.
    m_opacity = m_fadeLeft > 0.0f ? m_fadeLeft / m_fadeTotal : 0.0f;
    fading();
}

} // namespace hs::engine
