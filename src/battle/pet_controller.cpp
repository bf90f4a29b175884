/*
 * Gives three pet slots their life in battle. Set-up builds each Pet, finds its effect and shows
 * the pets with a level above 0. Each frame then takes one of two paths: in a fight the timers
 * grow and a due pet acts through Act, outside it the pet's x follows the hero. Pets, timers and
 * effects share one index, and a pet's level doubles as the strength of its action. A null entry
 * in m_Pets means set-up has not run, and the loops skip it.
 */
#include "battle/pet_controller.hpp"

#include "battle/pet.hpp"
#include "economy/balance_controller.hpp"
#include "engine/console_registry.hpp"
#include "engine/effects.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "faces/faces.hpp"

namespace hs {

void PetController::OnCreate() {
    RegisterConsole(scene().console());
}

void PetController::OnStart() {
    Setup();
}

void PetController::Setup() {
    engine::Scene& s = scene();
    // The collaborators come first, because SetPets at the end reads the levels through
    // m_BalanceController.
    m_BalanceController = &s.require<BalanceController>(names::kBalance);
    m_PlayerController = &s.require<PlayerControllerFace>(names::kPlayer);
    m_SoundController = &s.require<SoundControllerFace>(names::kSound);
    m_Battle = &s.require<BattleFace>(names::kBattle);

    for (int i = 0; i < MAX_PETS; ++i) {
        const auto ui = static_cast<std::size_t>(i);
        Pet& pet = object().addComponent<Pet>();
        pet.SetPet(i, m_PetModels[ui]);
        m_Pets[ui] = &pet;
        m_PetAttackParticles[ui] = nullptr;
        if (pet.m_PetObject) {
            for (engine::ParticleEffect* effect :
                 pet.m_PetObject->getComponentsInChildren<engine::ParticleEffect>(true))
                if (effect->object().name() == PET_ATTACK_EFFECT) {
                    // The first effect with the right name wins. It stays switched off until Act
                    // switches it on; a model without one leaves nullptr, which Act checks.
                    m_PetAttackParticles[ui] = effect;
                    effect->object().setActive(false);
                    break;
                }
        }
        m_fPetTimer[ui] = 0.0f;
    }
    // Pet 1 has to climb from -1 to 2, so it acts after 3, 5, 7 seconds of fighting while pet 0
    // acts after 2, 4, 6.
    m_fPetTimer[1] = PET1_START_TIMER;
    SetPets();
}

int PetController::PetLevel(int i) const {
    if (i < 0 || i >= MAX_PETS)
        return 0;
    return m_BalanceController->data.m_iPetLevel[static_cast<std::size_t>(i)];
}

void PetController::SetPets() {
    for (int i = 0; i < MAX_PETS; ++i)
        if (Pet* pet = m_Pets[static_cast<std::size_t>(i)])
            pet->Show(PetLevel(i) > 0);
}

void PetController::SetMoving(bool bFlag) {
    for (Pet* pet : m_Pets)
        if (pet)
            pet->SetMoving(bFlag);
}

void PetController::SetWaiting(bool bFlag) {
    for (Pet* pet : m_Pets)
        if (pet)
            pet->SetWaiting(bFlag);
}

void PetController::ResetAnimator() {
    for (Pet* pet : m_Pets)
        if (pet)
            pet->ResetAnimator();
}

void PetController::OnUpdate(float dt) {
    // The fight and the hero are asked for once the first pet is found out: before any pet
    // acts, so every pet sees what the frame began with; most frames of a young game have
    // no pet at all.
    bool asked = false;
    bool fighting = false;
    engine::SceneObject* hero = nullptr;
    for (int i = 0; i < MAX_PETS; ++i) {
        const auto ui = static_cast<std::size_t>(i);
        Pet* pet = m_Pets[ui];
        // The null test must stay in front: PetLevel reads a pointer that only Setup fills.
        if (!pet || PetLevel(i) <= 0)
            continue;
        if (!asked) {
            fighting = m_Battle->IsInAttack();
            hero = m_PlayerController->GetPlayerObject();
            asked = true;
        }
        if (fighting) {
            // The timers keep their remainder between fights, so the rhythm counts fighting
            // time only.
            m_fPetTimer[ui] += dt;
            if (m_fPetTimer[ui] >= PET_ACTION_TIME) {
                Act(i);
                // Subtracting keeps the overshoot: 1.99 plus a frame of 0.03 acts and leaves 0.02.
                // A pet acts at most once per frame, so a frame of 5 seconds leaves 3 and the next
                // fighting frame acts again.
                m_fPetTimer[ui] -= PET_ACTION_TIME;
            }
        } else if (pet->m_PetObject && hero) {
            Vec3 p = pet->m_PetObject->position();
            // Only x changes. With the hero at x 0 the pets stand at -3.37, -4.48 and -5.49.
            p.x = hero->position().x - PET_SPAWN_X[i] + PET_FOLLOW_SHIFT;
            pet->m_PetObject->setPosition(p);
        }
    }
}

// The caller has checked that pet i exists and has a level, so m_Pets is used here without a test.
void PetController::Act(int i) {
    const auto ui = static_cast<std::size_t>(i);
    const float rate = static_cast<float>(PetLevel(i));
    if (i == 1) {
        m_Battle->AddPetSell(rate);
        m_SoundController->PlaySound(PET_ATTACK2);
    } else if (i == 0) {
        m_Battle->AddPetDamage(rate);
        m_SoundController->PlaySound(PET_ATTACK1);
    }
    m_Pets[ui]->SetAttack(true);
    if (engine::ParticleEffect* effect = m_PetAttackParticles[ui]) {
        // The object is switched on before its effect is driven, since Setup left it off; stop and
        // clear precede play so that each action starts the effect anew.
        effect->object().setActive(true);
        effect->stop();
        effect->clear();
        effect->play();
    }
}

void PetController::RegisterConsole(engine::ConsoleRegistry& console) {
    auto c = console.scope(names::kPet);
    c.field("m_fPetTimer", &m_fPetTimer);
    c.getter("m_iShownPets", [this] {
        int n = 0;
        // The conditional covers the whole test, so a null pet adds 0.
        for (Pet* pet : m_Pets)
            n += pet && pet->IsShown() ? 1 : 0;
        return n;
    });
    c.operation("SetPets", [this] { SetPets(); });
}

} // namespace hs
