#pragma once
// Builds the tower's view into a scene: its templates and the objects of its layout.

#include "engine/layout.hpp"

namespace hs {

namespace engine {
class Scene;
}

inline constexpr const char* kTowerLayout = "layouts/tower.xml";

// The wall piece, the gold piece and the rank row templates.
void AddTowerTemplates(engine::Scene& scene);
// The templates and the view of the tower's layout; its tap area sends the diver.
engine::LayoutInstance AddTowerView(engine::Scene& scene, const engine::LayoutRegistry& types);

} // namespace hs
