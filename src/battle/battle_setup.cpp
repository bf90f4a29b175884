// Builds the battle core's templates, graph and controllers into a scene.

#include "battle/battle_setup.hpp"

#include "battle/battle.hpp"
#include "battle/drop_chest.hpp"
#include "battle/monster_controller.hpp"
#include "battle/real_monster_controller.hpp"
#include "engine/animator.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "faces/faces.hpp"

namespace hs {

namespace {

// Size of each kind's picture in world units. The HP gauge is placed by the top (50 UI
// units a unit over 530): ordinary monsters are drawn 3.0-4.5 units tall, so 4.0 puts it
// above their heads. Elites (5.3-6.1) and the dragons (7.3) would push it into the day
// plaque and under the money strip, so theirs stop where the gauge still shows, above the
// elites' heads and on the dragon's brow.
constexpr Vec3 kMonsterBounds{3.6f, 4.0f, 1.4f};
constexpr Vec3 kEliteBounds{5.0f, 4.9f, 1.8f};
constexpr Vec3 kBossBounds{8.0f, 4.9f, 2.4f};
constexpr Vec3 kChestBounds{1.1f, 1.0f, 0.7f};
// Where the golden chest's button sits: just right of the chest's resting place as the
// battle camera shows it (the chest at UI x -460..-340), in UI units.
constexpr Vec3 kGoldChestButtonPosition{-280.0f, 476.0f, 0.0f};
constexpr float kGoldChestButtonSize = 170.0f;

void registerMonsterTemplate(engine::Scene& scene, const std::string& name, Vec3 bounds) {
    scene.registerTemplate(name, [name, bounds](engine::SceneObject& root) {
        root.visual = name;
        root.bounds = bounds;
        root.material.setFloat("_Alpha", 1.0f);
        root.material.setColour("_HitColor", {0.0f, 0.0f, 0.0f, 1.0f});
        root.addComponent<engine::Animator>(root.scene().animatorGraph("monster"));
    });
}

void registerChestTemplate(engine::Scene& scene, const std::string& name) {
    scene.registerTemplate(name, [name](engine::SceneObject& root) {
        root.visual = name;
        root.bounds = kChestBounds;
        root.material.setFloat("_Alpha", 1.0f);
        root.addComponent<DropChest>();
    });
}

} // namespace

void AddBattleTemplates(engine::Scene& scene) {
    scene.registerAnimatorGraph(MonsterAnimatorGraph());
    // The names come from the controller's own lists, so templates and lists cannot drift.
    const MonsterController lists;
    for (const std::string& name : lists.m_Monsters)
        registerMonsterTemplate(scene, name, kMonsterBounds);
    for (const std::string& name : lists.m_EliteMonsters)
        registerMonsterTemplate(scene, name, kEliteBounds);
    for (const std::string& name : lists.m_BossMonsters)
        registerMonsterTemplate(scene, name, kBossBounds);
    registerChestTemplate(scene, Battle::DROP_BOX_TEMPLATE);
    registerChestTemplate(scene, Battle::DROP_GOLD_BOX_TEMPLATE);
}

void AddBattleCore(engine::Scene& scene, engine::SceneObject* uiParent) {
    AddBattleTemplates(scene);

    // Registration order is set-up order: the line-ups exist before the battle places them.
    scene.createObject(names::kMonsters).addComponent<MonsterController>();
    scene.createObject(names::kRealMonsters).addComponent<RealMonsterController>();
    Battle& battle = scene.createObject(names::kBattle).addComponent<Battle>();

    if (!uiParent)
        uiParent = scene.findObject(names::kBattleView);
    engine::SceneObject& parent = uiParent ? *uiParent : scene.uiRoot();

    engine::SceneObject& button = scene.createObject(names::kGoldChestButton, &parent);
    button.setPosition(kGoldChestButtonPosition);
    auto& sprite = button.addComponent<engine::Sprite>();
    sprite.size = {kGoldChestButtonSize, kGoldChestButtonSize};
    sprite.spriteName = "GUI_button_goldchest";
    auto& b = button.addComponent<engine::Button>();
    b.size = sprite.size;
    b.normalSprite = sprite.spriteName;
    b.onClick.push_back([&battle] { battle.OnClickGoldChest(); });
    button.setActive(false);
    battle.m_btnGoldBoxOpen = &b;

    if (auto* tap = parent.getComponent<engine::TapArea>())
        tap->onTap.push_back([&battle](engine::Vec2) { battle.OnClickMainScreen(); });
}

} // namespace hs
