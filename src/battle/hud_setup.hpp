#pragma once
// Builds the battle's view into a scene: the hero with his weapons and trail, the pets, the
// hit effects, the maps and blackouts, and the HUD with its widgets and number templates —
// the objects "PlayerController", "PetController", "EffectController", "BGController" and
// "UIBattleController". Call it before AddBattleCore (the background and the hero are set
// up before the battle).

#include "battle/battle_layout_types.hpp"
#include "engine/layout.hpp"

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

// The view's layout file: the blackouts, the hero's model, the view's controllers and the HUD.
inline constexpr const char* kBattleHudLayout = "layouts/battle_hud.xml";

// The templates, then every object of the battle's view from its layout. The HUD goes under
// "MainUI", which the scene must have, and uses the money strip's labels "lblChests",
// "lblMoney", "lblStones" and "lblScrolls" when the scene has them (labels of its own in
// their place otherwise).
// Returns what the layout built. types: the component types the layout may name (the game
// scene passes every layer's; the battle's own are enough for the view alone).
engine::LayoutInstance AddBattleView(engine::Scene& scene,
                                     const engine::LayoutRegistry& types = BattleLayoutTypes());

} // namespace hs
