#include "battle/player_controller_graphs.hpp"

#include "engine/animator.hpp"

namespace hs {

using engine::AnimatorGraph;
using engine::AnimatorParameterType;
using engine::ConditionMode;

namespace {
engine::AnimatorCondition is(const char* p) {
    return {p, ConditionMode::If, 0};
}
engine::AnimatorCondition isNot(const char* p) {
    return {p, ConditionMode::IfNot, 0};
}
} // namespace

std::shared_ptr<AnimatorGraph> HeroAnimatorGraph() {
    auto g = std::make_shared<AnimatorGraph>();
    g->kind = "hero";
    // "IsMoving" starts false so that the set-up's SetMoving(true) is a real change and the
    // hero's moving flag is right from the first walk.
    g->parameters = {{"IsMoving", AnimatorParameterType::Bool, 0},
                     {"IsWaiting", AnimatorParameterType::Bool, 0}};
    g->states = {
        // Two steps per run cycle.
        {"move_run",
         0.6f,
         true,
         1.0f,
         {{0.25f, "WalkAnimationEvent", 0.0f}, {0.75f, "WalkAnimationEvent", 1.0f}}},
        {"idle", 1.2f, true, 1.0f, {}},
        // One swing per strike period (0.33 s): wind-up, the swing itself (1.0), and the
        // follow-through that lets the trail fade.
        {"attack_00",
         0.33f,
         true,
         1.0f,
         {{0.15f, "AnimationEvent", 0.0f}, {0.45f, "AnimationEvent", 1.0f}, {0.8f, "AnimationEvent", 0.5f}}},
    };
    g->defaultState = "move_run";
    g->transitions = {
        {"", "move_run", {is("IsMoving")}, std::nullopt},
        {"", "idle", {isNot("IsMoving"), is("IsWaiting")}, std::nullopt},
        {"", "attack_00", {isNot("IsMoving"), isNot("IsWaiting")}, std::nullopt},
    };
    return g;
}

std::shared_ptr<AnimatorGraph> PetAnimatorGraph() {
    auto g = std::make_shared<AnimatorGraph>();
    g->kind = "pet";
    g->parameters = {{"IsMoving", AnimatorParameterType::Bool, 1},
                     {"IsWaiting", AnimatorParameterType::Bool, 0},
                     {"IsAttack", AnimatorParameterType::Bool, 0}};
    g->states = {
        {"move_run", 0.5f, true, 1.0f, {}},
        {"idle", 1.0f, true, 1.0f, {}},
        // The action: the pet clears "IsAttack" past 0.9 of it; holding the last pose until
        // then keeps a long frame from looping the action.
        {"attack_00", 0.6f, false, 1.0f, {}},
    };
    g->defaultState = "move_run";
    g->transitions = {
        {"", "attack_00", {is("IsAttack")}, std::nullopt},
        {"", "move_run", {is("IsMoving"), isNot("IsAttack")}, std::nullopt},
        {"", "idle", {isNot("IsMoving"), isNot("IsAttack")}, std::nullopt},
    };
    return g;
}

} // namespace hs
