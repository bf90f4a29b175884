#pragma once
// The building blocks of the sound synthesizer: oscillators, noise, envelopes and a mix
// buffer that effects and music are written into. Internal to the SDL backend.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace hs::sdl::synth {

inline constexpr double kTwoPi = 6.283185307179586;

enum class Wave { Sine, Triangle, Square, Saw };

// step: how far the phase moves per sample. With it the edges of squares and saws are
// smoothed over a sample (band-limited), so high notes do not fold back as harsh whistles.
double waveAt(Wave wave, double phase, double duty = 0.5, double step = 0.0);
double midiToHz(int note);

// Deterministic noise so every start makes the same sounds.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : m_state(seed * 2654435761u + 1u) {}
    double next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<double>(m_state) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t m_state;
};

// A mono buffer that sounds are mixed into. In loop mode writes past the end wrap to the
// start, so a note that rings over the loop point is heard at the beginning instead.
class Mix {
public:
    Mix(int rate, double seconds, bool loop)
        : m_rate(rate), m_loop(loop),
          m_samples(static_cast<std::size_t>(std::max(1.0, seconds * rate)), 0.0f) {}

    int rate() const { return m_rate; }
    double seconds() const { return static_cast<double>(m_samples.size()) / m_rate; }

    void add(double t, double value) {
        auto i = static_cast<long long>(std::llround(t * m_rate));
        const auto n = static_cast<long long>(m_samples.size());
        if (m_loop)
            i = ((i % n) + n) % n;
        if (i < 0 || i >= n)
            return;
        m_samples[static_cast<std::size_t>(i)] += static_cast<float>(value);
    }

    // Scales to the given peak and rounds off anything that would still clip.
    std::vector<float> finish(double peak) {
        float maxAbs = 0.0f;
        for (float s : m_samples)
            maxAbs = std::max(maxAbs, std::fabs(s));
        const double gain = maxAbs > 0.0f ? peak / maxAbs : 1.0;
        for (float& s : m_samples)
            s = static_cast<float>(std::tanh(s * gain * 1.1) / std::tanh(1.1));
        if (!m_loop) {
            // A few milliseconds of fade at the end keep the last sample from clicking.
            const std::size_t fade =
                std::min<std::size_t>(m_samples.size(), static_cast<std::size_t>(m_rate / 200));
            for (std::size_t k = 0; k < fade; ++k)
                m_samples[m_samples.size() - 1 - k] *= static_cast<float>(k) / static_cast<float>(fade);
        }
        return std::move(m_samples);
    }

private:
    int m_rate;
    bool m_loop;
    std::vector<float> m_samples;
};

// Envelope: linear attack, then exponential fall to about -60 dB at the end.
double percEnv(double t, double dur, double attack);
// Envelope for held notes: attack, short decay to a sustain level, release at the end.
double noteEnv(double t, double dur, double attack, double sustain, double release);

struct Tone {
    double start = 0, dur = 0.1;
    double f0 = 440, f1 = 440; // exponential glide from f0 to f1
    Wave wave = Wave::Sine;
    double amp = 0.5;
    double attack = 0.004;
    double duty = 0.5;
    double vibrato = 0; // depth in semitones at 6 Hz
};
void tone(Mix& mix, const Tone& t);

struct Hiss {
    double start = 0, dur = 0.1;
    double amp = 0.5;
    double cutoff0 = 4000, cutoff1 = 4000; // low-pass corner, gliding
    double highpass = 0;                   // corner of a gentle high-pass, 0 for none
    double attack = 0.002;
    bool swell = false; // rise to the middle and fall again (a whoosh) instead of a hit
    std::uint32_t seed = 1;
};
void hiss(Mix& mix, const Hiss& h);

} // namespace hs::sdl::synth
