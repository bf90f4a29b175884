#pragma once
// The frame's controller as layout files name it, and the template its property icons are
// made from.

namespace hs::engine {
class LayoutRegistry;
class Scene;
} // namespace hs::engine

namespace hs {

// TabMainUI with its wire slots (the engine's types must be registered first).
void RegisterFrameLayoutTypes(engine::LayoutRegistry& registry);

// One property icon: a picture the frame copies 24 times into its strip.
void AddFrameTemplates(engine::Scene& scene);

} // namespace hs
