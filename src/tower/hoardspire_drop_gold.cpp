// HoardspireController: the gold pieces of a dive's splash and of a raise's shower.

#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "faces/scene_names.hpp"
#include "platform/random.hpp"
#include "tower/drop_gold.hpp"
#include "tower/hoardspire_controller.hpp"

namespace hs {

namespace {
// Where the splash bursts out of the gold and where a shower starts (local units).
constexpr platform::Vec3 kSplashCentre{99.6f, -5.1f, 13.8f};
constexpr platform::Vec3 kShowerCentre{99.8f, 5.5f, 13.8f};
} // namespace

engine::SceneObject* HoardspireController::makeDropGold() {
    engine::SceneObject& piece = scene().Instantiate(names::kDropGoldTemplate, {}, {}, &object());
    piece.setLayerRecursively(object().layer());
    piece.setLocalPosition({});
    piece.setLocalEulerAngles({-90.0f, 0.0f, 0.0f});
    piece.setActive(false);
    return &piece;
}

void HoardspireController::DropGold() {
    SplashGold(m_BalanceController->GetTowerRewardGold());
}

void HoardspireController::SplashGold(std::uint64_t lGold) {
    platform::Random& random = *m_BalanceController->m_pRandom;
    // Every piece carries the same share; the remainder of the division is not paid.
    const std::uint64_t share = lGold / DROP_GOLDS_PER_DIVE;
    for (int i = 0; i < DROP_GOLDS_PER_DIVE; ++i) {
        engine::SceneObject* o = m_DropGoldPool->pop();
        o->setActive(true);
        auto* piece = o->getComponent<hs::DropGold>();
        const float dx = random.Range(-1.0f, 1.0f);
        const float dz = random.Range(-0.5f, 0.5f);
        piece->Init({kSplashCentre.x + dx, kSplashCentre.y, kSplashCentre.z + dz}, share);
        m_DropGolds.push_back(piece);
        m_WaitDropGolds.push_back(piece);
    }
}

void HoardspireController::DropGoldForUpgradeTower() {
    // Tested once a shower, so the count can pass the limit by one shower.
    if (m_iTowerUpDropGolds >= MAX_TOWER_UP_DROP_GOLDS)
        return;
    platform::Random& random = *m_BalanceController->m_pRandom;
    for (int i = 0; i < DROP_GOLDS_PER_SHOWER; ++i) {
        engine::SceneObject* o = m_DropGoldPool->pop();
        o->setActive(true);
        const float dx = random.Range(-1.0f, 1.0f);
        const float dz = random.Range(0.5f, 2.5f);
        const float dz2 = random.Range(-1.0f, 0.5f);
        o->getComponent<hs::DropGold>()->TowerUpDropStart(
            {kShowerCentre.x + dx, kShowerCentre.y, kShowerCentre.z + dz + dz2});
        ++m_iTowerUpDropGolds;
    }
}

void HoardspireController::ResetDropGolds() {
    m_DropGolds.clear();
    m_WaitDropGolds.clear();
    for (engine::Sprite* s : {m_sprRewardChest, m_sprRewardStone, m_sprRewardScroll})
        if (s)
            s->object().setActive(false);
}

void HoardspireController::ReturnDropGold(engine::SceneObject& piece) {
    piece.setActive(false);
    m_DropGoldPool->push(&piece);
}

void HoardspireController::TowerUpDropEnded() {
    if (m_iTowerUpDropGolds > 0)
        --m_iTowerUpDropGolds;
}

} // namespace hs
