#pragma once
// The weapon and transport lists as layout types, with the fields a layout sets and wires.

namespace hs {
namespace engine {
class LayoutRegistry;
}

void RegisterUpgradeLayoutTypes(engine::LayoutRegistry& r);

} // namespace hs
