/*
 * Shapes sample blocks in place: ChannelGain fades a channel without clicks, and Limiter holds
 * peaks down. Control calls leave their values in atomics, and the next block picks them up.
 */
#include "backends/sdl/mix_shaping.hpp"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace hs::sdl {

namespace {

float stepFor(float glideSeconds, int rate) {
    // The step is for a full swing from 0 to 1: half a second at 48000 takes 24000 frames, and a
    // change of 0.5 takes half as many. A glide of 0 gives a step of 1.
    const float samples = std::max(1.0f, glideSeconds * static_cast<float>(std::max(1, rate)));
    return 1.0f / samples;
}

} // namespace

void ChannelGain::start(float gain, float target, float glideSeconds, int rate) {
    m_step.store(stepFor(glideSeconds, rate), std::memory_order_relaxed);
    m_target.store(target, std::memory_order_relaxed);
    m_silent.store(false, std::memory_order_relaxed);
    m_jump.store(gain, std::memory_order_relaxed);
    // Stored last with release, so the block that sees the flag also sees the gain, target and
    // step written before it.
    m_jumpPending.store(true, std::memory_order_release);
}

void ChannelGain::glideTo(float target, float glideSeconds, int rate) {
    m_step.store(stepFor(glideSeconds, rate), std::memory_order_relaxed);
    m_silent.store(false, std::memory_order_relaxed);
    m_target.store(target, std::memory_order_release);
}

template <class T> void ChannelGain::scale(T* samples, std::size_t frames, int channels) {
    // The exchange takes a pending jump once. m_gain itself is changed only here, not by start or
    // glideTo.
    if (m_jumpPending.exchange(false, std::memory_order_acquire))
        m_gain = m_jump.load(std::memory_order_relaxed);
    const float target = m_target.load(std::memory_order_acquire);
    const float step = m_step.load(std::memory_order_relaxed);
    for (std::size_t f = 0; f < frames; ++f) {
        // Clamping to the target stops the glide exactly on it, so a fade out reaches a true 0 for
        // the silence test below.
        if (m_gain < target)
            m_gain = std::min(target, m_gain + step);
        else if (m_gain > target)
            m_gain = std::max(target, m_gain - step);
        for (int c = 0; c < channels; ++c) {
            T& s = samples[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
            if constexpr (std::is_floating_point_v<T>)
                s = static_cast<T>(s * m_gain);
            else
                s = static_cast<T>(std::lround(static_cast<float>(s) * m_gain));
        }
    }
    if (target <= 0.0f && m_gain <= 0.0f)
        m_silent.store(true, std::memory_order_release);
}

void ChannelGain::apply(float* samples, std::size_t frames, int channels) {
    scale(samples, frames, channels);
}

void ChannelGain::apply(short* samples, std::size_t frames, int channels) {
    scale(samples, frames, channels);
}

Limiter::Limiter(int rate, float ceiling)
    : m_ceiling(ceiling), m_release(1.0f - std::exp(-1.0f / (0.2f * static_cast<float>(std::max(1, rate))))) {
}

// One gain serves all channels of a frame, which keeps their balance.
void Limiter::process(float* samples, std::size_t frames, int channels) {
    const auto n = static_cast<std::size_t>(std::max(1, channels));
    for (std::size_t f = 0; f < frames; ++f) {
        float* frame = samples + f * n;
        float peak = 0.0f;
        for (std::size_t c = 0; c < n; ++c)
            peak = std::max(peak, std::fabs(frame[c]));
        const float allowed = peak > m_ceiling ? m_ceiling / peak : 1.0f;
        // The gain drops at once but recovers slowly, closing about 63% of the gap to 1 in 0.2
        // seconds. With a ceiling of 0.9, a peak of 1.8 sets it to 0.5.
        if (allowed < m_gain)
            m_gain = allowed;
        else
            m_gain += (1.0f - m_gain) * m_release;
        for (std::size_t c = 0; c < n; ++c) {
            // Above the ceiling the curve bends smoothly towards full scale and never past it.
            const float v = frame[c] * m_gain;
            const float a = std::fabs(v);
            // Reached when the recovering gain has crept above what this frame allows.
            if (a > m_ceiling) {
                const float room = 1.0f - m_ceiling;
                const float bent = m_ceiling + room * std::tanh((a - m_ceiling) / room);
                frame[c] = std::copysign(bent, v);
            } else {
                frame[c] = v;
            }
        }
    }
}

} // namespace hs::sdl
