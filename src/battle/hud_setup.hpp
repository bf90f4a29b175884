#pragma once
// Builds the battle's view into a scene: the hero with his weapons and trail, the pets, the
// hit effects, the maps and blackouts, and the HUD with its widgets and number templates —
// the objects "PlayerController", "PetController", "EffectController", "BGController" and
// "UIBattleController". Call it before AddBattleCore (the background and the hero are set
// up before the battle).

namespace hs::engine {
class Scene;
class SceneObject;
} // namespace hs::engine

namespace hs {

// Number of weapon models ("weapon_00" .. "weapon_84"), one per 20 weapon levels.
inline constexpr int WEAPON_MODELS = 85;

// The templates of the hero's weapons and trail, the pets, the hit effect, the maps and
// the floating numbers, and the "hero" and "pet" animator graphs.
void AddBattleViewTemplates(engine::Scene& scene);

// Every object of the battle's view. The HUD goes under "MainUI" (or the UI root when the
// scene has none) and reuses the money strip's labels "lblChests", "lblMoney", "lblStones"
// and "lblScrolls" when the scene has them.
void AddBattleView(engine::Scene& scene);

} // namespace hs
