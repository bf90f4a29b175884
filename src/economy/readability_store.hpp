#pragma once
// The readability settings' own entries in the local store, beside the chosen language and
// apart from the game record: a cloud load, an imported file or a game reset rewrites the
// record and leaves these alone.
//
//   "TextSize"            int, 100 / 125 / 150 (percent)
//   "ColourBlindPalette"  int, 0 or 1
//   "ReducedMotion"       int, 0 or 1

#include <string_view>

namespace hs::platform {
class PrefsStore;
}
namespace hs::engine {
class Readability;
}

namespace hs {

inline constexpr std::string_view kTextSizeKey = "TextSize";
inline constexpr std::string_view kColourBlindPaletteKey = "ColourBlindPalette";
inline constexpr std::string_view kReducedMotionKey = "ReducedMotion";

// The stored settings into r; a missing entry keeps r's value, one that holds something
// no button writes is logged (naming the entry and the value) and left at the default.
void LoadReadability(const platform::PrefsStore& store, engine::Readability& r);
// Writes the three entries and flushes them.
void SaveReadability(platform::PrefsStore& store, const engine::Readability& r);

} // namespace hs
