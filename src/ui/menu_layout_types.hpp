#pragma once
// The menu's component types for layout files.

namespace hs {

namespace engine {
class LayoutRegistry;
}

void RegisterMenuLayoutTypes(engine::LayoutRegistry& r);

} // namespace hs
