#pragma once
// DropChest: one chest object — its arc from the monster to the ground, the moment it lies,
// the hop into the storage where it pays out, and the touch pick; or, for the golden chest,
// the flight to its resting place and the 60 s wait for the video button.

#include "engine/component.hpp"
#include "platform/math.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hs {
class BalanceController;
class SoundControllerFace;
namespace engine {
class Camera;
class SceneObject;
} // namespace engine
} // namespace hs

namespace hs {

class Battle;
class BattleUIControllerFace;
class DropChestKeeper;
class TabMainUIFace;
using platform::Vec3;

class DropChest : public engine::Component {
public:
    static constexpr Vec3 DROP_POSITION{1.8f, 0.0f, 0.0f};
    static constexpr Vec3 STORAGE_POSITION{-7.9f, 0.0f, -9.5f};
    static constexpr Vec3 GOLD_CHEST_POSITION{-6.7f, 2.75f, 0.0f};
    // Landing spots of ordinary chests: x and z ranges, both ends possible.
    static constexpr float LAND_MIN_X = -4.5f, LAND_MAX_X = 7.5f;
    static constexpr float LAND_MIN_Z = -3.5f, LAND_MAX_Z = 3.5f;
    static constexpr float ARC_HEIGHT = 5.0f;
    static constexpr float STORAGE_ARC_HEIGHT = 2.0f;
    // Seconds of the way out at speed 1 (lair, elsewhere), of the hop into storage, and of
    // the golden chest's wait.
    static constexpr float DESTROY_TIME_LAIR = 1.5f;
    static constexpr float DESTROY_TIME = 3.0f;
    static constexpr float FLY_TO_STORAGE_TIME = 0.8f;
    static constexpr float GOLD_CHEST_WAIT = 60.0f;
    static constexpr float HURRY_SPEED = 1.5f;
    static constexpr float END_SCALE = 0.6f;
    // Scale lost over the hop into storage (1.0 down to END_SCALE).
    static constexpr float SHRINK = 0.4f;
    // Touch bonus shares on top of the transports' bonus.
    static constexpr float BOSS_TOUCH_BONUS = 1.0f;
    static constexpr float TOUCH_BONUS = 0.2f;
    // Text id of the touch bonus format.
    static constexpr int TEXT_TOUCH_BONUS = 9;

    BalanceController* m_BalanceController = nullptr;
    Battle* m_BattleController = nullptr;
    BattleUIControllerFace* m_UIBattleController = nullptr;
    TabMainUIFace* m_UIMainTabController = nullptr;
    SoundControllerFace* m_SoundController = nullptr;
    engine::Camera* m_MainCamera = nullptr;
    // The chest's drawn object (the object itself), taken at Init for ordinary chests.
    engine::SceneObject* m_Renderer = nullptr;
    Vec3 m_vInitPosition{};
    Vec3 m_vTargetPosition{};
    Vec3 m_vDirection{};
    float m_fInitDistance = 0.0f;
    bool m_bDropped = false;
    bool m_bDestroy = false;
    float m_fDestroyTimer = 0.0f;
    float m_fDestroySpeed = 1.0f;
    float m_fTargetScale = 1.0f;
    float m_fMoveHeight = 0.0f;
    std::uint64_t m_lReward = 0;
    std::uint64_t m_lBonusReward = 0;
    bool m_bBossBonus = false;
    bool m_bGoldChest = false;
    bool m_bPlaySound = false;

    // Set-up: finds the collaborators (the pools' factories make chests inside the scene's
    // set-up, so this runs before any chest is handed out).
    void OnCreate() override;
    void OnUpdate(float dt) override;

    void Init(Vec3 vInitPosition, std::uint64_t lReward, bool bBossBonus, bool bGoldChest);
    // Begins the way out toward the storage.
    void DestoryStart();
    // A tap picked this chest: the touch bonus once, then straight into storage.
    void Select();
    // Pays out (or not), deactivates the chest and returns it to its pool.
    void Destroy(bool bWithReward);
    void MoveToInventory() { m_fDestroySpeed = HURRY_SPEED; }

    // Not yet returned to its pool: active and worth its flight.
    bool InPlay() const { return m_bInPlay; }
    // The touch bonus for a reward at a transport touch bonus (at least 1, truncated).
    static std::uint64_t TouchBonus(std::uint64_t lReward, float fTransportTouchBonus, bool bBossBonus);

private:
    friend class DropChestKeeper;
    void UpdateFlight(float dt);
    void UpdateWayOut(float dt);
    // Reached its landing spot: the way out begins.
    void Land();
    void UpdateGoldFlight(float dt);
    // The golden chest's hover while it waits.
    void BobGoldChest();
    void PlayHopSound();
    bool InLair() const;
    // The chest's world position, read and written through its parent's matrices only when
    // the parent is moved, turned or scaled: chests hang under the battle's object, which
    // stays at the origin, so a flight needs no matrix work frame after frame.
    Vec3 WorldPosition() const;
    // Inlined: it runs up to twice a frame per chest in flight, and is small.
    [[gnu::always_inline]] inline void SetWorldPosition(Vec3 world);
    bool ParentIsIdentity() const;
    bool m_bInPlay = false;
    // Taken at Init: nothing moves, turns or scales the battle's object during a flight.
    bool m_bPlainParent = false;
    // Lying on the ground, its timer counted down by the keeper while the chest sleeps.
    void Lie();
    // Back to its own updates (from the keeper, or a call that gives it work).
    void Wake();
    DropChestKeeper* m_Keeper = nullptr;
    bool m_bKept = false;
    // In the keeper's list (it may outlast m_bKept until the keeper's next update drops it).
    bool m_bListed = false;
};

// DropChestKeeper: counts down the timers of the chests lying on the ground, which is all
// such a chest does frame after frame, in one update instead of one per chest. It sits on
// the battle's object ahead of every chest in the frame's order, and nothing that updates
// between it and a chest touches a lying chest, so each timer steps exactly as the chest's
// own update would step it. A chest whose frame would do anything more (its hop begins, a
// pending reset, a pick or a new Init changed it) is woken before its turn and does the
// whole frame itself.
class DropChestKeeper : public engine::Component {
public:
    Battle* m_BattleController = nullptr;

    void OnUpdate(float dt) override;
    void Keep(DropChest& chest);
    std::size_t KeptCount() const;

private:
    // Back to the chest's own updates, off the list.
    void Release(DropChest& chest);
    std::vector<DropChest*> m_Lying;
};

// Horizontal distance (x, z), y ignored.
float HorizontalDistance(Vec3 a, Vec3 b);

} // namespace hs
