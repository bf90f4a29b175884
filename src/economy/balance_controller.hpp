#pragma once
// BalanceController: the central economy controller. It owns the live game record, the
// mirror of what was last stored, the global limits and every operation that buys, sells
// or rewards; the other controllers read its fields and call those operations.
//
// The class is split into files by concern: balance_record.cpp (creation, resets),
// balance_formulas.cpp (prices, damage), balance_treasures.cpp, balance_tick.cpp (frame
// update, economy step, rewards), balance_skills.cpp (skills, lair entry, pets),
// balance_format.cpp (number texts), balance_store.cpp (the local store), and the play
// clock, achievement rules and tower economics in their own files.

#include "economy/game_save_data.hpp"
#include "economy/used_coupon_list.hpp"
#include "engine/component.hpp"
#include "faces/game_enums.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hs {

namespace engine {
class Scene;
class ConsoleRegistry;
} // namespace engine

namespace platform {
class PrefsStore;
class Clock;
class Random;
class Settings;
} // namespace platform

class PlayerControllerFace;
class PetControllerFace;
class BattleUIControllerFace;
class ConfigurationFace;
class SoundControllerFace;
class GoogleIGAWorksFace;
class AchievementController;
class ConnectionFace;
class TabMainUIFace;
class PropertyScript;
class SkillScript;
class PetScript;
class RankScript;

// The boosts sold for stones and scrolls; a timed skill's timer is data.m_fSkillTimer[value - 1].
enum SKILLS : std::int32_t {
    SKILL_ENTER_BLACKDRAGONSLAIR = 0,
    SKILL_DROP_2X = 1,
    SKILL_SELL_2X = 2,
    SKILL_DROP_4X = 3,
    SKILL_SELL_4X = 4,
};

// What the controller needs from the platform. The integrity keys are the store's five
// keys from the settings (store.key.1 .. store.key.5); see integrityKeysFromSettings().
struct BalanceServices {
    platform::PrefsStore* store = nullptr;
    const platform::Clock* clock = nullptr;
    platform::Random* random = nullptr;
    std::vector<std::string> integrityKeys;
};

// The components found by scene object name at creation.
struct BalanceCollaborators {
    PlayerControllerFace* player = nullptr;
    PetControllerFace* pets = nullptr;
    const PropertyScript* propertyScript = nullptr;
    const SkillScript* skillScript = nullptr;
    const PetScript* petScript = nullptr;
    const RankScript* rankScript = nullptr;
    BattleUIControllerFace* battleUI = nullptr;
    ConfigurationFace* configuration = nullptr;
    SoundControllerFace* sound = nullptr;
    GoogleIGAWorksFace* analytics = nullptr;
    AchievementController* achievements = nullptr;
    ConnectionFace* connection = nullptr;
    TabMainUIFace* mainTab = nullptr;
};

class BalanceController : public engine::Component {
public:
    // ---- limits ----
    static constexpr std::uint64_t MAX_MONEY = 900'000'000'000'000'000ULL;
    static constexpr std::int32_t MAX_STONES = 1'000'000'000;
    static constexpr std::int32_t MAX_SCROLLS = 1'000'000'000;
    static constexpr std::int32_t MAX_TRANSPORT_LEVEL = 200;
    static constexpr std::int32_t MAX_STORAGELEVEL = 1000;
    static constexpr std::int32_t MAX_TOWERLEVEL = 5000;
    static constexpr std::int32_t MAX_DAY = 1'000'000'000;
    static constexpr std::int32_t MAX_PET_LEVEL = 10;

    // ---- constants ----
    static constexpr int MAX_SAVE_SKILLS = SAVE_SKILLS;
    static constexpr int SKILL_DROP_RATE_2X = 10;
    static constexpr int SKILL_DROP_RATE_4X = 50;
    static constexpr int SKILL_SELL_RATE_2X = 10;
    static constexpr int SKILL_SELL_RATE_4X = 50;
    static constexpr float TOWER_COOLTIME = 600.0f;
    static constexpr float BLACKDRAGON_COOLTIME = 86400.0f;
    // Tuning of our own: the length of a timed skill, the save interval, the wait of the ads
    // channels at start and the rank of a tower below the table.
    static constexpr float SKILL_DURATION = 10.0f;
    static constexpr float SAVE_INTERVAL = 2.0f;
    static constexpr float ADS_START_WAIT = 300.0f;
    static constexpr int MAX_ADS_CHANNELS = 3;
    static constexpr std::int32_t TOWER_UNRANKED = 15;

    // ---- fields ----
    GameSaveData data;
    GameSaveData data_saved;
    UsedCouponList coupon;
    float m_fCriticalRate = 0.1f;
    std::array<std::int32_t, SAVE_TRANSPORTS> m_iTransportPerSecond{20,  40,   80,   150, 300,
                                                                    600, 1200, 2500, 5000};
    float m_fSellTimer = 0.0f;
    bool m_bMoneyChanged = false;
    bool m_bSkillChanged = false;
    std::uint64_t m_lLastSellPerSecond = 0;
    std::int32_t m_iHeightDiffUp = 1;
    std::int32_t m_iHeightDiffDown = 0;
    std::int32_t m_iHeightDiffUpForCalcCost = 1;
    std::int32_t m_iHeightDiffDownForCalcCost = 0;
    std::uint64_t m_lTotalTreasureMoney = 0;
    std::uint64_t m_lTotalTowerMoney = 0;
    std::int32_t m_iTowerRank = TOWER_UNRANKED;
    std::uint64_t m_lStorageBonus = 0;
    std::int64_t m_lStartTick = 0;
    float m_fPlayTime = 0.0f;
    float m_fInternetRetryTimer = 0.0f;
    std::int64_t m_lRealSaveCounter = 0;
    float m_fDeferredSaveTimer = SAVE_INTERVAL;
    bool m_CalcTimeRequest = false;
    std::array<float, MAX_ADS_CHANNELS> m_fAdsTimer{};
    float m_fGoldChestTimer = 0.0f;
    VIEW_MODES m_eViewMode = VIEW_MAIN;
    bool m_bCutSceneEnabled = false;
    bool m_bShowOpening = false;
    bool m_bPopupEnabled = false;

    PlayerControllerFace* m_PlayerController = nullptr;
    PetControllerFace* m_PetController = nullptr;
    const PropertyScript* m_PropertyScript = nullptr;
    const SkillScript* m_SkillScript = nullptr;
    const PetScript* m_PetScript = nullptr;
    const RankScript* m_RankScript = nullptr;
    BattleUIControllerFace* m_BattleController = nullptr;
    ConfigurationFace* m_Configuration = nullptr;
    SoundControllerFace* m_SoundController = nullptr;
    GoogleIGAWorksFace* m_GoogleIGAWorks = nullptr;
    AchievementController* m_AchievementController = nullptr;
    ConnectionFace* m_Connection = nullptr;
    TabMainUIFace* m_UIMainTabController = nullptr;

    // The platform services given at construction.
    platform::PrefsStore* m_pStore = nullptr;
    const platform::Clock* m_pClock = nullptr;
    platform::Random* m_pRandom = nullptr;
    std::vector<std::string> m_IntegrityKeys;

    explicit BalanceController(BalanceServices services);

    // Engine phases: find the collaborators by scene object name and register the console
    // entries, then Awake(); Start(); Update().
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float dt) override;

    // ---- record and resets (balance_record.cpp) ----
    // The collaborators a host without a scene (or a test) hands over before Awake(). Every
    // controller is required (a host that lacks one hands over a do-nothing version): a
    // missing one throws std::invalid_argument naming its field and changes nothing. The
    // script tables may be null.
    void SetCollaborators(const BalanceCollaborators& collaborators);
    // The scene's components under their object names; a missing one throws naming it.
    void FindCollaborators(const engine::Scene& scene);
    // "BalanceController.*" and "data.*" fields and operations of the developer console.
    void RegisterConsole(engine::ConsoleRegistry& console);
    // At creation: store keys, load, new game when none is stored, derived totals.
    void Awake();
    // Once after creation: first clock reading and the start-up achievement pass.
    void Start();
    void ResetPlayData();
    void GameLoadResetPlayData();

    // ---- store mapping (balance_store.cpp) ----
    void LoadPlayData();
    void SavePlayData(bool bForceSave);
    // The play clock: m_lStartTick + trunc(m_fPlayTime x 10^7), the product in float.
    std::int64_t GetClockNowTicks() const;
    // The device clock, or 0 without one.
    std::int64_t GetDeviceTicks() const;

    // ---- formulas (balance_formulas.cpp) ----
    // A price above 100 000 is lowered to a multiple of 1000.
    static std::uint64_t RoundPrice(std::uint64_t price);
    std::uint64_t GetWeaponDamage(int iWeaponLevel) const;
    std::uint64_t GetCurrentWeaponDamage();
    std::uint64_t GetWeaponUpgradeCost(int iWeaponLevel) const;
    std::uint64_t GetCurrentWeaponUpgradeCost() const;
    std::string GetWeaponUpgradeCostShort(int iWeaponLevel) const;
    bool UpgradeWeapon(int iWeaponLevel);
    bool CalcCritical();

    std::uint64_t GetTransportPerSecond(int iType, int iTransportLevel) const;
    std::uint64_t GetCurrentTransportPerSecond(int iType) const;
    std::uint64_t GetCurrentTransportPerSecond() const;
    float GetCurrentTransportTouchBonus() const;
    std::uint64_t GetTransportUpgradeCost(int iType, int iTransportLevel) const;
    std::uint64_t GetCurrentTransportUpgradeCost(int iType) const;
    std::string GetCurrentTransportUpgradeCostShort(int iType) const;
    bool UpgradeTransport(int iType, int iTransportLevel);

    std::uint64_t GetStorageSize(int iStorageLevel) const;
    std::uint64_t GetCurrentStorageSize() const;
    std::uint64_t GetStorageUpgradeCost(int iStorageLevel) const;
    std::uint64_t GetCurrentStorageUpgradeCost() const;
    std::string GetCurrentStorageUpgradeCostShort() const;
    bool UpgradeStorage(int iStorageLevel);

    // ---- treasures (balance_treasures.cpp) ----
    std::uint64_t GetTreasureValue(int iTreasureIndex) const;
    std::uint64_t GetTreasureBuyPrice(int iTreasureIndex) const;
    std::uint64_t GetTreasureAddValuePerSecond(int iTreasureIndex) const;
    bool BuyTreasure(int iTreasureIndex);
    bool SellTreasure(int iTreasureIndex);
    int CountOwnedTreasures() const;

    // ---- frame update, economy step and rewards (balance_tick.cpp) ----
    void Update(float fDeltaTime);
    // One whole-second step: sales, treasure income, cool-downs, skills, ads, auto-save.
    void EconomyStep();
    void AddReward(std::uint64_t lReward, bool bIgnoreSkill);
    void AddRewardGold(std::uint64_t lReward);
    void AddRewardStone(int iReward);
    void AddRewardScroll(int iReward);
    // Gold += amount, cut at MAX_MONEY (no wrap-around).
    void AddMoneyBounded(std::uint64_t lAmount);

    // ---- skills and pets (balance_skills.cpp) ----
    bool CheckSkillUse(SKILLS eIndex) const;
    void SetSkill(SKILLS eIndex);
    void MoveSkill(float fDTime);
    bool EnterBlackDragonsLair();
    void UpgradePet(int iIndex);
    std::uint64_t SellByPet(float fBonusRate);

    // ---- number texts (balance_format.cpp) ----
    static std::string MakeNumberUnit(std::uint64_t lNumber);
    static std::string MakeNumberShort(std::uint64_t lNumber);
    static std::string MakeMeterUnit(int iLength);

    // ---- play clock (balance_clock.cpp) ----
    // The platform's pause handler: true when the app goes to the background, false on
    // resume. Pausing stores the reading; resuming takes a new one and credits the away
    // time when connected.
    void OnApplicationPause(bool pause);
    // The quit popup's OK: saves the play, then asks the device to end the game.
    void QuitGame();
    // After each connection check: true for a mobile or wifi result.
    void OnInternetConnected(bool bConnected);
    void SetStartTick(std::int64_t lTicks);
    // Credits the time since the last stored reading to the cool-downs.
    void CalcOffTimes();
    // No offline reward rule exists: both leave the state as it is.
    void CalcOfflineReward(std::int64_t timeelapsed);
    void GetOfflineReward();
    // The clock's console entries; RegisterConsole calls it.
    void RegisterClockConsole(engine::ConsoleRegistry& console);
    // ---- end play clock ----

    // ---- achievements (balance_achievements.cpp) ----
    // Gold + treasure values + tower gold; cut at the largest 64-bit value instead of
    // wrapping, so an enormous fortune can never read as a small one.
    std::uint64_t GetFortune() const;
    // Re-sends every achievement the current state justifies (the service keeps no
    // record of what a signed-out player missed).
    void CheckAllAchievement();
    // iTreasureCount -1: count the owned treasures here.
    void CheckArtCollection(int iTreasureCount);
    void ReportFortuneRanking();
    // The achievement rules' console entries; RegisterConsole calls it.
    void RegisterAchievementConsole(engine::ConsoleRegistry& console);
    // ---- end achievements ----

    // ---- tower economics (balance_tower.cpp) ----
    enum TOWER_REWARDS : std::int32_t {
        TOWER_REWARD_NONE = 0,
        TOWER_REWARD_CHEST = 1,
        TOWER_REWARD_STONE = 2,
        TOWER_REWARD_SCROLL = 3,
    };
    // Tower tuning: gold per cost unit of height, reward gold and chests per
    // cost unit, the cool-time a dive starts (above TOWER_COOLTIME on purpose: a reload
    // cuts it to 600) and the stones that clear it.
    static constexpr std::uint64_t TOWER_GOLD_PER_COST_UNIT = 96000;
    static constexpr std::uint64_t TOWER_REWARD_GOLD_PER_COST_UNIT = 2400;
    static constexpr std::uint64_t TOWER_REWARD_CHEST_PER_COST_UNIT = 3600;
    static constexpr float TOWER_DIVE_COOLTIME = 610.0f;
    static constexpr std::int32_t TOWER_RESET_STONES = 5;

    static int GetTowerHeightCm(int iLevel);
    int GetCurrentTowerHeightCm() const;
    // Cost units of one height step: trunc(cm / 1.4 + 0.5) in float.
    static std::int32_t GetTowerCostUnit(int iHeightDiffCm);
    void CalcTowerHeightDiff();
    std::uint64_t GetCurrentTowerUpCost() const;
    std::uint64_t GetCurrentTowerDownCost() const;
    // Refused (false, nothing changed) without enough gold, at the top, or at level 0.
    bool TowerGoldDeposit();
    bool TowerGoldWithdraw();
    void CalcTotalTowerMoney();
    // Only ever moves the rank toward 1; does nothing without a rank table.
    void CalcTowerRanking();
    void GetTowerRewardCurrentGold(std::uint64_t& min, std::uint64_t& max) const;
    void GetTowerRewardCurrentChest(std::uint64_t& min, std::uint64_t& max) const;
    void GetTowerRewardNextGold(std::uint64_t& min, std::uint64_t& max) const;
    void GetTowerRewardNextChest(std::uint64_t& min, std::uint64_t& max) const;
    std::uint64_t GetTowerRewardGold();
    std::uint64_t GetTowerRewardChest();
    static float GetTowerRateScroll(int iTowerLevel);
    static float GetTowerRateStone(int iTowerLevel);
    // The reward kind for a draw x in [0, 1] at a level; GetTowerReward draws x.
    static TOWER_REWARDS GetTowerRewardForDraw(int iTowerLevel, float x);
    TOWER_REWARDS GetTowerReward();
    // Refused (false) with fewer than 5 stones.
    bool TowerDivingReset();
    void SetTowerCooltime();
    // The tower's console entries; RegisterConsole calls it.
    void RegisterTowerConsole(engine::ConsoleRegistry& console);
    // ---- end tower economics ----

private:
    // The first-time event and the activity event of one purchase.
    void SendAnalytics(std::string_view baseName, std::string_view activitySuffix);
    void RefreshPotionList();
};

// The store's five integrity keys from the settings (store.key.1 .. store.key.5), each
// eight printable ASCII characters. Throws platform::SettingsError naming the bad key.
std::vector<std::string> integrityKeysFromSettings(const platform::Settings& settings);

} // namespace hs
