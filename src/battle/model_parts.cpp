/*
 * Walks the model recursively into one shared vector, parent before children. The pointers are
 * borrowed, so a caller must drop the list when the model is destroyed.
 */
#include "battle/model_parts.hpp"

#include "engine/scene_object.hpp"

namespace hs {

namespace {
void collectDrawn(engine::SceneObject& o, std::vector<engine::SceneObject*>& out) {
    if (!o.visual.empty())
        out.push_back(&o);
    for (std::size_t i = 0; i < o.childCount(); ++i)
        collectDrawn(o.child(i), out);
}
} // namespace

std::vector<engine::SceneObject*> drawnParts(engine::SceneObject& model) {
    std::vector<engine::SceneObject*> parts;
    collectDrawn(model, parts);
    return parts;
}

} // namespace hs
