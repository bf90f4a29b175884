#pragma once
// The tower view's controller: raise and lower, the wall motion, the dive cycle, the reward
// handout, the gold pieces and the info window's columns.

#include "economy/balance_controller.hpp"
#include "engine/component.hpp"
#include "engine/game_object_pool.hpp"
#include "faces/hoardspire_controller_face.hpp"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace hs {

namespace engine {
class Button;
class ConsoleRegistry;
class Label;
class SceneObject;
class Sprite;
} // namespace engine

class AchievementController;
class DropGold;
class GalleryControllerFace;
class GoogleIGAWorksFace;
class ListTower;
class Player_diving;
class PopupControllerFace;
class SoundControllerFace;

class HoardspireController : public engine::Component, public HoardspireControllerFace {
public:
    using TOWER_REWARDS = BalanceController::TOWER_REWARDS;

    // Wall pieces of the shaft, their spacing and the place of the lowest one (local units).
    static constexpr int TOWER_WALLS = 4;
    static constexpr float TOWER_WALL_HEIGHT = 5.7f;
    static constexpr float TOWER_WALL_BASE_Y = -3.94f;
    static constexpr float TOWER_WALL_X = 100.0f;
    static constexpr float TOWER_WALL_Z = 14.23f;
    // Gold pieces: the pool's batch, the pieces of one splash, of one shower, and the
    // count of falling shower pieces above which no new shower starts.
    static constexpr int DROP_GOLD_POOL = 100;
    static constexpr int DROP_GOLDS_PER_DIVE = 50;
    static constexpr int DROP_GOLDS_PER_SHOWER = 20;
    static constexpr int MAX_TOWER_UP_DROP_GOLDS = 100;
    static constexpr float DROP_GOLD_SHOWER_INTERVAL = 0.1f;
    // The hold-to-repeat delay before the first automatic step, and between steps.
    static constexpr float TOWER_BUTTON_HOLD_DELAY = 1.0f;
    static constexpr float TOWER_BUTTON_REPEAT_DELAY = 0.01f;
    // A pending reward is handed out by itself after this long.
    static constexpr float REWARD_AUTO_TIME = 3.0f;
    // A tap while the cool-time is above this makes the diver rest.
    static constexpr float REST_COOLTIME = 5.0f;
    static constexpr int REWARD_STONES = 5;
    static constexpr int REWARD_SCROLLS = 1;

    // ---- scene references (wired by the tower's layout) ----
    Player_diving* m_Player_dive = nullptr;
    Player_diving* m_Player_getitem = nullptr;
    // Where the wall pieces hang: the layout sets it back in depth so that everything else
    // of the view draws over the shaft. The controller's own object when not wired.
    engine::SceneObject* m_TowerWallRoot = nullptr;
    std::array<engine::SceneObject*, TOWER_WALLS> m_TowerWalls{};
    float m_fTowerWallMoveDir = 0.0f;
    float m_fTowerWallMoveRate = 0.0f;
    engine::Label* m_Cooltime = nullptr;
    engine::Button* m_btnReset = nullptr;
    engine::Label* m_Countdown = nullptr;
    engine::Label* m_DepthMeter = nullptr;
    engine::Label* m_TowerGold = nullptr;
    engine::Label* m_TowerDepth = nullptr;
    engine::Label* m_PropertyTotal = nullptr;
    engine::Button* m_btnMoneyUp = nullptr;
    engine::Button* m_btnMoneyDown = nullptr;
    ListTower* m_btnMoneyUpControl = nullptr;
    ListTower* m_btnMoneyDownControl = nullptr;
    engine::Label* m_MoneyUpCost = nullptr;
    engine::Label* m_MoneyDownCost = nullptr;
    engine::Label* m_MoneyUpHeight = nullptr;
    engine::Label* m_MoneyDownHeight = nullptr;
    engine::Button* m_btnRewardChest = nullptr;
    engine::Button* m_btnRewardStone = nullptr;
    engine::Button* m_btnRewardScroll = nullptr;
    engine::Label* m_RewardChestCount = nullptr;
    engine::Sprite* m_sprRewardChest = nullptr;
    engine::Sprite* m_sprRewardStone = nullptr;
    engine::Sprite* m_sprRewardScroll = nullptr;
    // The info window: current level (C) and next level (N).
    engine::Label* m_TowerWndCDepth = nullptr;
    engine::Label* m_TowerWndCRateGold = nullptr;
    engine::Label* m_TowerWndCRateChest = nullptr;
    engine::Label* m_TowerWndCRateStone = nullptr;
    engine::Label* m_TowerWndCRateScroll = nullptr;
    engine::Label* m_TowerWndCRewardGold = nullptr;
    engine::Label* m_TowerWndCRewardChest = nullptr;
    engine::Label* m_TowerWndCRewardStone = nullptr;
    engine::Label* m_TowerWndCRewardScroll = nullptr;
    engine::Label* m_TowerWndNDepth = nullptr;
    engine::Label* m_TowerWndNRateGold = nullptr;
    engine::Label* m_TowerWndNRateChest = nullptr;
    engine::Label* m_TowerWndNRateStone = nullptr;
    engine::Label* m_TowerWndNRateScroll = nullptr;
    engine::Label* m_TowerWndNRewardGold = nullptr;
    engine::Label* m_TowerWndNRewardChest = nullptr;
    engine::Label* m_TowerWndNRewardStone = nullptr;
    engine::Label* m_TowerWndNRewardScroll = nullptr;

    // ---- gold pieces ----
    std::unique_ptr<engine::GameObjectPool<engine::SceneObject*>> m_DropGoldPool;
    std::vector<hs::DropGold*> m_DropGolds;
    std::deque<hs::DropGold*> m_WaitDropGolds;
    int m_iTowerUpDropGolds = 0;
    float m_fDropGoldTimer = 0.0f;

    // ---- the dive and the reward ----
    bool m_bDiveReady = false;
    float m_fDiveReadyTimer = 0.0f;
    TOWER_REWARDS m_eLastReward = BalanceController::TOWER_REWARD_NONE;
    std::uint64_t m_ulLastRewardChests = 0;
    float m_fRewardTimer = 0.0f;
    bool m_bTowerButtonClicked = false;
    float m_fTowerButtonAutoDelay = 0.0f;
    std::uint64_t m_lLastPropertyTotal = 0;

    BalanceController* m_BalanceController = nullptr;
    SoundControllerFace* m_SoundController = nullptr;
    PopupControllerFace* m_PopupController = nullptr;
    GoogleIGAWorksFace* m_GoogleIGAWorks = nullptr;
    AchievementController* m_AchievementController = nullptr;
    GalleryControllerFace* m_GalleryController = nullptr;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float dt) override;

    // ---- HoardspireControllerFace ----
    void ResetGame() override;
    void Refresh(bool bCheckCostOnly) override;

    void UpdateTowerWindow();
    void TowerUp();
    void TowerDown();
    void TowerButtonClicked(bool bFlag);
    bool IsDiveLock() const;
    void OnClickTowerScreen();
    void ShowReward();
    void GiveReward();

    // Raise and lower as the buttons do them (the click and the repeat step).
    void OnClickTowerUp();
    void OnClickTowerDown();
    void OnClickTowerReset();

    // ---- gold pieces (hoardspire_drop_gold.cpp) ----
    void DropGold();
    // The splash of one dive's gold: fifty pieces, each a fiftieth of it.
    void SplashGold(std::uint64_t lGold);
    void DropGoldForUpgradeTower();
    void ResetDropGolds();
    // A piece ends: hidden and back in the pool (DropGold::Destroy calls it).
    void ReturnDropGold(engine::SceneObject& piece);
    // A shower piece ended; the count never goes below zero, so that a reset in the middle
    // of a shower cannot leave every later tap ignored.
    void TowerUpDropEnded();

    // The tower's console entries under "HoardspireController."
    void RegisterConsole(engine::ConsoleRegistry& console);

private:
    // A deposit with its rank popup; the repeat step and the click share it.
    void depositStep();
    // The dive, the reward, the held buttons and the walls: the frame's work while any of them
    // is under way.
    [[gnu::noinline]] void stepTower(float dt);
    void placeWalls();
    void unlockWealth(std::uint64_t total);
    engine::SceneObject* makeDropGold();
    bool m_bSetUp = false;
};

} // namespace hs
