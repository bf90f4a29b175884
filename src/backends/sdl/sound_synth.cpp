#include "backends/sdl/sound_synth.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>

namespace hs::sdl {

namespace {

constexpr double kTwoPi = 6.283185307179586;

constexpr std::array<std::string_view, 21> kClipNames = {
    "click",       "step",       "jump",       "swing_0",        "swing_1",        "hit_0", "hit_1",
    "hit_critical_0", "hit_critical_1", "money", "moneyfall",     "moneysplash",    "chest", "chest_pick",
    "goldchest",   "treasure",   "good",       "pet_attack_0",   "pet_attack_1",   "bgm",   "skill"};

enum class Wave { Sine, Triangle, Square, Saw };

double waveAt(Wave wave, double phase, double duty = 0.5) {
    const double p = phase - std::floor(phase);
    switch (wave) {
    case Wave::Sine:
        return std::sin(p * kTwoPi);
    case Wave::Triangle:
        return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
    case Wave::Square:
        return p < duty ? 0.8 : -0.8; // squares are loud; trimmed to sit with the others
    case Wave::Saw:
        return 2.0 * p - 1.0;
    }
    return 0.0;
}

double midiToHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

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
        : m_rate(rate), m_loop(loop), m_samples(static_cast<std::size_t>(std::max(1.0, seconds * rate)), 0.0f) {}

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
            const std::size_t fade = std::min<std::size_t>(m_samples.size(), static_cast<std::size_t>(m_rate / 200));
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
double percEnv(double t, double dur, double attack) {
    if (t < 0.0 || t > dur)
        return 0.0;
    if (t < attack)
        return t / attack;
    return std::exp(-6.9 * (t - attack) / std::max(1e-6, dur - attack));
}

// Envelope for held notes: attack, short decay to a sustain level, release at the end.
double noteEnv(double t, double dur, double attack, double sustain, double release) {
    if (t < 0.0 || t > dur + release)
        return 0.0;
    double v;
    if (t < attack)
        v = t / attack;
    else
        v = sustain + (1.0 - sustain) * std::exp(-(t - attack) * 12.0);
    if (t > dur)
        v *= 1.0 - (t - dur) / release;
    return v;
}

struct Tone {
    double start = 0, dur = 0.1;
    double f0 = 440, f1 = 440; // exponential glide from f0 to f1
    Wave wave = Wave::Sine;
    double amp = 0.5;
    double attack = 0.004;
    double duty = 0.5;
    double vibrato = 0; // depth in semitones at 6 Hz
};

void tone(Mix& mix, const Tone& t) {
    const double dt = 1.0 / mix.rate();
    double phase = 0.0;
    const double ratio = t.f1 / t.f0;
    for (double x = 0.0; x < t.dur; x += dt) {
        const double f = t.f0 * std::pow(ratio, x / t.dur) * std::pow(2.0, t.vibrato * std::sin(x * kTwoPi * 6.0) / 12.0);
        phase += f * dt;
        mix.add(t.start + x, t.amp * percEnv(x, t.dur, t.attack) * waveAt(t.wave, phase, t.duty));
    }
}

struct Hiss {
    double start = 0, dur = 0.1;
    double amp = 0.5;
    double cutoff0 = 4000, cutoff1 = 4000; // low-pass corner, gliding
    double highpass = 0;                   // corner of a gentle high-pass, 0 for none
    double attack = 0.002;
    bool swell = false; // rise to the middle and fall again (a whoosh) instead of a hit
    std::uint32_t seed = 1;
};

void hiss(Mix& mix, const Hiss& h) {
    Noise noise(h.seed);
    const double dt = 1.0 / mix.rate();
    double low = 0.0, high = 0.0;
    for (double x = 0.0; x < h.dur; x += dt) {
        const double cutoff = h.cutoff0 * std::pow(h.cutoff1 / h.cutoff0, x / h.dur);
        const double a = 1.0 - std::exp(-kTwoPi * cutoff * dt);
        low += a * (noise.next() - low);
        double v = low;
        if (h.highpass > 0) {
            const double b = 1.0 - std::exp(-kTwoPi * h.highpass * dt);
            high += b * (low - high);
            v = low - high;
        }
        const double env = h.swell ? std::pow(std::sin(3.14159265 * x / h.dur), 2.0) : percEnv(x, h.dur, h.attack);
        mix.add(h.start + x, h.amp * env * v);
    }
}

// ---- effects -------------------------------------------------------------------------

std::vector<float> click(int rate) {
    Mix m(rate, 0.09, false);
    tone(m, {.start = 0, .dur = 0.06, .f0 = 1500, .f1 = 900, .wave = Wave::Sine, .amp = 0.8, .attack = 0.001});
    tone(m, {.start = 0, .dur = 0.03, .f0 = 3000, .f1 = 2400, .wave = Wave::Triangle, .amp = 0.25, .attack = 0.001});
    return m.finish(0.55);
}

std::vector<float> step(int rate) {
    Mix m(rate, 0.14, false);
    tone(m, {.start = 0, .dur = 0.1, .f0 = 150, .f1 = 70, .wave = Wave::Sine, .amp = 0.9, .attack = 0.003});
    hiss(m, {.start = 0, .dur = 0.07, .amp = 0.5, .cutoff0 = 1800, .cutoff1 = 400, .seed = 11});
    return m.finish(0.35);
}

std::vector<float> jump(int rate) {
    Mix m(rate, 0.3, false);
    tone(m, {.start = 0, .dur = 0.26, .f0 = 280, .f1 = 950, .wave = Wave::Square, .amp = 0.5, .attack = 0.005,
             .duty = 0.25});
    tone(m, {.start = 0, .dur = 0.26, .f0 = 140, .f1 = 475, .wave = Wave::Triangle, .amp = 0.4, .attack = 0.005});
    return m.finish(0.45);
}

std::vector<float> swing(int rate, int variant) {
    Mix m(rate, 0.24, false);
    hiss(m, {.start = 0, .dur = 0.2, .amp = 1.0, .cutoff0 = variant == 0 ? 900.0 : 1400.0,
             .cutoff1 = variant == 0 ? 4500.0 : 3000.0, .highpass = 300, .swell = true,
             .seed = static_cast<std::uint32_t>(21 + variant)});
    tone(m, {.start = 0.02, .dur = 0.15, .f0 = variant == 0 ? 500.0 : 420.0, .f1 = variant == 0 ? 260.0 : 200.0,
             .wave = Wave::Sine, .amp = 0.15, .attack = 0.05});
    return m.finish(0.5);
}

std::vector<float> hit(int rate, int variant) {
    Mix m(rate, 0.22, false);
    const double base = variant == 0 ? 210.0 : 170.0;
    tone(m, {.start = 0, .dur = 0.16, .f0 = base, .f1 = base * 0.35, .wave = Wave::Sine, .amp = 1.0, .attack = 0.001});
    hiss(m, {.start = 0, .dur = 0.06, .amp = 0.9, .cutoff0 = 6000, .cutoff1 = 900,
             .seed = static_cast<std::uint32_t>(31 + variant)});
    tone(m, {.start = 0, .dur = 0.05, .f0 = base * 3.1, .f1 = base * 1.5, .wave = Wave::Square, .amp = 0.2,
             .attack = 0.001});
    return m.finish(0.7);
}

std::vector<float> hitCritical(int rate, int variant) {
    Mix m(rate, 0.45, false);
    const double base = variant == 0 ? 180.0 : 150.0;
    tone(m, {.start = 0, .dur = 0.22, .f0 = base, .f1 = base * 0.3, .wave = Wave::Sine, .amp = 1.0, .attack = 0.001});
    hiss(m, {.start = 0, .dur = 0.12, .amp = 1.0, .cutoff0 = 9000, .cutoff1 = 700,
             .seed = static_cast<std::uint32_t>(41 + variant)});
    // A bright metallic ring on top makes the critical stand out from a plain hit.
    tone(m, {.start = 0.005, .dur = 0.38, .f0 = variant == 0 ? 1320.0 : 1180.0, .f1 = variant == 0 ? 1250.0 : 1120.0,
             .wave = Wave::Square, .amp = 0.22, .attack = 0.002, .duty = 0.3});
    tone(m, {.start = 0.005, .dur = 0.3, .f0 = variant == 0 ? 1980.0 : 1770.0, .f1 = variant == 0 ? 1900.0 : 1700.0,
             .wave = Wave::Sine, .amp = 0.18, .attack = 0.002});
    return m.finish(0.85);
}

std::vector<float> coin(int rate) {
    Mix m(rate, 0.36, false);
    tone(m, {.start = 0, .dur = 0.07, .f0 = midiToHz(83), .f1 = midiToHz(83), .wave = Wave::Square, .amp = 0.5,
             .attack = 0.001, .duty = 0.5});
    tone(m, {.start = 0.065, .dur = 0.28, .f0 = midiToHz(88), .f1 = midiToHz(88), .wave = Wave::Square, .amp = 0.5,
             .attack = 0.001, .duty = 0.5});
    return m.finish(0.45);
}

void ping(Mix& m, double start, double hz, double amp) {
    tone(m, {.start = start, .dur = 0.18, .f0 = hz, .f1 = hz * 0.995, .wave = Wave::Sine, .amp = amp, .attack = 0.001});
    tone(m, {.start = start, .dur = 0.08, .f0 = hz * 2.76, .f1 = hz * 2.74, .wave = Wave::Sine, .amp = amp * 0.4,
             .attack = 0.001});
}

std::vector<float> moneyFall(int rate) {
    Mix m(rate, 1.7, false);
    Noise n(51);
    for (int i = 0; i < 34; ++i) {
        const double t = 1.45 * std::pow((i + 0.5 * (n.next() + 1.0)) / 34.0, 1.3);
        ping(m, t, 2200.0 + 1400.0 * (n.next() + 1.0), 0.35 + 0.15 * n.next());
    }
    hiss(m, {.start = 0, .dur = 1.6, .amp = 0.12, .cutoff0 = 7000, .cutoff1 = 5000, .highpass = 2500, .swell = true,
             .seed = 52});
    return m.finish(0.5);
}

std::vector<float> moneySplash(int rate) {
    Mix m(rate, 0.9, false);
    hiss(m, {.start = 0, .dur = 0.5, .amp = 1.0, .cutoff0 = 5000, .cutoff1 = 500, .attack = 0.004, .seed = 61});
    tone(m, {.start = 0, .dur = 0.25, .f0 = 120, .f1 = 55, .wave = Wave::Sine, .amp = 0.8, .attack = 0.002});
    Noise n(62);
    for (int i = 0; i < 12; ++i)
        ping(m, 0.04 + 0.6 * (n.next() + 1.0) / 2.0, 2500.0 + 1200.0 * (n.next() + 1.0), 0.3);
    return m.finish(0.6);
}

std::vector<float> chestLand(int rate) {
    Mix m(rate, 0.3, false);
    tone(m, {.start = 0, .dur = 0.16, .f0 = 190, .f1 = 85, .wave = Wave::Sine, .amp = 1.0, .attack = 0.001});
    tone(m, {.start = 0, .dur = 0.09, .f0 = 420, .f1 = 300, .wave = Wave::Triangle, .amp = 0.4, .attack = 0.001});
    hiss(m, {.start = 0, .dur = 0.08, .amp = 0.6, .cutoff0 = 2500, .cutoff1 = 600, .seed = 71});
    // The lid rattles once after the thump.
    hiss(m, {.start = 0.09, .dur = 0.05, .amp = 0.3, .cutoff0 = 3000, .cutoff1 = 1200, .seed = 72});
    tone(m, {.start = 0.09, .dur = 0.06, .f0 = 520, .f1 = 400, .wave = Wave::Triangle, .amp = 0.2, .attack = 0.001});
    return m.finish(0.5);
}

std::vector<float> arpeggio(int rate, std::initializer_list<int> notes, double stepSeconds, double lastHold, Wave wave,
                            double peak) {
    const double total = stepSeconds * static_cast<double>(notes.size()) + lastHold;
    Mix m(rate, total + 0.05, false);
    double t = 0.0;
    std::size_t k = 0;
    for (int note : notes) {
        const bool last = ++k == notes.size();
        const double dur = last ? lastHold : stepSeconds * 2.2;
        tone(m, {.start = t, .dur = dur, .f0 = midiToHz(note), .f1 = midiToHz(note), .wave = wave, .amp = 0.5,
                 .attack = 0.003, .duty = 0.25, .vibrato = last ? 0.15 : 0.0});
        tone(m, {.start = t, .dur = dur * 0.8, .f0 = midiToHz(note + 12), .f1 = midiToHz(note + 12),
                 .wave = Wave::Sine, .amp = 0.18, .attack = 0.003});
        t += stepSeconds;
    }
    return m.finish(peak);
}

std::vector<float> chestPick(int rate) { return arpeggio(rate, {84, 88, 91}, 0.045, 0.16, Wave::Triangle, 0.45); }

std::vector<float> goldChest(int rate) {
    Mix m(rate, 0.95, false);
    const int notes[] = {79, 84, 88, 91, 96};
    for (int i = 0; i < 5; ++i)
        tone(m, {.start = i * 0.07, .dur = i == 4 ? 0.55 : 0.2, .f0 = midiToHz(notes[i]), .f1 = midiToHz(notes[i]),
                 .wave = Wave::Triangle, .amp = 0.5, .attack = 0.002, .vibrato = i == 4 ? 0.2 : 0.0});
    Noise n(81);
    for (int i = 0; i < 10; ++i)
        ping(m, 0.3 + 0.5 * (n.next() + 1.0) / 2.0, 3200.0 + 1500.0 * (n.next() + 1.0), 0.18);
    return m.finish(0.55);
}

std::vector<float> treasure(int rate) {
    Mix m(rate, 1.0, false);
    const int notes[] = {67, 71, 74, 79};
    for (int i = 0; i < 4; ++i)
        tone(m, {.start = i * 0.09, .dur = 0.9 - i * 0.09, .f0 = midiToHz(notes[i]), .f1 = midiToHz(notes[i]),
                 .wave = Wave::Square, .amp = 0.28, .attack = 0.004, .duty = 0.25});
    tone(m, {.start = 0.36, .dur = 0.6, .f0 = midiToHz(91), .f1 = midiToHz(91), .wave = Wave::Sine, .amp = 0.35,
             .attack = 0.004, .vibrato = 0.2});
    return m.finish(0.55);
}

std::vector<float> good(int rate) {
    Mix m(rate, 1.1, false);
    const int run[] = {72, 76, 79};
    for (int i = 0; i < 3; ++i)
        tone(m, {.start = i * 0.1, .dur = 0.14, .f0 = midiToHz(run[i]), .f1 = midiToHz(run[i]), .wave = Wave::Square,
                 .amp = 0.35, .attack = 0.003, .duty = 0.25});
    // Held major chord with the top note a fourth above: the "level up" landing.
    for (int note : {72, 76, 79, 84})
        tone(m, {.start = 0.3, .dur = 0.75, .f0 = midiToHz(note), .f1 = midiToHz(note),
                 .wave = note == 84 ? Wave::Square : Wave::Triangle, .amp = note == 84 ? 0.25 : 0.3, .attack = 0.005,
                 .duty = 0.25, .vibrato = 0.12});
    return m.finish(0.55);
}

std::vector<float> petAttack(int rate, int variant) {
    Mix m(rate, 0.2, false);
    if (variant == 0) {
        tone(m, {.start = 0, .dur = 0.13, .f0 = 1300, .f1 = 380, .wave = Wave::Square, .amp = 0.45, .attack = 0.002,
                 .duty = 0.25});
    } else {
        tone(m, {.start = 0, .dur = 0.07, .f0 = 700, .f1 = 1500, .wave = Wave::Triangle, .amp = 0.6, .attack = 0.002});
        tone(m, {.start = 0.06, .dur = 0.1, .f0 = 1500, .f1 = 900, .wave = Wave::Triangle, .amp = 0.5, .attack = 0.002});
    }
    hiss(m, {.start = 0, .dur = 0.05, .amp = 0.25, .cutoff0 = 6000, .cutoff1 = 2000, .seed = 91});
    return m.finish(0.45);
}

// ---- music ---------------------------------------------------------------------------

struct Note {
    double beat;
    double beats;
    int midi;
};

// Appends notes given as (midi, length in beats) pairs one after another; midi 0 is a rest.
void phrase(std::vector<Note>& out, double& beat, std::initializer_list<std::pair<int, double>> notes) {
    for (auto [midi, len] : notes) {
        if (midi > 0)
            out.push_back({beat, len, midi});
        beat += len;
    }
}

void kick(Mix& m, double t, double amp) {
    tone(m, {.start = t, .dur = 0.18, .f0 = 130, .f1 = 45, .wave = Wave::Sine, .amp = amp, .attack = 0.001});
}
void snare(Mix& m, double t, double amp, std::uint32_t seed) {
    hiss(m, {.start = t, .dur = 0.16, .amp = amp, .cutoff0 = 7000, .cutoff1 = 2500, .highpass = 700, .seed = seed});
    tone(m, {.start = t, .dur = 0.07, .f0 = 240, .f1 = 170, .wave = Wave::Triangle, .amp = amp * 0.5, .attack = 0.001});
}
void hat(Mix& m, double t, double amp, std::uint32_t seed) {
    hiss(m, {.start = t, .dur = 0.04, .amp = amp, .cutoff0 = 12000, .cutoff1 = 9000, .highpass = 6000, .seed = seed});
}

struct Voice {
    Wave wave;
    double amp;
    double duty;
    double vibrato;
    double sustain;
};

void play(Mix& m, const std::vector<Note>& notes, double beatSeconds, const Voice& v, int transpose = 0) {
    const double dt = 1.0 / m.rate();
    for (const Note& n : notes) {
        const double f = midiToHz(n.midi + transpose);
        const double dur = n.beats * beatSeconds * 0.92;
        const double release = 0.06;
        double phase = 0.0;
        const double start = n.beat * beatSeconds;
        for (double x = 0.0; x < dur + release; x += dt) {
            // Vibrato fades in so short notes stay clean.
            const double vib = v.vibrato * std::min(1.0, x / 0.25) * std::sin(x * kTwoPi * 5.5);
            phase += f * std::pow(2.0, vib / 12.0) * dt;
            m.add(start + x, v.amp * noteEnv(x, dur, 0.008, v.sustain, release) * waveAt(v.wave, phase, v.duty));
        }
    }
}

// Cheerful battle loop: C major, I-vi-IV-V twice, lead, bass, arpeggio and light drums.
std::vector<float> battleMusic(int rate) {
    constexpr double bpm = 112.0;
    const double beat = 60.0 / bpm;
    constexpr int bars = 8;
    Mix m(rate, bars * 4 * beat, true);

    std::vector<Note> lead;
    double b = 0;
    phrase(lead, b, {{76, 1}, {79, 0.5}, {76, 0.5}, {72, 1}, {79, 1}});
    phrase(lead, b, {{81, 1}, {84, 0.5}, {81, 0.5}, {76, 1.5}, {0, 0.5}});
    phrase(lead, b, {{77, 0.5}, {79, 0.5}, {81, 1}, {84, 1}, {81, 1}});
    phrase(lead, b, {{79, 1.5}, {77, 0.5}, {76, 1}, {74, 1}});
    phrase(lead, b, {{76, 1}, {79, 0.5}, {76, 0.5}, {84, 1}, {83, 0.5}, {84, 0.5}});
    phrase(lead, b, {{81, 1}, {76, 1}, {81, 0.5}, {83, 0.5}, {84, 1}});
    phrase(lead, b, {{86, 1}, {84, 0.5}, {81, 0.5}, {77, 1}, {81, 1}});
    phrase(lead, b, {{79, 1}, {83, 0.5}, {86, 0.5}, {79, 1.5}, {0, 0.5}});
    play(m, lead, beat, {Wave::Square, 0.22, 0.25, 0.18, 0.55});

    const int roots[bars] = {48, 45, 41, 43, 48, 45, 41, 43};
    const bool minor[bars] = {false, true, false, false, false, true, false, false};
    std::vector<Note> bass, arp;
    for (int bar = 0; bar < bars; ++bar) {
        const double s = bar * 4.0;
        const int r = roots[bar];
        for (auto [off, len, iv] : std::initializer_list<std::tuple<double, double, int>>{
                 {0, 0.9, 0}, {1, 0.45, 12}, {1.5, 0.45, 7}, {2, 0.9, 0}, {3, 0.45, 12}, {3.5, 0.45, 7}})
            bass.push_back({s + off, len, r + iv});
        const int third = minor[bar] ? 3 : 4;
        const int chord[8] = {0, third, 7, 12, 7, third, 0, third};
        for (int k = 0; k < 8; ++k)
            arp.push_back({s + k * 0.5, 0.45, r + 24 + chord[k]});
    }
    play(m, bass, beat, {Wave::Triangle, 0.5, 0.5, 0.0, 0.7});
    play(m, arp, beat, {Wave::Triangle, 0.12, 0.5, 0.0, 0.3});

    for (int k = 0; k < bars * 4; ++k) {
        const double t = k * beat;
        if (k % 2 == 0)
            kick(m, t, 0.55);
        else
            snare(m, t, 0.25, static_cast<std::uint32_t>(100 + k));
        hat(m, t + beat * 0.5, 0.08, static_cast<std::uint32_t>(300 + k));
    }
    return m.finish(0.42);
}

// Skill music: faster and brighter in A minor, driving bass and a sixteenth arpeggio.
std::vector<float> skillMusic(int rate) {
    constexpr double bpm = 144.0;
    const double beat = 60.0 / bpm;
    constexpr int bars = 8;
    Mix m(rate, bars * 4 * beat, true);

    const int roots[4] = {45, 41, 48, 43};
    const bool minor[4] = {true, false, false, false};
    std::vector<Note> bass, arp, lead;
    for (int bar = 0; bar < bars; ++bar) {
        const double s = bar * 4.0;
        const int r = roots[bar % 4];
        for (int k = 0; k < 8; ++k)
            bass.push_back({s + k * 0.5, 0.4, r + (k % 2 == 1 ? 12 : 0)});
        const int third = minor[bar % 4] ? 3 : 4;
        const int chord[4] = {0, third, 7, 12};
        for (int k = 0; k < 16; ++k)
            arp.push_back({s + k * 0.25, 0.22, r + 24 + chord[(k % 4 + (k / 4) % 2) % 4] + (bar >= 4 ? 12 : 0)});
    }
    double b = 0;
    for (int half = 0; half < 2; ++half) {
        phrase(lead, b, {{81, 1.5}, {84, 0.5}, {83, 1}, {79, 1}});
        phrase(lead, b, {{77, 1.5}, {81, 0.5}, {79, 1}, {77, 1}});
        phrase(lead, b, {{76, 1}, {79, 1}, {84, 1}, {83, 0.5}, {84, 0.5}});
        if (half == 0)
            phrase(lead, b, {{86, 2}, {83, 1}, {79, 1}});
        else
            phrase(lead, b, {{83, 1}, {86, 1}, {88, 2}});
    }
    play(m, bass, beat, {Wave::Saw, 0.32, 0.5, 0.0, 0.6});
    play(m, arp, beat, {Wave::Square, 0.09, 0.125, 0.0, 0.4});
    play(m, lead, beat, {Wave::Square, 0.2, 0.5, 0.22, 0.6});
    for (int k = 0; k < bars * 4; ++k) {
        const double t = k * beat;
        kick(m, t, 0.6);
        if (k % 2 == 1)
            snare(m, t, 0.3, static_cast<std::uint32_t>(500 + k));
        hat(m, t + beat * 0.25, 0.05, static_cast<std::uint32_t>(700 + k));
        hat(m, t + beat * 0.5, 0.09, static_cast<std::uint32_t>(900 + k));
        hat(m, t + beat * 0.75, 0.05, static_cast<std::uint32_t>(1100 + k));
    }
    return m.finish(0.45);
}

} // namespace

std::span<const std::string_view> synthClipNames() { return kClipNames; }

bool isMusicClip(std::string_view name) { return name == "bgm" || name == "skill"; }

std::optional<std::vector<float>> synthesizeClip(std::string_view name, int sampleRate) {
    if (sampleRate < 8000 || sampleRate > 192000)
        return std::nullopt;
    const std::pair<std::string_view, std::function<std::vector<float>(int)>> table[] = {
        {"click", click},
        {"step", step},
        {"jump", jump},
        {"swing_0", [](int r) { return swing(r, 0); }},
        {"swing_1", [](int r) { return swing(r, 1); }},
        {"hit_0", [](int r) { return hit(r, 0); }},
        {"hit_1", [](int r) { return hit(r, 1); }},
        {"hit_critical_0", [](int r) { return hitCritical(r, 0); }},
        {"hit_critical_1", [](int r) { return hitCritical(r, 1); }},
        {"money", coin},
        {"moneyfall", moneyFall},
        {"moneysplash", moneySplash},
        {"chest", chestLand},
        {"chest_pick", chestPick},
        {"goldchest", goldChest},
        {"treasure", treasure},
        {"good", good},
        {"pet_attack_0", [](int r) { return petAttack(r, 0); }},
        {"pet_attack_1", [](int r) { return petAttack(r, 1); }},
        {"bgm", battleMusic},
        {"skill", skillMusic},
    };
    for (const auto& [clip, make] : table)
        if (clip == name)
            return make(sampleRate);
    return std::nullopt;
}

} // namespace hs::sdl
