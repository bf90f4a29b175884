/*
 * Moves three readability settings between the preferences store and the engine's settings object.
 * Loading checks each entry through one helper whose negative results tell a missing entry from a
 * bad one, and the caller then keeps or resets the setting. Saving writes all three entries before
 * a single flush.
 */
#include "economy/readability_store.hpp"

#include "engine/readability.hpp"
#include "platform/log.hpp"
#include "platform/prefs_store.hpp"

#include <string>

namespace hs {

namespace {

// -1: the entry is missing; -2: it holds something other than the values given.
int storedChoice(const platform::PrefsStore& store, std::string_view key, bool (*valid)(int)) {
    if (!store.HasKey(key))
        return -1;
    const int value = store.GetInt(key, -1);
    if (valid(value))
        return value;
    platform::log::warning("save store: \"" + std::string(key) + "\" holds " + std::to_string(value) +
                           ", which no readability button writes; using the default");
    return -2;
}

bool isFlag(int v) {
    return v == 0 || v == 1;
}

} // namespace

void LoadReadability(const platform::PrefsStore& store, engine::Readability& r) {
    const int percent = storedChoice(store, kTextSizeKey, &engine::Readability::isTextPercent);
    // A missing entry (-1) matches neither branch, so r keeps its current percentage.
    if (percent >= 0)
        r.setTextPercent(percent);
    else if (percent == -2)
        r.setTextPercent(100);
    const int palette = storedChoice(store, kColourBlindPaletteKey, &isFlag);
    // A bad entry (-2) also passes this test and is not equal to 1, so a stored 7 turns the
    // palette off.
    if (palette != -1)
        r.setColourBlindPalette(palette == 1);
    const int motion = storedChoice(store, kReducedMotionKey, &isFlag);
    if (motion != -1)
        r.setReducedMotion(motion == 1);
}

void SaveReadability(platform::PrefsStore& store, const engine::Readability& r) {
    store.SetInt(kTextSizeKey, r.textPercent());
    store.SetInt(kColourBlindPaletteKey, r.colourBlindPalette() ? 1 : 0);
    store.SetInt(kReducedMotionKey, r.reducedMotion() ? 1 : 0);
    store.Flush();
}

} // namespace hs
