#pragma once
// The popups' component types for layout files.

namespace hs {

namespace engine {
class LayoutRegistry;
}

void RegisterPopupLayoutTypes(engine::LayoutRegistry& r);

} // namespace hs
