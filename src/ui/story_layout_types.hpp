#pragma once
// The component types of the story and gallery layouts.

namespace hs {

namespace engine {
class LayoutRegistry;
}

void RegisterStoryLayoutTypes(engine::LayoutRegistry& r);

} // namespace hs
