#pragma once
// What the battle's figures keep of a model they made from a template.

#include <vector>

namespace hs::engine {
class SceneObject;
} // namespace hs::engine

namespace hs {

// Every drawn part of a model (the root and its descendants with a visual, active or not),
// depth first in child order: the parts whose materials a figure fades and flashes.
std::vector<engine::SceneObject*> drawnParts(engine::SceneObject& model);

} // namespace hs
