/*
 * Turns descriptions of tones and noise bursts into samples added to a Mix. tone and hiss step
 * through time one sample at a time, taking loudness from percEnv (or a swell) and, for tones, the
 * wave from waveAt. Starts are in seconds within the mix.
 */
#include "backends/sdl/synth_core.hpp"

#include <algorithm>
#include <cmath>

namespace hs::sdl::synth {

namespace {

// The correction that turns a jump of 2 at phase 0 into a smooth step over one sample each
// side of it.
double edge(double p, double step) {
    if (step <= 0.0)
        return 0.0;
    // Just after the jump the result climbs from -1 to 0, and just before it from 0 to 1, so a
    // square's -1 and 1 both meet at 0.
    if (p < step) {
        const double t = p / step;
        return t + t - t * t - 1.0;
    }
    if (p > 1.0 - step) {
        const double t = (p - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

} // namespace

double waveAt(Wave wave, double phase, double duty, double step) {
    const double p = phase - std::floor(phase);
    // Above half a cycle per sample the two correction zones in edge would overlap.
    step = std::min(step, 0.5);
    switch (wave) {
    case Wave::Sine:
        return std::sin(p * kTwoPi);
    case Wave::Triangle:
        return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
    case Wave::Square: {
        double v = p < duty ? 1.0 : -1.0;
        v += edge(p, step);
        // Distance past the falling edge, wrapped below into 0..1.
        const double fall = p - duty;
        v -= edge(fall - std::floor(fall), step);
        return 0.8 * v; // squares are loud; trimmed to sit with the others
    }
    case Wave::Saw:
        return 2.0 * p - 1.0 - edge(p, step);
    }
    return 0.0;
}

double midiToHz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

double percEnv(double t, double dur, double attack) {
    if (t < 0.0 || t > dur)
        return 0.0;
    if (t < attack)
        return t / attack;
    // exp(-6.9) is about 0.001, so the sound has all but vanished at dur.
    return std::exp(-6.9 * (t - attack) / std::max(1e-6, dur - attack));
}

double noteEnv(double t, double dur, double attack, double sustain, double release) {
    if (t < 0.0 || t > dur + release)
        return 0.0;
    double v;
    if (t < attack)
        v = t / attack;
    else
        v = sustain + (1.0 - sustain) * std::exp(-(t - attack) * 12.0);
    // Fades from whatever level was reached; a release of 0 has already returned above.
    if (t > dur)
        v *= 1.0 - (t - dur) / release;
    return v;
}

void tone(Mix& mix, const Tone& t) {
    const double dt = 1.0 / mix.rate();
    double phase = 0.0;
    const double ratio = t.f1 / t.f0;
    for (double x = 0.0; x < t.dur; x += dt) {
        const double f =
            t.f0 * std::pow(ratio, x / t.dur) * std::pow(2.0, t.vibrato * std::sin(x * kTwoPi * 6.0) / 12.0);
        // Summing the phase keeps the wave unbroken while the pitch glides.
        phase += f * dt;
        mix.add(t.start + x, t.amp * percEnv(x, t.dur, t.attack) * waveAt(t.wave, phase, t.duty, f * dt));
    }
}

void hiss(Mix& mix, const Hiss& h) {
    Noise noise(h.seed);
    const double dt = 1.0 / mix.rate();
    double low = 0.0, high = 0.0;
    for (double x = 0.0; x < h.dur; x += dt) {
        const double cutoff = h.cutoff0 * std::pow(h.cutoff1 / h.cutoff0, x / h.dur);
        const double a = 1.0 - std::exp(-kTwoPi * cutoff * dt);
        low += a * (noise.next() - low);
        double v = low;
        // Subtracting a slower average removes the rumble below highpass.
        if (h.highpass > 0) {
            const double b = 1.0 - std::exp(-kTwoPi * h.highpass * dt);
            high += b * (low - high);
            v = low - high;
        }
        // A swell peaks halfway and ignores attack.
        const double env =
            h.swell ? std::pow(std::sin(3.14159265 * x / h.dur), 2.0) : percEnv(x, h.dur, h.attack);
        mix.add(h.start + x, h.amp * env * v);
    }
}

} // namespace hs::sdl::synth
