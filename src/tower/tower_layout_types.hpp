#pragma once
// The tower's controllers as layout types, with the fields a layout wires.

namespace hs {
namespace engine {
class LayoutRegistry;
}

void RegisterTowerLayoutTypes(engine::LayoutRegistry& r);

} // namespace hs
