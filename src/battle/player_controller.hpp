#pragma once
// PlayerController ("PlayerController"): the hero model, the weapon in his hand with its
// swing trail (one model per 20 weapon levels) and his animator; Player, on the hero model,
// turns the clips' events into the trail and the swing and step sounds.

#include "engine/component.hpp"
#include "faces/faces.hpp"
#include "platform/math.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hs {
class BalanceController;
namespace engine {
class Animator;
class ConsoleRegistry;
class SceneObject;
class TrailEffect;
} // namespace engine
} // namespace hs

namespace hs {

using platform::Vec3;

class PetController;

class PlayerController : public engine::Component, public PlayerControllerFace {
public:
    // Weapon levels per weapon model.
    static constexpr int WEAPON_LEVELS_PER_MODEL = 20;
    // Node of the hero model that holds the weapon (found by a name that contains this).
    static constexpr const char* WEAPON_HAND_BONE = "Weapon_hand01";
    // Nodes of a weapon model: the trail's end and start points.
    static constexpr const char* TRAIL_END_NODE = "trail1";
    static constexpr const char* TRAIL_START_NODE = "trail2";
    static constexpr Vec3 TRAIL_POSITION{-0.5f, 0.0f, -0.03f};
    static constexpr float TRAIL_FADE_TIME = 0.5f;

    // The hero model; its animator has "IsMoving", "IsWaiting" and the state "move_run".
    engine::SceneObject* m_PlayerObject = nullptr;
    // Weapon model templates by weapon index ("weapon_00", "weapon_01", ...).
    std::vector<std::string> m_Weapons;
    // The swing trail template.
    std::string m_XTrail = "weapon_trail";
    engine::SceneObject* m_WeaponEquip = nullptr;
    engine::SceneObject* m_WeaponTrail = nullptr;
    engine::Animator* m_Animator = nullptr;
    // The hero's animator parameters and the run state, looked up at set-up.
    int m_iIsMovingId = -1;
    int m_iIsWaitingId = -1;
    int m_iMoveRunId = -1;
    BalanceController* m_BalanceController = nullptr;
    PetController* m_PetController = nullptr;
    BattleFace* m_BattleController = nullptr;
    // Last value written to "IsMoving" (the drop skills pause while it is set).
    bool m_bIsMoving = false;
    // The weapon index now equipped, -1 before the first.
    int m_iWeaponIndex = -1;

    // Console entries at creation; set-up once after creation.
    void OnCreate() override;
    void OnStart() override;
    // Finds the collaborators, equips the weapon of the stored level and starts walking.
    void Setup();

    // Equips weapon model iWeaponIndex (clamped to the models there are).
    void SetWeapon(int iWeaponIndex) override;
    bool IsMoving() const override { return m_bIsMoving; }
    void SetMoving(bool bMoving) override;
    void SetWaiting(bool bWaiting) override;
    void ResetAnimator() override;
    engine::SceneObject* GetPlayerObject() override { return m_PlayerObject; }

    // The trail instance's effect, or nullptr.
    engine::TrailEffect* GetWeaponTrail() const;
    // The first node, depth first from current in child order, whose name contains name.
    static engine::SceneObject* SearchHierarchyForBone(engine::SceneObject* current, std::string_view name);
    // The weapon index of a weapon level: (level - 1) / 20.
    static int WeaponIndexForLevel(int iWeaponLevel);

    void RegisterConsole(engine::ConsoleRegistry& console);

private:
    // The work of SetMoving and SetWaiting once the state really changes.
    void ChangeMoving(bool bMoving);
    void ChangeWaiting(bool bWaiting);
};

// The hero model's receiver of the attack and walk clip events.
class Player : public engine::Component {
public:
    PlayerController* m_PlayerController = nullptr;
    SoundControllerFace* m_SoundController = nullptr;
    BalanceController* m_BalanceController = nullptr;
    // Value of the last attack event.
    float m_fFrame = 0.0f;

    // Finds the collaborators and subscribes to the animator's events on this object.
    void OnStart() override;

    // 1.0 (the swing): trail on and the swing sound; any other value: the trail fades out.
    void AnimationEvent(float fFrame);
    // A step: the step sound, unless the opening cut scene plays.
    void WalkAnimationEvent(float fFrame);
    float GetEventFrame() const { return m_fFrame; }
};

} // namespace hs
