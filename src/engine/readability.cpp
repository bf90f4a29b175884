/*
 * Stores each setting and raises the shared serial only when the stored value really differs, so
 * repeating a setting triggers no redrawing.
 */
#include "engine/readability.hpp"

namespace hs::engine {

bool Readability::isTextPercent(int percent) {
    for (int p : kTextPercents)
        if (p == percent)
            return true;
    return false;
}

bool Readability::setTextPercent(int percent) {
    if (!isTextPercent(percent))
        return false;
    // Setting 125 twice in a row returns true both times but counts one change.
    if (percent != m_textPercent) {
        m_textPercent = percent;
        ++m_serial;
    }
    return true;
}

void Readability::setColourBlindPalette(bool on) {
    if (on != m_colourBlindPalette) {
        m_colourBlindPalette = on;
        ++m_serial;
    }
}

void Readability::setReducedMotion(bool on) {
    if (on != m_reducedMotion) {
        m_reducedMotion = on;
        ++m_serial;
    }
}

} // namespace hs::engine
