/*
 * Loads the popup layout into a scene with the caller's types.
 */
#include "ui/popup_setup.hpp"

namespace hs {

engine::LayoutInstance AddPopups(engine::Scene& scene, const engine::LayoutRegistry& types) {
    return engine::loadLayout(scene, kPopupsLayout, types);
}

} // namespace hs
