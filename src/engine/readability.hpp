#pragma once
// Readability: the player's reading and motion settings as the engine and the renderers see
// them (text size, the colour-blind-safe palette, reduced motion). They belong to the device,
// not to a game: the host owns one for the whole run, like the localization switch.

#include <cstdint>

namespace hs::engine {

// Holds the three settings and counts their changes.
class Readability {
public:
    // The text sizes a player can choose, in percent of the laid-out size.
    static constexpr int kTextPercents[3] = {100, 125, 150};
    // The longest a tween runs while motion is reduced; scale pops snap to their end.
    static constexpr float kReducedTweenSeconds = 0.12f;

    int textPercent() const { return m_textPercent; }
    float textScale() const { return static_cast<float>(m_textPercent) / 100.0f; }
    bool colourBlindPalette() const { return m_colourBlindPalette; }
    bool reducedMotion() const { return m_reducedMotion; }
    // A percent that is not one of kTextPercents is refused (false, nothing changes).
    bool setTextPercent(int percent);
    void setColourBlindPalette(bool on);
    void setReducedMotion(bool on);
    // Counts every change, so that what is drawn from the settings (laid-out text, palettes)
    // is redone once per change and never per frame.
    std::uint32_t serial() const { return m_serial; }

    static bool isTextPercent(int percent);

private:
    int m_textPercent = 100;
    bool m_colourBlindPalette = false;
    bool m_reducedMotion = false;
    std::uint32_t m_serial = 0;
};

} // namespace hs::engine
