#pragma once
// AchievementController: turns the game's achievement and leaderboard values into the
// game service's identifiers and forwards them to the game-service gateway.

#include "engine/component.hpp"
#include "faces/google_play_controller_face.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace hs {

namespace platform {
class Settings;
}
namespace engine {
class ConsoleRegistry;
}

class AchievementController : public engine::Component {
public:
    // U = unlocked at once (0..27), S = stepped one step per call (28..36).
    enum ACHIEVEMENT : std::int32_t {
        NewWeapon = 0,
        WarehouseExpansion = 1,
        BuyACart = 2,
        AssetsPurchased = 3,
        FirstHoardspire = 4,
        UseASkill = 5,
        KillAGoldenDragon = 6,
        TowerRanker = 7,
        GotAScroll = 8,
        Diver = 9,
        GoldenChest = 10,
        Breakthrough1000Days = 11,
        Breakthrough10000Days = 12,
        Breakthrough100000Days = 13,
        ILikeTreasures = 14,
        TreasureHunter = 15,
        TreasureCollector = 16,
        Millionaire = 17,
        Billionaire = 18,
        DeepPocket = 19,
        Magnate = 20,
        Trillionaire = 21,
        Tycoon = 22,
        ArtsCollector = 23,
        WorldTop10 = 24,
        WorldTop5 = 25,
        WorldTop3 = 26,
        WorldBestRichman = 27,
        MiddleGradeDiver = 28,
        SkilledDiver = 29,
        MasterDiver = 30,
        GoldenChestWatcher = 31,
        GoldenChestMania = 32,
        GoldenChestHunter = 33,
        NewbieMagician = 34,
        Magician = 35,
        GreatMagician = 36,
    };
    static constexpr int MAX_ACHIEVEMENTS = 37;
    static constexpr int FIRST_STEPPED_ACHIEVEMENT = MiddleGradeDiver;

    enum LEADER_BOARD : std::int32_t {
        HOARDSPIRE_HEIGHT = 0,
        ADVENTURE_DAYS = 1,
        WEAPON_LEVEL = 2,
        MAXIMUM_FORTUNE = 3,
        BLACK_DRAGON_FLOOR = 4,
    };
    static constexpr int MAX_LEADER_BOARDS = 5;

    // Length of an identifier issued by the game service for the Android build.
    static constexpr std::size_t ANDROID_ID_LENGTH = 18;

    // The enumeration value's name ("NewWeapon", "HOARDSPIRE_HEIGHT"): the key part of its
    // Android setting. Empty for a value outside the enumeration.
    static std::string_view AchievementName(int eType);
    static std::string_view LeaderBoardName(int eType);
    // The identifier used on every platform but Android ("achievement_new_weapon").
    static std::string_view AchievementNameId(int eType);
    static std::string_view LeaderBoardNameId(int eType);
    // The settings keys of the Android identifiers: "achievement.android.NewWeapon",
    // "leaderboard.android.HOARDSPIRE_HEIGHT".
    static std::string AchievementSettingKey(int eType);
    static std::string LeaderBoardSettingKey(int eType);

    // Chooses the identifier table. With bAndroid the 42 identifiers come from the
    // settings; a missing one, or one that is not 18 printable ASCII characters, throws
    // platform::SettingsError naming the key and leaves the current table as it was.
    // Without bAndroid the name table is used and the settings are not read.
    void Setup(const platform::Settings& settings, bool bAndroid);
    bool IsAndroidTable() const { return m_bAndroid; }

    // How the gateway is found by its scene name ("GooglePlayController"). The controller
    // asks again whenever it has none, so a gateway created later is still reached.
    void SetGooglePlayControllerFinder(std::function<GooglePlayControllerFace*()> finder);
    // Once after creation: look the gateway up.
    void Start();

    // On a scene: choose the table from the scene's settings and platform, find the
    // gateway by name unless a finder was given, and offer the operations to the console.
    void OnCreate() override;
    void OnStart() override { Start(); }
    // Nothing to do per frame.
    engine::UpdatePass updatePass() const override { return engine::UpdatePass::None; }
    void RegisterConsole(engine::ConsoleRegistry& console);

    // The identifier of the active table; empty for a value outside the enumeration.
    std::string_view GetAchievementId(int eType) const;
    std::string_view GetLeaderBoardId(int eType) const;

    // Values outside each operation's range are ignored.
    void Unlock(ACHIEVEMENT eType);       // 0..27
    void IncreaseStep(ACHIEVEMENT eType); // 28..36
    void ReportRanking(LEADER_BOARD eType, std::int64_t score);
    void ShowRanking(LEADER_BOARD eType);

    GooglePlayControllerFace* m_GooglePlayController = nullptr;

private:
    GooglePlayControllerFace* gateway();

    std::function<GooglePlayControllerFace*()> m_findGooglePlayController;
    bool m_bAndroid = false;
    std::array<std::string, MAX_ACHIEVEMENTS> m_androidAchievementIds{};
    std::array<std::string, MAX_LEADER_BOARDS> m_androidLeaderBoardIds{};
};

} // namespace hs
