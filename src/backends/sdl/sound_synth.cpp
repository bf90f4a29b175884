/*
 * Builds each short effect by layering pitched tones and filtered noise into a Mix at a given
 * sample rate, then returning what its finish call yields. A caller hands a name to
 * synthesizeClip, which finds the matching builder in a table and runs it; the two music loops go
 * the same way, through battleMusic and skillMusic. Layers share one time axis in seconds from the
 * start of the clip, so start plus duration has to be weighed against the length the Mix was
 * given. The functions here keep no state between calls, so a repeated request renders the clip
 * again.
 */
#include "backends/sdl/sound_synth.hpp"

#include "backends/sdl/synth_core.hpp"
#include "backends/sdl/synth_music.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>

namespace hs::sdl {

namespace {

using namespace synth;

// Has to hold the same names as the table in synthesizeClip, since nothing links the two: a name
// found only here would be listed yet yield no samples. The size is fixed at 21, so adding a name
// means raising it too.
constexpr std::array<std::string_view, 21> kClipNames = {
    "click",          "step",           "jump",  "swing_0",      "swing_1",      "hit_0", "hit_1",
    "hit_critical_0", "hit_critical_1", "money", "moneyfall",    "moneysplash",  "chest", "chest_pick",
    "goldchest",      "treasure",       "good",  "pet_attack_0", "pet_attack_1", "bgm",   "skill"};

// Two falling tones start together; the higher, quieter one is gone after 0.03 s, leaving only the
// lower one for the second half of the sound.
std::vector<float> click(int rate) {
    Mix m(rate, 0.09, false);
    tone(m,
         {.start = 0, .dur = 0.06, .f0 = 1500, .f1 = 900, .wave = Wave::Sine, .amp = 0.8, .attack = 0.001});
    tone(m, {.start = 0,
             .dur = 0.03,
             .f0 = 3000,
             .f1 = 2400,
             .wave = Wave::Triangle,
             .amp = 0.25,
             .attack = 0.001});
    return m.finish(0.55);
}

std::vector<float> step(int rate) {
    Mix m(rate, 0.14, false);
    // The sine falling from 150 to 70 Hz gives the thud, and the short noise, whose cutoff closes
    // from 1800 to 400 Hz, the scuff over it.
    tone(m, {.start = 0, .dur = 0.1, .f0 = 150, .f1 = 70, .wave = Wave::Sine, .amp = 0.9, .attack = 0.003});
    hiss(m, {.start = 0, .dur = 0.07, .amp = 0.5, .cutoff0 = 1800, .cutoff1 = 400, .seed = 11});
    return m.finish(0.35);
}

std::vector<float> jump(int rate) {
    Mix m(rate, 0.3, false);
    tone(m, {.start = 0,
             .dur = 0.26,
             .f0 = 280,
             .f1 = 950,
             .wave = Wave::Square,
             .amp = 0.5,
             .attack = 0.005,
             .duty = 0.25});
    // Runs exactly an octave under the square for the whole glide, because both ends are halved
    // (280 to 140, 950 to 475). Changing only one end would make the two layers drift apart.
    tone(
        m,
        {.start = 0, .dur = 0.26, .f0 = 140, .f1 = 475, .wave = Wave::Triangle, .amp = 0.4, .attack = 0.005});
    return m.finish(0.45);
}

// Variant 0 opens its noise further (900 to 4500 Hz) than the other (1400 to 3000 Hz). Any value
// but 0 takes the second set of numbers, though the seed still follows the value itself.
std::vector<float> swing(int rate, int variant) {
    Mix m(rate, 0.24, false);
    hiss(m, {.start = 0,
             .dur = 0.2,
             .amp = 1.0,
             .cutoff0 = variant == 0 ? 900.0 : 1400.0,
             .cutoff1 = variant == 0 ? 4500.0 : 3000.0,
             .highpass = 300,
             .swell = true,
             .seed = static_cast<std::uint32_t>(21 + variant)});
    tone(m, {.start = 0.02,
             .dur = 0.15,
             .f0 = variant == 0 ? 500.0 : 420.0,
             .f1 = variant == 0 ? 260.0 : 200.0,
             .wave = Wave::Sine,
             .amp = 0.15,
             .attack = 0.05});
    return m.finish(0.5);
}

// Everything pitched hangs on base, so a variant shifts the whole blow: with 210 the body drops to
// 73.5 Hz, with 170 to 59.5 Hz. The noise and the square last 0.06 s and 0.05 s, so they mark only
// the impact while the sine carries on.
std::vector<float> hit(int rate, int variant) {
    Mix m(rate, 0.22, false);
    const double base = variant == 0 ? 210.0 : 170.0;
    tone(m, {.start = 0,
             .dur = 0.16,
             .f0 = base,
             .f1 = base * 0.35,
             .wave = Wave::Sine,
             .amp = 1.0,
             .attack = 0.001});
    hiss(m, {.start = 0,
             .dur = 0.06,
             .amp = 0.9,
             .cutoff0 = 6000,
             .cutoff1 = 900,
             .seed = static_cast<std::uint32_t>(31 + variant)});
    tone(m, {.start = 0,
             .dur = 0.05,
             .f0 = base * 3.1,
             .f1 = base * 1.5,
             .wave = Wave::Square,
             .amp = 0.2,
             .attack = 0.001});
    return m.finish(0.7);
}

std::vector<float> hitCritical(int rate, int variant) {
    Mix m(rate, 0.45, false);
    const double base = variant == 0 ? 180.0 : 150.0;
    tone(m, {.start = 0,
             .dur = 0.22,
             .f0 = base,
             .f1 = base * 0.3,
             .wave = Wave::Sine,
             .amp = 1.0,
             .attack = 0.001});
    hiss(m, {.start = 0,
             .dur = 0.12,
             .amp = 1.0,
             .cutoff0 = 9000,
             .cutoff1 = 700,
             .seed = static_cast<std::uint32_t>(41 + variant)});
    // A bright metallic ring on top makes the critical stand out from a plain hit.
    tone(m, {.start = 0.005,
             .dur = 0.38,
             .f0 = variant == 0 ? 1320.0 : 1180.0,
             .f1 = variant == 0 ? 1250.0 : 1120.0,
             .wave = Wave::Square,
             .amp = 0.22,
             .attack = 0.002,
             .duty = 0.3});
    // Starts a fifth above the square ring, at 1.5 times its pitch (1980 over 1320, 1770 over
    // 1180), and ends sooner, so the ring loses its upper part first.
    tone(m, {.start = 0.005,
             .dur = 0.3,
             .f0 = variant == 0 ? 1980.0 : 1770.0,
             .f1 = variant == 0 ? 1900.0 : 1700.0,
             .wave = Wave::Sine,
             .amp = 0.18,
             .attack = 0.002});
    return m.finish(0.85);
}

std::vector<float> coin(int rate) {
    Mix m(rate, 0.36, false);
    tone(m, {.start = 0,
             .dur = 0.07,
             .f0 = midiToHz(83),
             .f1 = midiToHz(83),
             .wave = Wave::Square,
             .amp = 0.5,
             .attack = 0.001,
             .duty = 0.5});
    // Enters 5 ms before the first note ends, so there is no gap between the two. Note 88 lies
    // five semitones above 83, and equal f0 and f1 hold each pitch steady.
    tone(m, {.start = 0.065,
             .dur = 0.28,
             .f0 = midiToHz(88),
             .f1 = midiToHz(88),
             .wave = Wave::Square,
             .amp = 0.5,
             .attack = 0.001,
             .duty = 0.5});
    return m.finish(0.45);
}

// One small metallic tinkle, added to a mix the caller owns and finishes. It sounds for 0.18 s
// after start, so callers need to leave that much room after their latest ping.
void ping(Mix& m, double start, double hz, double amp) {
    tone(m, {.start = start,
             .dur = 0.18,
             .f0 = hz,
             .f1 = hz * 0.995,
             .wave = Wave::Sine,
             .amp = amp,
             .attack = 0.001});
    // The overtone sits at 2.76 times the pitch, not at a whole multiple, which makes it ring like
    // struck metal rather than a musical note. It fades in less than half the time of the main
    // tone.
    tone(m, {.start = start,
             .dur = 0.08,
             .f0 = hz * 2.76,
             .f1 = hz * 2.74,
             .wave = Wave::Sine,
             .amp = amp * 0.4,
             .attack = 0.001});
}

std::vector<float> moneyFall(int rate) {
    Mix m(rate, 1.7, false);
    Noise n(51);
    for (int i = 0; i < 34; ++i) {
        // Each coin gets its own slot of 1/34 and a random place within it, so coins scatter
        // without leaving long holes. The power of 1.3 packs them closer at the start and thins
        // them out later. The latest possible start is 1.45 s, and with the 0.18 s of a ping that
        // ends at 1.63 s, inside the 1.7 s mix.
        const double t = 1.45 * std::pow((i + 0.5 * (n.next() + 1.0)) / 34.0, 1.3);
        ping(m, t, 2200.0 + 1400.0 * (n.next() + 1.0), 0.35 + 0.15 * n.next());
    }
    hiss(m, {.start = 0,
             .dur = 1.6,
             .amp = 0.12,
             .cutoff0 = 7000,
             .cutoff1 = 5000,
             .highpass = 2500,
             .swell = true,
             .seed = 52});
    return m.finish(0.5);
}

std::vector<float> moneySplash(int rate) {
    Mix m(rate, 0.9, false);
    hiss(m,
         {.start = 0, .dur = 0.5, .amp = 1.0, .cutoff0 = 5000, .cutoff1 = 500, .attack = 0.004, .seed = 61});
    tone(m, {.start = 0, .dur = 0.25, .f0 = 120, .f1 = 55, .wave = Wave::Sine, .amp = 0.8, .attack = 0.002});
    Noise n(62);
    // Unlike the slots in moneyFall, these starts are drawn freely between 0.04 and 0.64 s, so
    // coins may bunch together. The last can end at 0.82 s, before the 0.9 s mix runs out.
    for (int i = 0; i < 12; ++i)
        ping(m, 0.04 + 0.6 * (n.next() + 1.0) / 2.0, 2500.0 + 1200.0 * (n.next() + 1.0), 0.3);
    return m.finish(0.6);
}

std::vector<float> chestLand(int rate) {
    Mix m(rate, 0.3, false);
    tone(m, {.start = 0, .dur = 0.16, .f0 = 190, .f1 = 85, .wave = Wave::Sine, .amp = 1.0, .attack = 0.001});
    // This knock is over at 0.09 s, just when the rattle below begins.
    tone(
        m,
        {.start = 0, .dur = 0.09, .f0 = 420, .f1 = 300, .wave = Wave::Triangle, .amp = 0.4, .attack = 0.001});
    hiss(m, {.start = 0, .dur = 0.08, .amp = 0.6, .cutoff0 = 2500, .cutoff1 = 600, .seed = 71});
    // The lid rattles once after the thump.
    hiss(m, {.start = 0.09, .dur = 0.05, .amp = 0.3, .cutoff0 = 3000, .cutoff1 = 1200, .seed = 72});
    // Shares its start with the rattle's noise, so the two are heard as one knock; move them
    // together.
    tone(m, {.start = 0.09,
             .dur = 0.06,
             .f0 = 520,
             .f1 = 400,
             .wave = Wave::Triangle,
             .amp = 0.2,
             .attack = 0.001});
    return m.finish(0.5);
}

// Plays the notes one after another, each with a quieter octave above it, and holds the last with
// a light vibrato. An empty list adds no tones, leaving just the silent mix to finish.
std::vector<float> arpeggio(int rate, std::initializer_list<int> notes, double stepSeconds, double lastHold,
                            Wave wave, double peak) {
    // Counts a full step for the last note as well, although it starts one step earlier. For
    // chestPick this gives 3 * 0.045 + 0.16 = 0.295 s, plus 0.05, while the last note ends at 0.25
    // s.
    const double total = stepSeconds * static_cast<double>(notes.size()) + lastHold;
    Mix m(rate, total + 0.05, false);
    double t = 0.0;
    std::size_t k = 0;
    for (int note : notes) {
        const bool last = ++k == notes.size();
        // Inner notes last 2.2 steps, so each still sounds while the next two begin and the run
        // blends into a chord.
        const double dur = last ? lastHold : stepSeconds * 2.2;
        tone(m, {.start = t,
                 .dur = dur,
                 .f0 = midiToHz(note),
                 .f1 = midiToHz(note),
                 .wave = wave,
                 .amp = 0.5,
                 .attack = 0.003,
                 .duty = 0.25,
                 .vibrato = last ? 0.15 : 0.0});
        tone(m, {.start = t,
                 .dur = dur * 0.8,
                 .f0 = midiToHz(note + 12),
                 .f1 = midiToHz(note + 12),
                 .wave = Wave::Sine,
                 .amp = 0.18,
                 .attack = 0.003});
        t += stepSeconds;
    }
    return m.finish(peak);
}

std::vector<float> chestPick(int rate) {
    return arpeggio(rate, {84, 88, 91}, 0.045, 0.16, Wave::Triangle, 0.45);
}

std::vector<float> goldChest(int rate) {
    Mix m(rate, 0.95, false);
    // The fifth note is the landing: it starts at 0.28 s, is held longer and gets vibrato. The
    // coin sparkle below sets in from 0.3 s, just after it.
    const int notes[] = {79, 84, 88, 91, 96};
    for (int i = 0; i < 5; ++i)
        tone(m, {.start = i * 0.07,
                 .dur = i == 4 ? 0.55 : 0.2,
                 .f0 = midiToHz(notes[i]),
                 .f1 = midiToHz(notes[i]),
                 .wave = Wave::Triangle,
                 .amp = 0.5,
                 .attack = 0.002,
                 .vibrato = i == 4 ? 0.2 : 0.0});
    Noise n(81);
    for (int i = 0; i < 10; ++i)
        ping(m, 0.3 + 0.5 * (n.next() + 1.0) / 2.0, 3200.0 + 1500.0 * (n.next() + 1.0), 0.18);
    return m.finish(0.55);
}

std::vector<float> treasure(int rate) {
    Mix m(rate, 1.0, false);
    const int notes[] = {67, 71, 74, 79};
    // Each note is shorter by as much as it starts later, so all four end together at 0.9 s as a
    // full chord.
    for (int i = 0; i < 4; ++i)
        tone(m, {.start = i * 0.09,
                 .dur = 0.9 - i * 0.09,
                 .f0 = midiToHz(notes[i]),
                 .f1 = midiToHz(notes[i]),
                 .wave = Wave::Square,
                 .amp = 0.28,
                 .attack = 0.004,
                 .duty = 0.25});
    // Comes in at 4 * 0.09 s, the next beat of the same run, an octave above its last note.
    tone(m, {.start = 0.36,
             .dur = 0.6,
             .f0 = midiToHz(91),
             .f1 = midiToHz(91),
             .wave = Wave::Sine,
             .amp = 0.35,
             .attack = 0.004,
             .vibrato = 0.2});
    return m.finish(0.55);
}

std::vector<float> good(int rate) {
    Mix m(rate, 1.1, false);
    const int run[] = {72, 76, 79};
    // Steps of 0.1 s with notes of 0.14 s overlap slightly, and the chord lands at 0.3 s, where a
    // fourth note would have come.
    for (int i = 0; i < 3; ++i)
        tone(m, {.start = i * 0.1,
                 .dur = 0.14,
                 .f0 = midiToHz(run[i]),
                 .f1 = midiToHz(run[i]),
                 .wave = Wave::Square,
                 .amp = 0.35,
                 .attack = 0.003,
                 .duty = 0.25});
    // Held major chord with the top note a fourth above: the "level up" landing.
    for (int note : {72, 76, 79, 84})
        tone(m, {.start = 0.3,
                 .dur = 0.75,
                 .f0 = midiToHz(note),
                 .f1 = midiToHz(note),
                 .wave = note == 84 ? Wave::Square : Wave::Triangle,
                 .amp = note == 84 ? 0.25 : 0.3,
                 .attack = 0.005,
                 .duty = 0.25,
                 .vibrato = 0.12});
    return m.finish(0.55);
}

std::vector<float> petAttack(int rate, int variant) {
    Mix m(rate, 0.2, false);
    if (variant == 0) {
        tone(m, {.start = 0,
                 .dur = 0.13,
                 .f0 = 1300,
                 .f1 = 380,
                 .wave = Wave::Square,
                 .amp = 0.45,
                 .attack = 0.002,
                 .duty = 0.25});
    } else {
        tone(m, {.start = 0,
                 .dur = 0.07,
                 .f0 = 700,
                 .f1 = 1500,
                 .wave = Wave::Triangle,
                 .amp = 0.6,
                 .attack = 0.002});
        // Takes over at 1500 Hz, where the rising chirp ends, and overlaps it by 0.01 s, so the
        // two are heard as one up-and-down call.
        tone(m, {.start = 0.06,
                 .dur = 0.1,
                 .f0 = 1500,
                 .f1 = 900,
                 .wave = Wave::Triangle,
                 .amp = 0.5,
                 .attack = 0.002});
    }
    hiss(m, {.start = 0, .dur = 0.05, .amp = 0.25, .cutoff0 = 6000, .cutoff1 = 2000, .seed = 91});
    return m.finish(0.45);
}

} // namespace

// The span points at a constant array that lives as long as the program, so callers may keep it.
std::span<const std::string_view> synthClipNames() {
    return kClipNames;
}

// A new loop must be added here by hand as well as to the table; the match is exact and
// case-sensitive.
bool isMusicClip(std::string_view name) {
    return name == "bgm" || name == "skill";
}

std::optional<std::vector<float>> synthesizeClip(std::string_view name, int sampleRate) {
    // A rate out of range gives the same empty result as an unknown name, so callers can't tell
    // the two apart. Both limits are themselves accepted.
    if (sampleRate < 8000 || sampleRate > 192000)
        return std::nullopt;
    // The wrappers fix the variant, so that every entry takes just a sample rate.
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
    // Only the matching builder runs; the others cost no rendering.
    for (const auto& [clip, make] : table)
        if (clip == name)
            return make(sampleRate);
    return std::nullopt;
}

} // namespace hs::sdl
