#pragma once
// Battle ("BattleController"): the fight loop of the main view — the hero walks to each of
// the five monsters of a line-up, strikes every 0.33 s until it dies, runs off after the
// fifth and a new day (or lair floor) begins; strikes drop chests, taps pick them; the
// black dragon's lair; and the three restarts behind a one-second blackout.
//
// Split by concern: battle.cpp (set-up, frame update, moves, strikes, taps, pets),
// battle_restart.cpp (tear-down and the deferred restarts), battle_lair.cpp (the lair),
// battle_console.cpp (console entries).

#include "engine/component.hpp"
#include "engine/game_object_pool.hpp"
#include "faces/battle_face.hpp"
#include "platform/math.hpp"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace hs {
class BalanceController;
class SoundControllerFace;
class GoogleIGAWorksFace;
class AchievementController;
class PlayerControllerFace;
class BattleUIControllerFace;
class BackgroundFace;
class TabMainUIFace;
class HoardspireControllerFace;
class CutSceneControllerFace;
class PopupControllerFace;
class AdsControllerFace;
namespace engine {
class Button;
class ConsoleRegistry;
class SceneObject;
} // namespace engine

class DropChest;
class DropChestKeeper;
class MonsterController;
class RealMonsterController;
using platform::Vec3;

class Battle : public engine::Component, public BattleFace {
public:
    using ChestPool = engine::GameObjectPool<engine::SceneObject*>;

    // Speed factor of everything that moves in the lair.
    static inline float BLACK_DRAGON_SPEED = 3.0f;

    // ---- the fixed numbers of the loop ----
    static constexpr float ATTACK_INTERVAL = 0.33f;
    static constexpr float PLAYER_FIGHT_X = -2.0f;
    static constexpr float MONSTER_FIGHT_X = 2.0f;
    static constexpr float PLAYER_END_X = 12.0f;
    static constexpr Vec3 PLAYER_START{-10.0f, 0.0f, 1.53f};
    static constexpr Vec3 MONSTER_START{18.0f, 0.0f, 1.53f};
    static constexpr Vec3 BACKGROUND_START{20.0f, 0.0f, 2.91f};
    static constexpr Vec3 BACKGROUND_2ND_START_MAP2{20.0f, 1.5f, 16.5f};
    static constexpr Vec3 BACKGROUND_2ND_START_MAP34{6.5f, -3.1f, 5.1f};
    static constexpr float BACKGROUND_STOP_X = 16.0f;
    static constexpr float BACKGROUND_STEP_PER_ROUND = 8.0f;
    static constexpr float PLAYER_SPEED = 16.0f / 3.0f;
    static constexpr float MONSTER_SPEED = -32.0f / 3.0f;
    static constexpr float BACKGROUND_SPEED_FIRST = -8.0f / 3.0f;
    static constexpr float BACKGROUND_SPEED_NEXT = -16.0f / 3.0f;
    static constexpr float PLAYER_RUN_OFF_SPEED = 28.0f / 3.0f;
    static constexpr float RESTART_BLACKOUT = 1.0f;
    static constexpr float CHEST_HURRY_SPEED = 1.5f;
    static constexpr std::int16_t DROP_CHEST_BATCH = 50;
    static constexpr std::int16_t DROP_GOLD_CHEST_BATCH = 5;
    static constexpr Vec3 CHEST_ROTATION{-90.0f, 0.0f, 0.0f};
    static constexpr Vec3 GOLD_CHEST_ROTATION{0.0f, 180.0f, 0.0f};
    // The golden chest: from this day on, this long after the previous one.
    static constexpr int GOLD_CHEST_MIN_DAY = 50;
    static constexpr float GOLD_CHEST_INTERVAL = 530.0f;
    static constexpr int BOSS_DAY_EVERY = 20;
    // Maps: 0-2 ordinary (ten days each), 3 the boss's, 4 the lair's.
    static constexpr int MAP_BOSS = 3;
    static constexpr int MAP_LAIR = 4;
    static constexpr float LAIR_TIME = 120.0f;
    // HUD points of the offline gold and the pet-sale numbers.
    static constexpr Vec3 OFFLINE_REWARD_FROM{-460.0f, 410.0f, 0.0f};
    static constexpr Vec3 OFFLINE_REWARD_TO{-460.0f, 500.0f, 0.0f};
    static constexpr Vec3 PET_SELL_FROM{-380.0f, 310.0f, 0.0f};
    static constexpr Vec3 PET_SELL_TO{-380.0f, 400.0f, 0.0f};

    // ---- scene references ----
    // Chest templates.
    static constexpr const char* DROP_BOX_TEMPLATE = "chest";
    static constexpr const char* DROP_GOLD_BOX_TEMPLATE = "chest_gold";
    std::string m_DropBoxModel = DROP_BOX_TEMPLATE;
    std::string m_DropGoldBoxModel = DROP_GOLD_BOX_TEMPLATE;
    std::unique_ptr<ChestPool> m_DropChestPool;
    std::unique_ptr<ChestPool> m_DropGoldChestPool;
    // Shown while a golden chest waits; its click is OnClickGoldChest (set by the scene).
    engine::Button* m_btnGoldBoxOpen = nullptr;

    // ---- chests of the fight ----
    // Ordinary chests dropped in the current fight (may hold returned objects, and the same
    // object twice, after a long fight).
    std::vector<DropChest*> m_DropChests;
    // Chests a tap can still pick, oldest first.
    std::deque<DropChest*> m_WaitDropChests;
    DropChest* m_DropGoldChestInstance = nullptr;
    // Counts down the chests lying on the ground (on this object, ahead of every chest).
    DropChestKeeper* m_ChestKeeper = nullptr;

    // ---- loop state ----
    int m_iRound = 0;
    bool m_bRoundMoveEnd = false;

    PlayerControllerFace* m_PlayerController = nullptr;
    MonsterController* m_MonsterController = nullptr;
    RealMonsterController* m_RealMonsterController = nullptr;
    BackgroundFace* m_Background = nullptr;
    BattleUIControllerFace* m_UIBattleController = nullptr;
    BalanceController* m_BalanceController = nullptr;
    TabMainUIFace* m_UIMainTabController = nullptr;
    HoardspireControllerFace* m_HoardspireController = nullptr;
    CutSceneControllerFace* m_CutSceneController = nullptr;
    PopupControllerFace* m_PopupController = nullptr;
    SoundControllerFace* m_SoundController = nullptr;
    GoogleIGAWorksFace* m_GoogleIGAWorks = nullptr;
    AchievementController* m_AchievementController = nullptr;
    AdsControllerFace* m_AdsController = nullptr;

    float m_fPlayerSpeed = 0.0f;
    float m_fMonsterSpeed = 0.0f;
    float m_fBackgroundSpeed = 0.0f;
    // The hero is striking; the pets act only meanwhile.
    bool m_bInAttack = false;
    float m_fAttackTimer = 0.0f;

    // ---- the lair ----
    bool m_bIsBlackDragonsLair = false;
    int m_iBlackDragonsLairLevel = 1;
    int m_iBlackDragonsLairScore = 0;
    float m_fBlackDragonsLairTimer = 0.0f;

    // ---- deferred restarts ----
    bool m_bGameReset = false;
    bool m_bGameLoad = false;
    bool m_bBlackDragonsLairLoad = false;
    float m_fGameResetTimer = 0.0f;
    bool m_bExitBlackDragonsLair = false;

    // Engine phases: console entries at creation; set-up once after creation (after the
    // monster controllers and the background); the loop every frame.
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float dt) override;
    void OnDestroy() override;

    // Finds the collaborators (stand-ins for missing outside ones), makes the pools and
    // starts the first battle.
    void Setup();
    void Update(float dt);

    int GetRound() const { return m_iRound; }
    void StartAttack();
    void EndAttack();
    // One strike when the timer passes 0.33 s (at most one per frame).
    void MoveAttack(float dt);
    void BattleStart(bool bSetBoss);
    void BattleUpdate(float dt);
    void NextBattleStart();
    void NextBattleUpdate(float dt);
    void EndBattleStart();
    void EndBattleUpdate(float dt);

    // ---- taps and buttons ----
    void OnClickMainScreen();
    void OnClickGoldChest();
    void OnClickOfflineReward();

    // ---- pets (every 2 s per pet while the hero strikes) ----
    void AddPetDamage(float fBonusRate) override;
    void AddPetSell(float fBonusRate) override;
    bool IsInAttack() const override { return m_bInAttack; }
    bool IsBlackDragonsLair() const override { return m_bIsBlackDragonsLair; }
    int GetBlackDragonsLairScore() const override { return m_iBlackDragonsLairScore; }
    float GetBlackDragonsLairTimer() const override { return m_fBlackDragonsLairTimer; }

    // ---- restarts (battle_restart.cpp) and the lair (battle_lair.cpp) ----
    void ResetGame() override;
    void LoadGame() override;
    void EnterBlackDragonsLair(bool bRestart) override;
    void ExitBlackDragonsLair();
    void ResetBlackDragonsLair();

    // The lair's speed factor now (1 outside the lair).
    float SpeedFactor() const { return m_bIsBlackDragonsLair ? BLACK_DRAGON_SPEED : 1.0f; }
    // Stones (or scrolls) the end of lair floor s pays; 0 for floors that pay nothing.
    struct LairReward {
        int iStones = 0;
        int iScrolls = 0;
    };
    static LairReward BlackDragonsLairReward(int iScore);
    // The day's map for a battle start (the current map unchanged: -1).
    static int MapForBattleStart(bool bLair, bool bSetBoss, int iCurrentMap, int iDay);

    // ---- the chests' side ----
    // A chest returns its object to the pool it came from.
    void ReturnChest(DropChest& chest);
    void RegisterConsole(engine::ConsoleRegistry& console);

private:
    // The moves of one frame.
    void MoveX(engine::SceneObject* object, float speed, float dt);
    // Monster r's model, through the controller of the mode.
    engine::SceneObject* CurrentMonsterObject(int iIndex) const;
    float MonsterAlpha(int iIndex) const;
    bool MonsterDead(int iIndex) const;
    Vec3 MonsterBound(int iIndex) const;
    float MonsterHPRate(int iIndex) const;
    // The blackout of a pending restart, then the rebuild.
    void UpdateRestart(float dt);
    // The lair's clock; false once it has run out and the exit has begun.
    bool UpdateLairTimer(float dt);
    // The strike of MoveAttack, once its timer has passed the interval.
    void Strike();
    // Kill check and advance.
    void Advance();
    void ScrollBackground(float limitX, float dt);
    void ScrollBackgroundStep(engine::SceneObject* bg, float dt);
    // The hero has run off: the next day (or lair floor) and its line-up.
    void EndOfLineUp();
    // A strike's chest, from the pool of its kind.
    DropChest* TakeChest(bool bGoldChest);
    ChestPool MakePool(std::int16_t batch, const std::string& model, Vec3 rotation);
    // The lair's reward and next line-up at the end of a lair battle (battle_lair.cpp).
    void EndBlackDragonsLairBattle();
    void BlackDragonsLairEntry();
    // The restarts' shared parts (battle_restart.cpp).
    void TearDown();
    void DayStartRebuild();
    void GameResetRebuild();
    void ReloadRebuild();
    void Log(const std::string& line) const;
};

} // namespace hs
