#pragma once
// The animator graphs of the hero and the pets, as data.

#include <memory>

namespace hs::engine {
class AnimatorGraph;
}

namespace hs {

// "hero": bool "IsMoving" (default true), "IsWaiting". "move_run" while moving (a
// WalkAnimationEvent at each of its two steps), "idle" while waiting, else the looping
// "attack_00" of one strike period whose clip raises AnimationEvent with 0 at the wind-up,
// 1.0 at the swing and 0.5 at the follow-through.
std::shared_ptr<engine::AnimatorGraph> HeroAnimatorGraph();
// "pet": bool "IsMoving" (default true), "IsWaiting", "IsAttack". "attack_00" while
// "IsAttack" (the pet clears it near the clip's end), else "move_run" while moving, else
// "idle".
std::shared_ptr<engine::AnimatorGraph> PetAnimatorGraph();

} // namespace hs
