#pragma once
// Makes every sound and music loop of the game in code at start: short effects from
// oscillators and noise with envelopes, and two music loops from a small sequencer.
// Nothing is loaded from disk, so the game sounds the same wherever it is built.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace hs::sdl {

// Names of the clips, as the scene's audio sources ask for them: "click", "step", "jump",
// "swing_0", "swing_1", "hit_0", "hit_1", "hit_critical_0", "hit_critical_1", "money",
// "moneyfall", "moneysplash", "chest", "chest_pick", "goldchest", "treasure", "good",
// "pet_attack_0", "pet_attack_1", and the loops "bgm" and "skill".
std::span<const std::string_view> synthClipNames();
bool isMusicClip(std::string_view name);

// Mono samples in -1..1 at `sampleRate`, or nothing for an unknown name. Music clips are
// whole loops: their last sample runs seamlessly into the first.
std::optional<std::vector<float>> synthesizeClip(std::string_view name, int sampleRate);

} // namespace hs::sdl
