#pragma once
// The animation graphs of the game's animated models, as data, one per model kind.

#include "engine/animator.hpp"
#include "engine/scene.hpp"

#include <memory>

namespace hs {

// "hero": bool "IsMoving", "IsWaiting"; runs ("move_run", a walk event per step) while
// moving, idles ("idle") while waiting, and loops the attack ("attack_00") otherwise, whose
// clip raises AnimationEvent with 1.0 at the swing and other values around it.
std::shared_ptr<engine::AnimatorGraph> heroAnimatorGraph();
// "monster": bool "IsMoving", "IsDead"; "move", "attack_00", "die" (not looping).
std::shared_ptr<engine::AnimatorGraph> monsterAnimatorGraph();
// "pet": bool "IsMoving", "IsWaiting", "IsAttack"; "move_run", "idle", "attack_00".
std::shared_ptr<engine::AnimatorGraph> petAnimatorGraph();
// "diver" (both tower figures): int "m_iJump" 1..7, "m_iRest" 1..2, "m_Get" 1..4; states
// "idle", "rest01", "rest02", "jump_01".."jump_07", "getitem_01".."getitem_04".
std::shared_ptr<engine::AnimatorGraph> diverAnimatorGraph();

// Registers the four graphs with a scene.
void registerModelGraphs(engine::Scene& scene);

} // namespace hs
