#pragma once
// worldPosition: a scene object's world position as SceneObject::position() gives it, read in
// place for an object with no parent (the walkers' positions are read every frame).

#include "engine/scene_object.hpp"

namespace hs {

inline platform::Vec3 worldPosition(const engine::SceneObject& o) {
    return o.parent() ? o.position() : o.localPosition();
}

} // namespace hs
