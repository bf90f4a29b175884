#include "battle/hud_setup.hpp"

#include "battle/battle_layout_types.hpp"
#include "battle/effect_controller.hpp"
#include "battle/floating_number.hpp"
#include "battle/pet.hpp"
#include "battle/pet_controller.hpp"
#include "battle/player_controller.hpp"
#include "battle/player_controller_graphs.hpp"
#include "engine/animator.hpp"
#include "engine/effects.hpp"
#include "engine/layout.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "faces/faces.hpp"
#include "platform/format.hpp"

#include <string>

namespace hs {

namespace {

using engine::SceneObject;

std::string weaponModel(int i) {
    return platform::Format("weapon_{0:00}", i);
}

// Where each pet's action shows, from its feet (world units): pet 0 breathes fire from its
// mouth, pet 1 shakes its coin bag, pet 2 glows above its head.
constexpr Vec3 kPetAttackPlace[PetController::MAX_PETS]{
    {0.67f, 1.12f, 0.0f}, {-0.41f, 0.67f, 0.0f}, {0.09f, 1.81f, 0.0f}};

} // namespace

void AddBattleViewTemplates(engine::Scene& scene) {
    scene.registerAnimatorGraph(HeroAnimatorGraph());
    scene.registerAnimatorGraph(PetAnimatorGraph());

    for (int i = 0; i < WEAPON_MODELS; ++i) {
        const std::string name = weaponModel(i);
        scene.registerTemplate(name, [name](SceneObject& root) {
            root.visual = name;
            root.bounds = {0.3f, 1.6f, 0.1f};
            // Grip end and tip of the blade; the hero's set-up slides them toward the grip.
            root.createChild(PlayerController::TRAIL_START_NODE).setLocalPosition({0.0f, 0.3f, 0.0f});
            root.createChild(PlayerController::TRAIL_END_NODE).setLocalPosition({0.0f, 1.5f, 0.0f});
        });
    }
    scene.registerTemplate("weapon_trail", [](SceneObject& root) {
        root.visual = "weapon_trail";
        root.addComponent<engine::TrailEffect>();
    });
    for (int i = 0; i < PetController::MAX_PETS; ++i) {
        const std::string name = "pet_" + std::to_string(i);
        const Vec3 attackPlace = kPetAttackPlace[i];
        scene.registerTemplate(name, [name, attackPlace, &scene](SceneObject& root) {
            root.visual = name;
            root.bounds = {2.0f, 2.0f, 0.8f};
            root.addComponent<engine::Animator>(scene.animatorGraph("pet"));
            SceneObject& burst = root.createChild(PetController::PET_ATTACK_EFFECT);
            // In world terms, whatever way the pet model is turned, so it shows where the
            // picture's mouth (or bag, or head) is; a little nearer than the pet itself.
            burst.setPosition(root.position() + attackPlace + Vec3{0.0f, 0.0f, -0.05f});
            burst.visual = "pet_attack";
            burst.addComponent<engine::ParticleEffect>().duration = 0.6f;
        });
    }
    scene.registerTemplate("hit_effect", [](SceneObject& root) {
        root.visual = "hit_effect";
        root.bounds = {1.2f, 1.2f, 0.1f};
        root.addComponent<engine::ParticleEffect>().duration = EffectController::HIT_EFFECT_LIFE;
    });
    for (const char* map :
         {"map_0", "map_1", "map_2", "map_3", "map_4", "map_2_far", "map_3_far", "map_4_far"}) {
        const std::string name = map;
        scene.registerTemplate(name, [name](SceneObject& root) {
            root.visual = name;
            root.bounds = {40.0f, 12.0f, 1.0f};
        });
    }
    RegisterFloatingNumberTemplates(scene);
}

engine::LayoutInstance AddBattleView(engine::Scene& scene, const engine::LayoutRegistry& types) {
    AddBattleViewTemplates(scene);
    engine::LayoutInstance view = engine::loadLayout(scene, kBattleHudLayout, types);
    auto& player = view.component<PlayerController>(names::kPlayer);
    for (int i = 0; i < WEAPON_MODELS; ++i)
        player.m_Weapons.push_back(weaponModel(i));
    return view;
}

} // namespace hs
