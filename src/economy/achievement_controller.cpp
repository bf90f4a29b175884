/*
 * Turns achievement and leaderboard numbers into service identifiers and passes unlocks, steps and
 * scores on to a gateway object. Two constant tables give the name and default identifier for each
 * number; Setup can fill a second set from the settings, and m_bAndroid decides which set the
 * Get...Id lookups answer from. On a scene, OnCreate picks the set, makes sure a gateway finder
 * exists and registers the console operations. The reporting methods check their range first, then
 * fetch the gateway, and drop the call quietly when none is found.
 */
#include "economy/achievement_controller.hpp"

#include "engine/console_registry.hpp"
#include "engine/scene.hpp"
#include "engine/services.hpp"
#include "faces/scene_names.hpp"
#include "platform/settings.hpp"

#include <utility>

namespace hs {

namespace {

// Both views point at string literals, so views handed out from these tables stay valid for the
// whole run.
struct IdEntry {
    // Also the last part of the Android settings key, so changing a name here changes the key that
    // Setup looks for.
    std::string_view name;
    std::string_view id;
};

// Indexed by ACHIEVEMENT; the identifiers are the service's names on non-Android builds.
constexpr std::array<IdEntry, AchievementController::MAX_ACHIEVEMENTS> kAchievements{{
    {"NewWeapon", "achievement_new_weapon"},
    {"WarehouseExpansion", "achievement_warehouse_expansion"},
    {"BuyACart", "achievement_buy_a_cart"},
    {"AssetsPurchased", "achievement_assets_purchased"},
    {"FirstHoardspire", "achievement_first_hoardspire"},
    {"UseASkill", "achievement_use_a_skill"},
    {"KillAGoldenDragon", "achievement_kill_a_golden_dragon"},
    {"TowerRanker", "achievement_tower_ranker"},
    {"GotAScroll", "achievement_got_a_scroll"},
    {"Diver", "achievement_diver"},
    {"GoldenChest", "achievement_golden_chest"},
    {"Breakthrough1000Days", "achievement_breakthrough_1000_days"},
    {"Breakthrough10000Days", "achievement_breakthrough_10000_days"},
    {"Breakthrough100000Days", "achievement_breakthrough_100000_days"},
    {"ILikeTreasures", "achievement_i_like_treasures"},
    {"TreasureHunter", "achievement_treasure_hunter"},
    {"TreasureCollector", "achievement_treasure_collector"},
    {"Millionaire", "achievement_millionaire"},
    {"Billionaire", "achievement_billionaire"},
    {"DeepPocket", "achievement_deep_pocket"},
    {"Magnate", "achievement_magnate"},
    {"Trillionaire", "achievement_trillionaire"},
    {"Tycoon", "achievement_tycoon"},
    {"ArtsCollector", "achievement_arts_collector"},
    {"WorldTop10", "achievement_world_top_10"},
    {"WorldTop5", "achievement_world_top_5"},
    {"WorldTop3", "achievement_world_top_3"},
    {"WorldBestRichman", "achievement_world_best_richman"},
    {"MiddleGradeDiver", "achievement_middle_grade_diver"},
    {"SkilledDiver", "achievement_skilled_diver"},
    {"MasterDiver", "achievement_master_diver"},
    {"GoldenChestWatcher", "achievement_golden_chest_watcher"},
    {"GoldenChestMania", "achievement_golden_chest_mania"},
    {"GoldenChestHunter", "achievement_golden_chest_hunter"},
    {"NewbieMagician", "achievement_newbie_magician"},
    {"Magician", "achievement_magician"},
    {"GreatMagician", "achievement_great_magician"},
}};

// Indexed by LEADER_BOARD.
constexpr std::array<IdEntry, AchievementController::MAX_LEADER_BOARDS> kLeaderBoards{{
    {"HOARDSPIRE_HEIGHT", "leaderboard_hoardspire_rank"},
    {"ADVENTURE_DAYS", "leaderboard_adventure_days"},
    {"WEAPON_LEVEL", "leaderboard_weapon_level"},
    {"MAXIMUM_FORTUNE", "leaderboard_maximum_fortune"},
    {"BLACK_DRAGON_FLOOR", "leaderboard_blackdragon_floor"},
}};

// Bounds-checked lookup shared by both tables, with N deduced from the table. The negative test
// comes before the cast, since -1 as a size_t would be a huge index. For kAchievements 36 is the
// last valid index and 37 gives nullptr.
template <std::size_t N> const IdEntry* entry(const std::array<IdEntry, N>& table, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= N)
        return nullptr;
    return &table[static_cast<std::size_t>(index)];
}

// An id issued by the service is exactly 18 printable ASCII characters; anything else
// is a typo in the settings that would silently drop every report for that entry.
std::string readAndroidId(const platform::Settings& settings, const std::string& key) {
    std::string id = settings.require(key);
    bool printable = true;
    // Space and DEL are refused along with control characters. Bytes from 0x80 up fail whether
    // char is signed (negative, so not above a space) or unsigned (not below 0x7F).
    for (char c : id)
        printable = printable && c > ' ' && c < 0x7F;
    if (id.size() != AchievementController::ANDROID_ID_LENGTH || !printable)
        throw platform::SettingsError("settings key " + key +
                                      ": expected 18 printable ASCII characters, got \"" + id + "\"");
    return id;
}

} // namespace

std::string_view AchievementController::AchievementName(int eType) {
    const IdEntry* e = entry(kAchievements, eType);
    return e ? e->name : std::string_view{};
}

std::string_view AchievementController::LeaderBoardName(int eType) {
    const IdEntry* e = entry(kLeaderBoards, eType);
    return e ? e->name : std::string_view{};
}

std::string_view AchievementController::AchievementNameId(int eType) {
    const IdEntry* e = entry(kAchievements, eType);
    return e ? e->id : std::string_view{};
}

std::string_view AchievementController::LeaderBoardNameId(int eType) {
    const IdEntry* e = entry(kLeaderBoards, eType);
    return e ? e->id : std::string_view{};
}

// An out-of-range value has an empty name, so the key would end at the dot; Setup only passes
// values inside the table.
std::string AchievementController::AchievementSettingKey(int eType) {
    return "achievement.android." + std::string(AchievementName(eType));
}

std::string AchievementController::LeaderBoardSettingKey(int eType) {
    return "leaderboard.android." + std::string(LeaderBoardName(eType));
}

// Leaving Android mode only clears the flag: identifiers loaded earlier stay in their arrays but
// are no longer consulted.
void AchievementController::Setup(const platform::Settings& settings, bool bAndroid) {
    if (!bAndroid) {
        m_bAndroid = false;
        return;
    }
    // Read everything first so a bad entry leaves the previous table in place.
    std::array<std::string, MAX_ACHIEVEMENTS> achievements;
    std::array<std::string, MAX_LEADER_BOARDS> boards;
    for (int i = 0; i < MAX_ACHIEVEMENTS; ++i)
        achievements[static_cast<std::size_t>(i)] = readAndroidId(settings, AchievementSettingKey(i));
    for (int i = 0; i < MAX_LEADER_BOARDS; ++i)
        boards[static_cast<std::size_t>(i)] = readAndroidId(settings, LeaderBoardSettingKey(i));
    // Reached only after all 42 identifiers were read and checked. The flag is set last, so the
    // Android arrays are never selected before they are filled.
    m_androidAchievementIds = std::move(achievements);
    m_androidLeaderBoardIds = std::move(boards);
    m_bAndroid = true;
}

// Only stores the finder. A gateway that was already found stays in use until Start runs again.
void AchievementController::SetGooglePlayControllerFinder(std::function<GooglePlayControllerFace*()> finder) {
    m_findGooglePlayController = std::move(finder);
}

// Overwrites the stored gateway with whatever the finder returns, null included. Without a finder
// the pointer is left as it is, so one assigned directly to the public member survives.
void AchievementController::Start() {
    if (m_findGooglePlayController)
        m_GooglePlayController = m_findGooglePlayController();
}

void AchievementController::OnCreate() {
    const engine::Services& services = scene().services();
    // Without settings Setup is skipped and the current table stays, which for a new controller is
    // the name table.
    if (services.settings) {
        // With no device service the platform counts as not Android, so the settings are not
        // searched for identifiers.
        const bool android =
            services.device && services.device->platform() == engine::RuntimePlatform::Android;
        Setup(*services.settings, android);
    }
    // A finder set before creation is kept. The default one searches the scene when it is called,
    // not here, so the gateway may be created after this controller.
    if (!m_findGooglePlayController) {
        m_findGooglePlayController = [this]() {
            return scene().Find<GooglePlayControllerFace>(names::kGooglePlay);
        };
    }
    RegisterConsole(scene().console());
}

void AchievementController::RegisterConsole(engine::ConsoleRegistry& console) {
    auto c = console.scope("AchievementController");
    // The enumerations have a fixed underlying type, so casting any console integer is well
    // defined; the range test inside each operation then discards values that name no entry.
    c.operation("Unlock", [this](int eType) { Unlock(static_cast<ACHIEVEMENT>(eType)); });
    c.operation("IncreaseStep", [this](int eType) { IncreaseStep(static_cast<ACHIEVEMENT>(eType)); });
    c.operation("ReportRanking", [this](int eType, std::int64_t score) {
        ReportRanking(static_cast<LEADER_BOARD>(eType), score);
    });
    c.operation("ShowRanking", [this](int eType) { ShowRanking(static_cast<LEADER_BOARD>(eType)); });
    c.getter("m_bAndroid", [this]() { return m_bAndroid; });
}

// Searches again on each call while the pointer is null; once a gateway is found it is reused
// without another search. Callers must still handle null.
GooglePlayControllerFace* AchievementController::gateway() {
    if (m_GooglePlayController == nullptr)
        Start();
    return m_GooglePlayController;
}

// On Android the view points into a string owned by this controller, so it must not be kept across
// a Setup call that loads new identifiers. Callers here copy it into a std::string at once.
std::string_view AchievementController::GetAchievementId(int eType) const {
    // The static table doubles as the range check for the Android array, which has the same
    // length.
    if (entry(kAchievements, eType) == nullptr)
        return {};
    if (m_bAndroid)
        return m_androidAchievementIds[static_cast<std::size_t>(eType)];
    return AchievementNameId(eType);
}

std::string_view AchievementController::GetLeaderBoardId(int eType) const {
    if (entry(kLeaderBoards, eType) == nullptr)
        return {};
    if (m_bAndroid)
        return m_androidLeaderBoardIds[static_cast<std::size_t>(eType)];
    return LeaderBoardNameId(eType);
}

void AchievementController::Unlock(ACHIEVEMENT eType) {
    // Stepped achievements are refused here as well: 27 is unlocked, while 28 is ignored and has
    // to go through IncreaseStep.
    if (eType < 0 || eType >= FIRST_STEPPED_ACHIEVEMENT)
        return;
    if (GooglePlayControllerFace* g = gateway())
        g->UnlockAchievement(std::string(GetAchievementId(eType)));
}

void AchievementController::IncreaseStep(ACHIEVEMENT eType) {
    // The mirror of the test in Unlock, so each achievement is accepted by exactly one of the two
    // methods.
    if (eType < FIRST_STEPPED_ACHIEVEMENT || eType >= MAX_ACHIEVEMENTS)
        return;
    if (GooglePlayControllerFace* g = gateway())
        g->IncreaseAchievement(std::string(GetAchievementId(eType)), 1);
}

// The score is forwarded unchanged, zero and negative values included; any scaling is up to the
// caller.
void AchievementController::ReportRanking(LEADER_BOARD eType, std::int64_t score) {
    if (eType < 0 || eType >= MAX_LEADER_BOARDS)
        return;
    if (GooglePlayControllerFace* g = gateway())
        g->ReportRanking(std::string(GetLeaderBoardId(eType)), score);
}

void AchievementController::ShowRanking(LEADER_BOARD eType) {
    // Checked before the gateway is fetched, so a bad value never triggers a scene search.
    if (eType < 0 || eType >= MAX_LEADER_BOARDS)
        return;
    if (GooglePlayControllerFace* g = gateway())
        g->ShowRanking(std::string(GetLeaderBoardId(eType)));
}

} // namespace hs
