#pragma once
// Every component type the game's layout files may name: the engine's and each layer's
// controllers.

namespace hs::engine {
class LayoutRegistry;
} // namespace hs::engine

namespace hs {

// Made once, on first use.
const engine::LayoutRegistry& gameLayoutTypes();

} // namespace hs
