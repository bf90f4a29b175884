#pragma once
// Builds the popups into a scene: the controller, the handler of their buttons and the
// panels of their layout, over everything else on the popup layer.

#include "engine/layout.hpp"

namespace hs {

namespace engine {
class Scene;
}

inline constexpr const char* kPopupsLayout = "layouts/popups.xml";

engine::LayoutInstance AddPopups(engine::Scene& scene, const engine::LayoutRegistry& types);

} // namespace hs
