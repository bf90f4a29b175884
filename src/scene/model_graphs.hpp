#pragma once
// The animation graphs of the models that only the game scene animates, as data. The hero's,
// the pets' and the monsters' graphs belong to the battle, whose set-up registers them.

#include "engine/animator.hpp"
#include "engine/scene.hpp"

#include <memory>

namespace hs {

// "diver" (both tower figures): int "m_iJump" 1..7, "m_iRest" 1..2, "m_Get" 1..4; states
// "idle", "rest01", "rest02", "jump_01".."jump_07", "getitem_01".."getitem_04".
std::shared_ptr<engine::AnimatorGraph> diverAnimatorGraph();

// Registers the scene's own graphs (the diver's) with a scene.
void registerModelGraphs(engine::Scene& scene);

} // namespace hs
