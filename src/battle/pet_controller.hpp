#pragma once
// PetController ("PetController"): makes the three pets, shows those the player owns,
// keeps them behind the hero while he walks and lets them act every two seconds of
// fighting (pet 0 extra damage, pet 1 a sale, pet 2 only its animation).

#include "engine/component.hpp"
#include "faces/faces.hpp"

#include <array>
#include <memory>
#include <string>

namespace hs {
class BalanceController;
namespace engine {
class ConsoleRegistry;
class ParticleEffect;
} // namespace engine
} // namespace hs

namespace hs {

class Pet;
class PlayerControllerFace;

class PetController : public engine::Component, public PetControllerFace {
public:
    static constexpr int MAX_PETS = 3;
    // Seconds of fighting between two actions of a pet.
    static constexpr float PET_ACTION_TIME = 2.0f;
    // Pet 1 starts this far behind, so it acts one second after pet 0.
    static constexpr float PET1_START_TIMER = -1.0f;
    // While walking a pet keeps this x offset from the hero: -c + 1.9 by pet.
    static constexpr float PET_SPAWN_X[MAX_PETS]{5.27f, 6.38f, 7.39f};
    static constexpr float PET_FOLLOW_SHIFT = 1.9f;
    // The child effect of a pet model played with each action.
    static constexpr const char* PET_ATTACK_EFFECT = "pet_attack";

    // Pet model templates by pet index ("pet_0", "pet_1", "pet_2").
    std::array<std::string, MAX_PETS> m_PetModels{"pet_0", "pet_1", "pet_2"};
    std::array<Pet*, MAX_PETS> m_Pets{};
    std::array<engine::ParticleEffect*, MAX_PETS> m_PetAttackParticles{};
    // Time toward each pet's next action.
    std::array<float, MAX_PETS> m_fPetTimer{};
    BalanceController* m_BalanceController = nullptr;
    PlayerControllerFace* m_PlayerController = nullptr;
    SoundControllerFace* m_SoundController = nullptr;
    BattleFace* m_Battle = nullptr;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float dt) override;

    // Finds the collaborators, makes the pets and shows the owned ones.
    void Setup();
    // Shows the pets whose level is above 0, hides the others (nothing before set-up).
    void SetPets() override;
    // Forwarded to every pet.
    void SetMoving(bool bFlag);
    void SetWaiting(bool bFlag);
    void ResetAnimator();

    // The level of pet i in the game state (0 without the economy).
    int PetLevel(int i) const;
    void RegisterConsole(engine::ConsoleRegistry& console);

private:
    void Act(int i);
};

} // namespace hs
