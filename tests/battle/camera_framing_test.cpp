// The battle camera shows every fixed place of the battle's world whole, inside the battle
// view and below the HUD's plaques (the game frame's camera is this projection; the scene's
// layout test holds it to that).

#include "battle/battle.hpp"
#include "battle/drop_chest.hpp"
#include "battle/pet.hpp"
#include "battle/pet_controller.hpp"
#include "engine/camera.hpp"
#include "engine/scene.hpp"
#include "engine/services.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace hs {
namespace {

using platform::Vec2;

// A picture standing on a world point: half its width and its height, in world units (the
// art's size at 75 pixels a unit, rounded up).
struct Place {
    std::string what;
    Vec3 at;
    float halfWidth;
    float height;
};

std::vector<Place> fixedPlaces() {
    constexpr float kChestHalf = 0.65f, kChestHeight = 1.2f;
    std::vector<Place> places{
        {"hero at the fight", {Battle::PLAYER_FIGHT_X, 0, Battle::PLAYER_START.z}, 2.2f, 4.4f},
        {"chests' drop point", DropChest::DROP_POSITION, kChestHalf, kChestHeight},
        // The bob of a waiting golden chest goes 0.1 above its place.
        {"golden chest's resting place", DropChest::GOLD_CHEST_POSITION + Vec3{0, 0.1f, 0}, 1.0f, 1.7f},
        {"storage point", DropChest::STORAGE_POSITION, kChestHalf * DropChest::END_SCALE,
         kChestHeight * DropChest::END_SCALE},
    };
    for (float x : {DropChest::LAND_MIN_X, DropChest::LAND_MAX_X})
        for (float z : {DropChest::LAND_MIN_Z, DropChest::LAND_MAX_Z})
            places.push_back({"landing field corner x " + std::to_string(x) + " z " + std::to_string(z),
                              {x, 0, z},
                              kChestHalf,
                              kChestHeight});
    for (int i = 0; i < PetController::MAX_PETS; ++i) {
        const Vec3 spawn = Pet::SPAWN_POSITIONS[i];
        const float behind =
            Battle::PLAYER_FIGHT_X - PetController::PET_SPAWN_X[i] + PetController::PET_FOLLOW_SHIFT;
        places.push_back(
            {"pet " + std::to_string(i) + " behind the hero", {behind, spawn.y, spawn.z}, 1.0f, 2.1f});
        places.push_back({"pet " + std::to_string(i) + "'s spawn place", spawn, 1.0f, 2.1f});
    }
    return places;
}

TEST(BattleCamera, ShowsEveryFixedPlaceWholeInsideTheView) {
    engine::HeadlessServices headless;
    engine::Scene scene(headless.services());
    auto& camera = scene.createObject("Camera").addComponent<engine::Camera>();
    camera.projection = engine::Projection::battleView();
    // The battle view on a 9:16 screen, below the day and sell plaques.
    constexpr float kLeft = -540, kRight = 540, kBottom = 0, kTop = 750;

    const float unitsPerWorldUnit = std::hypot(camera.projection.axisX.x, camera.projection.axisX.y);
    for (const Place& p : fixedPlaces()) {
        const Vec2 c = camera.worldToUi(p.at);
        const float k = camera.scaleAt(p.at) * unitsPerWorldUnit;
        EXPECT_GE(c.x - p.halfWidth * k, kLeft) << p.what;
        EXPECT_LE(c.x + p.halfWidth * k, kRight) << p.what;
        EXPECT_GE(c.y, kBottom) << p.what;
        EXPECT_LE(c.y + p.height * k, kTop) << p.what;
    }
    // The actors still face each other across the middle of the view.
    const Vec2 hero = camera.worldToUi({Battle::PLAYER_FIGHT_X, 0, Battle::PLAYER_START.z});
    const Vec2 monster = camera.worldToUi({Battle::MONSTER_FIGHT_X, 0, Battle::MONSTER_START.z});
    EXPECT_LT(hero.x, 0.0f);
    EXPECT_GT(monster.x, 0.0f);
    EXPECT_FLOAT_EQ(hero.y, monster.y);
}

} // namespace
} // namespace hs
