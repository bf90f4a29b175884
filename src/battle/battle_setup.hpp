#pragma once
// Builds the battle core into a scene: the monster, chest and boss templates with their
// animator graph, "MonsterController", "RealMonsterController", "BattleController" and the
// golden chest's button.

namespace hs::engine {
class Scene;
class SceneObject;
} // namespace hs::engine

namespace hs {

// Templates (visual ids "monster/00".."monster/11", "elite/0".."elite/3", "boss/0",
// "boss/1", "chest", "chest_gold") and the "monster" animator graph.
void AddBattleTemplates(engine::Scene& scene);

// Everything of the battle core. Call it after the objects whose set-up must come first
// (the hero and the background: "BGController" is set up before the battle); the monster
// controllers are made here before "BattleController". uiParent is where the golden chest's
// button goes (the battle view; nullptr: the UI root). The battle view's tap area, when
// given, is wired to OnClickMainScreen.
void AddBattleCore(engine::Scene& scene, engine::SceneObject* uiParent = nullptr);

} // namespace hs
