/*
 * Builds two looping backing tracks as mono sample buffers. Each track lists its parts as notes
 * timed in beats, either spelled out through phrase or computed from one chord root per bar, and
 * play turns those lists into samples added to a shared Mix. Drum hits go into the same Mix
 * directly. All parts must be in before finish, which scales the finished sum and moves the
 * samples out, so a voice's amp sets only its level relative to the others.
 */
#include "backends/sdl/synth_music.hpp"

#include "backends/sdl/synth_core.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <tuple>
#include <utility>

namespace hs::sdl::synth {

namespace {

// Times are in beats from the start of the loop; they become seconds only in play, so the tempo
// can change without touching the notes.
struct Note {
    double beat;
    double beats;
    int midi;
};

// Appends notes given as (midi, length in beats) pairs one after another; midi 0 is a rest.
void phrase(std::vector<Note>& out, double& beat, std::initializer_list<std::pair<int, double>> notes) {
    // The caller's beat is a running cursor, so successive calls join up. From 0, {76, 1}, {79,
    // 0.5} puts notes at beats 0 and 1 and leaves the cursor at 1.5.
    for (auto [midi, len] : notes) {
        if (midi > 0)
            out.push_back({beat, len, midi});
        beat += len;
    }
}

void kick(Mix& m, double t, double amp) {
    tone(m, {.start = t, .dur = 0.18, .f0 = 130, .f1 = 45, .wave = Wave::Sine, .amp = amp, .attack = 0.001});
}
// Noise gives the rattle and a short falling triangle at half the level gives the body. The seed
// picks the noise, so callers pass a different one per hit.
void snare(Mix& m, double t, double amp, std::uint32_t seed) {
    hiss(m, {.start = t,
             .dur = 0.16,
             .amp = amp,
             .cutoff0 = 7000,
             .cutoff1 = 2500,
             .highpass = 700,
             .seed = seed});
    tone(m, {.start = t,
             .dur = 0.07,
             .f0 = 240,
             .f1 = 170,
             .wave = Wave::Triangle,
             .amp = amp * 0.5,
             .attack = 0.001});
}
void hat(Mix& m, double t, double amp, std::uint32_t seed) {
    hiss(m, {.start = t,
             .dur = 0.04,
             .amp = amp,
             .cutoff0 = 12000,
             .cutoff1 = 9000,
             .highpass = 6000,
             .seed = seed});
}

// Filled by position in the play calls, so the order of the fields matters.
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
        // A note sounds for 92% of its length, which separates repeated pitches. One beat at 112
        // bpm lasts 0.536 s and sounds for 0.493 s; the loop below runs 0.06 s longer for the
        // release.
        const double dur = n.beats * beatSeconds * 0.92;
        const double release = 0.06;
        double phase = 0.0;
        const double start = n.beat * beatSeconds;
        for (double x = 0.0; x < dur + release; x += dt) {
            // Vibrato fades in so short notes stay clean.
            const double vib = v.vibrato * std::min(1.0, x / 0.25) * std::sin(x * kTwoPi * 5.5);
            // vib is in semitones, so 2^(vib/12) is the frequency ratio. Summing the steps,
            // instead of computing f * x, lets the pitch waver without jumps in the phase.
            const double step = f * std::pow(2.0, vib / 12.0) * dt;
            phase += step;
            m.add(start + x,
                  v.amp * noteEnv(x, dur, 0.008, v.sustain, release) * waveAt(v.wave, phase, v.duty, step));
        }
    }
}

} // namespace

// Cheerful battle loop: C major, I-vi-IV-V twice, lead, bass, arpeggio and light drums.
std::vector<float> battleMusic(int rate) {
    constexpr double bpm = 112.0;
    const double beat = 60.0 / bpm;
    constexpr int bars = 8;
    // 32 beats at 112 bpm make about 17.1 s. Loop mode carries the release of the last notes round
    // to the start.
    Mix m(rate, bars * 4 * beat, true);

    std::vector<Note> lead;
    double b = 0;
    // Each line below is one bar and must add up to 4 beats, or the lead drifts against the bass
    // and chords.
    phrase(lead, b, {{76, 1}, {79, 0.5}, {76, 0.5}, {72, 1}, {79, 1}});
    phrase(lead, b, {{81, 1}, {84, 0.5}, {81, 0.5}, {76, 1.5}, {0, 0.5}});
    phrase(lead, b, {{77, 0.5}, {79, 0.5}, {81, 1}, {84, 1}, {81, 1}});
    phrase(lead, b, {{79, 1.5}, {77, 0.5}, {76, 1}, {74, 1}});
    phrase(lead, b, {{76, 1}, {79, 0.5}, {76, 0.5}, {84, 1}, {83, 0.5}, {84, 0.5}});
    phrase(lead, b, {{81, 1}, {76, 1}, {81, 0.5}, {83, 0.5}, {84, 1}});
    phrase(lead, b, {{86, 1}, {84, 0.5}, {81, 0.5}, {77, 1}, {81, 1}});
    phrase(lead, b, {{79, 1}, {83, 0.5}, {86, 0.5}, {79, 1.5}, {0, 0.5}});
    play(m, lead, beat, {Wave::Square, 0.22, 0.25, 0.18, 0.55});

    // roots and minor are read with the same bar index and must stay in step.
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
        // Semitones above the root, up the chord and down again. For root 48 with a major third,
        // two octaves up, this plays 72, 76, 79, 84, 79, 76, 72, 76.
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
        // Every second group of four starts one chord tone later: indices 0, 1, 2, 3, then 1, 2,
        // 3, 0. From bar 4 on the figure sits an octave higher.
        for (int k = 0; k < 16; ++k)
            arp.push_back(
                {s + k * 0.25, 0.22, r + 24 + chord[(k % 4 + (k / 4) % 2) % 4] + (bar >= 4 ? 12 : 0)});
    }
    double b = 0;
    // Each half fills four bars, 16 beats; only its last bar differs.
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

} // namespace hs::sdl::synth
