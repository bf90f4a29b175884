#pragma once
// The battle's controllers as layout files name them, with the wire slots through which a
// layout hands them their scene objects.

namespace hs::engine {
class LayoutRegistry;
} // namespace hs::engine

namespace hs {

// Background, Player, PlayerController, PetController, EffectController and
// BattleUIController (the engine's types must be registered first).
void RegisterBattleLayoutTypes(engine::LayoutRegistry& registry);

// The engine's types and the battle's, made once: what the battle's view is loaded with.
const engine::LayoutRegistry& BattleLayoutTypes();

} // namespace hs
