// DropChest: flights, the way out to storage, the touch pick and the pay-out.

#include "battle/drop_chest.hpp"

#include "battle/battle.hpp"
#include "data/global_text.hpp"
#include "economy/balance_controller.hpp"
#include "engine/camera.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "faces/faces.hpp"
#include "platform/format.hpp"
#include "platform/log.hpp"
#include "platform/random.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace hs {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// sin(pi x d / D), 0 for a flight of no length.
float arc(float d, float length) {
    return length > 0.0f ? std::sin(kPi * d / length) : 0.0f;
}

// The touch bonus format (one placeholder) in the current language; a missing text shows
// empty, as every other missing text does.
std::string touchBonusText(std::uint64_t bonus) {
    const auto& texts = GlobalText::Text();
    auto it = texts.find(DropChest::TEXT_TOUCH_BONUS);
    if (it == texts.end())
        return std::string();
    const std::string& format = it->second;
    try {
        return platform::Format(format, bonus);
    } catch (const platform::FormatError& e) {
        platform::log::warning("text " + std::to_string(DropChest::TEXT_TOUCH_BONUS) + ": " + e.what());
        return std::to_string(bonus);
    }
}

} // namespace

float HorizontalDistance(Vec3 a, Vec3 b) {
    const float dx = b.x - a.x;
    const float dz = b.z - a.z;
    return std::sqrt(dx * dx + dz * dz);
}

void DropChest::OnCreate() {
    engine::Scene& s = scene();
    m_BalanceController = &s.require<BalanceController>(names::kBalance);
    m_BattleController = &s.require<Battle>(names::kBattle);
    m_UIBattleController = &s.require<BattleUIControllerFace>(names::kBattleUI);
    m_UIMainTabController = &s.require<TabMainUIFace>(names::kMainTab);
    m_SoundController = &s.require<SoundControllerFace>(names::kSound);
    m_MainCamera = m_UIMainTabController->GetMainCamera();
    m_Keeper = m_BattleController->m_ChestKeeper;
}

bool DropChest::ParentIsIdentity() const {
    const engine::SceneObject* parent = object().parent();
    // A root parent at the origin, unturned and unscaled maps positions exactly onto
    // themselves: its world matrix is then made of ones and zeros only.
    return parent == nullptr ||
           (parent->parent() == nullptr && parent->localPosition() == Vec3{} &&
            parent->localEulerAngles() == Vec3{} && parent->localScale() == Vec3{1.0f, 1.0f, 1.0f});
}

Vec3 DropChest::WorldPosition() const {
    return m_bPlainParent ? object().localPosition() : object().position();
}

void DropChest::SetWorldPosition(Vec3 world) {
    if (m_bPlainParent)
        object().setLocalPosition(world);
    else
        object().setPosition(world);
}

bool DropChest::InLair() const {
    return m_BattleController->m_bIsBlackDragonsLair;
}

void DropChest::Init(Vec3 vInitPosition, std::uint64_t lReward, bool bBossBonus, bool bGoldChest) {
    m_bGoldChest = bGoldChest;
    m_bPlainParent = ParentIsIdentity();
    object().setPosition(vInitPosition);
    m_vInitPosition = vInitPosition;
    if (m_bGoldChest) {
        m_vTargetPosition = GOLD_CHEST_POSITION;
        m_vDirection = m_vTargetPosition - vInitPosition;
        m_fInitDistance = m_vDirection.magnitude();
    } else {
        platform::Random* random = scene().services().random;
        const float x = random ? random->Range(LAND_MIN_X, LAND_MAX_X) : 0.0f;
        const float z = random ? random->Range(LAND_MIN_Z, LAND_MAX_Z) : 0.0f;
        m_vTargetPosition = {x, 0.0f, z};
        m_vDirection = m_vTargetPosition - vInitPosition;
        m_fInitDistance = HorizontalDistance(vInitPosition, m_vTargetPosition);
        m_Renderer = &object();
        m_Renderer->material.setFloat("_Alpha", 1.0f);
    }
    m_fTargetScale = 1.0f;
    object().setLocalScale({1.0f, 1.0f, 1.0f});
    m_lReward = lReward;
    m_lBonusReward = 0;
    m_bBossBonus = bBossBonus;
    m_bPlaySound = false;
    m_bDropped = false;
    m_bDestroy = false;
    m_fDestroyTimer = 0.0f;
    m_fDestroySpeed = 1.0f;
    m_fMoveHeight = 0.0f;
    m_bInPlay = true;
    Wake();
}

void DropChest::OnUpdate(float dt) {
    if (!m_bInPlay)
        return;
    if (m_BattleController->m_bGameReset) {
        Destroy(false);
        return;
    }
    if (!m_bDestroy)
        UpdateFlight(dt);
    else
        UpdateWayOut(dt);
}

void DropChest::UpdateFlight(float dt) {
    if (m_bDropped)
        return;
    if (m_bGoldChest) {
        UpdateGoldFlight(dt);
        return;
    }
    const Vec3 pos = WorldPosition();
    const float d = HorizontalDistance(pos, m_vTargetPosition);
    if (d <= m_fInitDistance * dt * m_fDestroySpeed) {
        Land();
        return;
    }
    Vec3 next = pos + m_vDirection * (dt * m_fDestroySpeed);
    const float a = ARC_HEIGHT * arc(d, m_fInitDistance);
    next.y = next.y - m_fMoveHeight + a;
    m_fMoveHeight = a;
    SetWorldPosition(next);
}

// The rare steps of a chest's frame are kept out of line: inlined, they would make each of
// its frames save and restore the registers they need.
[[gnu::noinline]] void DropChest::Land() {
    SetWorldPosition(m_vTargetPosition);
    m_bDropped = true;
    DestoryStart();
}

[[gnu::noinline]] void DropChest::UpdateGoldFlight(float dt) {
    const Vec3 pos = WorldPosition();
    const float d = Vec3::Distance(pos, m_vTargetPosition);
    if (d <= m_fDestroySpeed * m_fInitDistance * dt * 1.5f) {
        SetWorldPosition(m_vTargetPosition);
        m_fDestroyTimer = GOLD_CHEST_WAIT;
        m_bDropped = true;
        m_bDestroy = true;
        if (m_BattleController->m_btnGoldBoxOpen)
            m_BattleController->m_btnGoldBoxOpen->object().setActive(true);
    } else {
        SetWorldPosition(pos + m_vDirection * (dt * 1.5f * m_fDestroySpeed));
    }
}

[[gnu::noinline]] void DropChest::DestoryStart() {
    m_bDestroy = true;
    m_fDestroyTimer = (InLair() ? DESTROY_TIME_LAIR : DESTROY_TIME) / m_fDestroySpeed;
    m_vTargetPosition = STORAGE_POSITION;
    const Vec3 pos = WorldPosition();
    m_vInitPosition = pos;
    m_fMoveHeight = 0.0f;
    m_vDirection = m_vTargetPosition - pos;
    m_fInitDistance = HorizontalDistance(pos, m_vTargetPosition);
}

void DropChest::UpdateWayOut(float dt) {
    m_fDestroyTimer -= dt * m_fDestroySpeed;
    if (m_fDestroyTimer <= 0.0f) {
        Destroy(true);
        return;
    }
    if (m_bGoldChest) {
        BobGoldChest();
        return;
    }
    if (m_fDestroyTimer >= FLY_TO_STORAGE_TIME) {
        Lie();
        return;
    }
    const Vec3 pos = WorldPosition();
    const float d = HorizontalDistance(pos, m_vTargetPosition);
    const float f = STORAGE_ARC_HEIGHT * arc(d, m_fInitDistance);
    const float step = dt * m_fDestroySpeed / FLY_TO_STORAGE_TIME;
    Vec3 next = pos + m_vDirection * step;
    next.y = next.y - m_fMoveHeight + f;
    m_fMoveHeight = f;
    SetWorldPosition(next);
    m_fTargetScale -= step * SHRINK;
    object().setLocalScale({m_fTargetScale, m_fTargetScale, m_fTargetScale});
    if (!m_bPlaySound)
        PlayHopSound();
}

[[gnu::noinline]] void DropChest::BobGoldChest() {
    Vec3 pos = WorldPosition();
    pos.y = GOLD_CHEST_POSITION.y + 0.1f * std::sin(3.0f * m_fDestroyTimer);
    SetWorldPosition(pos);
}

[[gnu::noinline]] void DropChest::PlayHopSound() {
    m_SoundController->PlaySound(CHEST);
    m_bPlaySound = true;
}

std::uint64_t DropChest::TouchBonus(std::uint64_t lReward, float fTransportTouchBonus, bool bBossBonus) {
    const float rate = fTransportTouchBonus + (bBossBonus ? BOSS_TOUCH_BONUS : TOUCH_BONUS);
    const float bonus = std::max(1.0f, static_cast<float>(lReward) * rate);
    // Held at the top of the 64-bit range rather than overflowing the conversion.
    if (!(bonus < 1.8446744e19f))
        return UINT64_MAX;
    return static_cast<std::uint64_t>(bonus);
}

void DropChest::Select() {
    // A queue entry that outlived its chest: nothing left to pick.
    if (!m_bInPlay)
        return;
    Wake();
    if (m_lReward != 0 && m_lBonusReward == 0) {
        const float touch = m_BalanceController->GetCurrentTransportTouchBonus();
        m_lBonusReward = TouchBonus(m_lReward, touch, m_bBossBonus);
        Vec3 screen{};
        if (m_MainCamera)
            screen = m_MainCamera->worldToScreenPoint(object().position());
        const engine::ScreenInfo& info = scene().screen();
        const float k = info.height > 0 ? engine::Scene::kUiHeight / static_cast<float>(info.height) : 1.0f;
        const float x = (screen.x - static_cast<float>(info.width / 2)) * k;
        const float y = (screen.y - static_cast<float>(info.height / 2)) * k;
        m_UIBattleController->ShowDamage({x, y, -2.0f}, {x, y + 100.0f, -2.0f},
                                         touchBonusText(m_lBonusReward), false, true, false, false);
        m_lReward = m_lReward > UINT64_MAX - m_lBonusReward ? UINT64_MAX : m_lReward + m_lBonusReward;
        m_SoundController->PlaySound(CHEST_PICK);
        m_bPlaySound = true;
    }
    if (!m_bDestroy)
        DestoryStart();
    if (m_fDestroyTimer > FLY_TO_STORAGE_TIME) {
        m_fDestroyTimer = FLY_TO_STORAGE_TIME;
        m_fDestroySpeed = HURRY_SPEED;
    }
}

[[gnu::noinline]] void DropChest::Destroy(bool bWithReward) {
    if (bWithReward)
        m_BalanceController->AddReward(m_lReward, false);
    m_lReward = 0;
    m_lBonusReward = 0;
    object().setActive(false);
    Wake();
    const bool wasInPlay = m_bInPlay;
    m_bInPlay = false;
    // Returned once only: a second Destroy of the same chest would hand the object out twice.
    if (wasInPlay)
        m_BattleController->ReturnChest(*this);
}

[[gnu::noinline]] void DropChest::Lie() {
    if (m_Keeper && !m_bKept) {
        m_Keeper->Keep(*this);
        setNeedsUpdate(false);
    }
}

void DropChest::Wake() {
    if (m_bKept) {
        m_bKept = false;
        setNeedsUpdate(true);
    }
}

void DropChestKeeper::Keep(DropChest& chest) {
    chest.m_bKept = true;
    if (!chest.m_bListed) {
        chest.m_bListed = true;
        m_Lying.push_back(&chest);
    }
    setNeedsUpdate(true);
}

std::size_t DropChestKeeper::KeptCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_Lying.begin(), m_Lying.end(), [](const DropChest* c) { return c->m_bKept; }));
}

// Out of line: a chest leaves the ground about once in seventy of its frames, and the wake's
// registers would otherwise be saved on every one of them.
[[gnu::noinline]] void DropChestKeeper::Release(DropChest& chest) {
    chest.Wake();
    chest.m_bListed = false;
}

void DropChestKeeper::OnUpdate(float dt) {
    // A pending reset removes every chest in its own update: all of them wake.
    const bool reset = m_BattleController && m_BattleController->m_bGameReset;
    DropChest** out = m_Lying.data();
    for (DropChest* chest : m_Lying) {
        if (!chest->m_bKept) {
            chest->m_bListed = false;
            continue;
        }
        // The very step UpdateWayOut takes; anything but another frame on the ground is left
        // to the chest itself. A chest the frame passes by (switched off, or under a hidden
        // object) keeps its timer, as it would without the keeper.
        const float next = chest->m_fDestroyTimer - dt * chest->m_fDestroySpeed;
        const bool lies = next >= DropChest::FLY_TO_STORAGE_TIME && chest->m_bDestroy && !chest->m_bGoldChest;
        if (chest->enabled() && chest->object().activeInHierarchy()) {
            if (reset || !lies) {
                Release(*chest);
                continue;
            }
            chest->m_fDestroyTimer = next;
        }
        *out++ = chest;
    }
    m_Lying.erase(m_Lying.begin() + (out - m_Lying.data()), m_Lying.end());
    // Nothing lies on the ground: sleeps until a chest lands.
    if (m_Lying.empty())
        setNeedsUpdate(false);
}

} // namespace hs
