#pragma once
// The shop tabs' component types for layout files.

namespace hs {

namespace engine {
class LayoutRegistry;
}

void RegisterShopLayoutTypes(engine::LayoutRegistry& r);

} // namespace hs
