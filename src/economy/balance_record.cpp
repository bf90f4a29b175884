// BalanceController: construction, the engine phases, creation and the two whole-state
// resets.

#include "data/script_tables.hpp"
#include "data/script_tool.hpp"
#include "economy/achievement_controller.hpp"
#include "economy/balance_controller.hpp"
#include "engine/scene.hpp"
#include "faces/faces.hpp"
#include "faces/scene_names.hpp"
#include "platform/clock.hpp"
#include "platform/log.hpp"
#include "platform/prefs_store.hpp"
#include "platform/settings.hpp"

#include <stdexcept>
#include <string>

namespace hs {

// Sets the economy controller up and takes it through the engine's create, start and update
// phases. On creation it gathers the other controllers from the scene, loads the stored record,
// starts a new game when the weapon level is 0, and then works out the values that follow from the
// record. ResetPlayData and GameLoadResetPlayData replace state as a whole: the first resets the
// record, the second keeps it and rebuilds what is derived. The collaborators have to be in place
// before either runs, since both call the battle and pet controllers directly.
BalanceController::BalanceController(BalanceServices services)
    : m_pStore(services.store), m_pClock(services.clock), m_pRandom(services.random),
      m_IntegrityKeys(std::move(services.integrityKeys)) {}

void BalanceController::OnCreate() {
    // This has to come before Awake: a new game goes through ResetPlayData, which uses the battle
    // and pet controllers without a null test.
    FindCollaborators(scene());
    RegisterConsole(scene().console());
    Awake();
}

void BalanceController::OnStart() {
    Start();
    // A save the store could not trust was set aside and replaced; the player hears of it
    // once, in the words the store chose (the log has the details).
    if (m_pStore) {
        const std::string notice = m_pStore->TakeRestoreNotice();
        if (!notice.empty())
            if (auto* popups = scene().Find<PopupControllerFace>(names::kPopup))
                popups->ShowPopup(GENERIC_NOTICE, 0, notice);
    }
}

void BalanceController::OnUpdate(float dt) {
    Update(dt);
}

namespace {
// Takes a const void* so that one function can test pointers to unrelated controller types; the
// field name serves only the exception text.
void requireController(const void* controller, const char* field) {
    if (!controller)
        throw std::invalid_argument(std::string("BalanceController: the ") + field +
                                    " controller is missing from the collaborators");
}
} // namespace

// The operations call every controller without asking whether it is there, so a set with a
// hole is refused here, before anything of it is taken.
void BalanceController::SetCollaborators(const BalanceCollaborators& c) {
    requireController(c.player, "player");
    requireController(c.pets, "pets");
    requireController(c.battleUI, "battleUI");
    requireController(c.configuration, "configuration");
    requireController(c.sound, "sound");
    requireController(c.analytics, "analytics");
    requireController(c.achievements, "achievements");
    requireController(c.connection, "connection");
    requireController(c.mainTab, "mainTab");
    m_PlayerController = c.player;
    m_PetController = c.pets;
    // The four script tables are not checked above and may be null. Their users test for that:
    // skillInfo, UpgradePet and CalcTowerRanking each do without a missing table.
    m_PropertyScript = c.propertyScript;
    m_SkillScript = c.skillScript;
    m_PetScript = c.petScript;
    m_RankScript = c.rankScript;
    m_BattleController = c.battleUI;
    m_Configuration = c.configuration;
    m_SoundController = c.sound;
    m_GoogleIGAWorks = c.analytics;
    m_AchievementController = c.achievements;
    m_Connection = c.connection;
    m_UIMainTabController = c.mainTab;
}

namespace {
// T is deduced from the pointer passed in, so each call looks up the matching table type under the
// same scene name. A table in the scene wins over the one given.
template <class T> const T* findOr(const engine::Scene& scene, const T* given) {
    const T* found = scene.Find<T>(names::kTextScripts);
    return found ? found : given;
}
} // namespace

// On a scene every collaborator is required: the composition root registers a do-nothing
// version for any it does not build yet, so a missing one is a set-up fault named here.
void BalanceController::FindCollaborators(const engine::Scene& scene) {
    // Everything is gathered in this local set first; the members change only in SetCollaborators
    // at the end.
    BalanceCollaborators c;
    // The tables are data, not controllers: a host may hand them over itself, and a scene
    // whose "TextScripts" lacks one keeps what SetCollaborators gave.
    c.propertyScript = findOr(scene, m_PropertyScript);
    c.skillScript = findOr(scene, m_SkillScript);
    c.petScript = findOr(scene, m_PetScript);
    c.rankScript = findOr(scene, m_RankScript);
    c.player = &scene.require<PlayerControllerFace>(names::kPlayer);
    c.pets = &scene.require<PetControllerFace>(names::kPet);
    c.battleUI = &scene.require<BattleUIControllerFace>(names::kBattleUI);
    c.configuration = &scene.require<ConfigurationFace>(names::kConfiguration);
    c.sound = &scene.require<SoundControllerFace>(names::kSound);
    c.analytics = &scene.require<GoogleIGAWorksFace>(names::kAnalytics);
    c.achievements = &scene.require<AchievementController>(names::kAchievements);
    c.connection = &scene.require<ConnectionFace>(names::kConnection);
    c.mainTab = &scene.require<TabMainUIFace>(names::kMainTab);
    SetCollaborators(c);
}

void BalanceController::Awake() {
    // Keys the store already has are kept. This must happen before LoadPlayData reads from the
    // store.
    if (m_pStore && !m_pStore->HasKeys())
        m_pStore->SetKeys(m_IntegrityKeys);

    data = GameSaveData{};
    data_saved = GameSaveData{};
    coupon = UsedCouponList{};
    m_fAdsTimer.fill(ADS_START_WAIT);

    LoadPlayData();

    if (data.m_iWeaponLevel == 0) {
        // No game stored, or its level entry failed the store's check: start anew.
        if (ScriptTool::m_bAutoLanguage)
            ScriptTool::AutoselectLanguage();
        data.m_bDisableBatterySave = false;
        data.m_bBGMMuted = false;
        data.m_bSoundMuted = false;
        ResetPlayData();
        if (m_pStore)
            data.SavePlayData(*m_pStore, nullptr);
    }

    m_bSkillChanged = true;
    // The sell rate is worked out again here instead of being taken from the loaded record.
    data.m_lSellPerSecond = GetCurrentTransportPerSecond();
    m_lLastSellPerSecond = 0;
    m_fSellTimer = 0.0f;

    CalcTowerHeightDiff();
    // CalcTowerRanking, reached through CalcTotalTowerMoney, tests only ranks better than the
    // current one. Starting from unranked lets it test them all, so the order of these two lines
    // matters.
    m_iTowerRank = TOWER_UNRANKED;
    CalcTotalTowerMoney();
}

void BalanceController::Start() {
    // Without a connection the start tick is left as it is, and Update tries again later for as
    // long as it is 0 or less.
    if (m_Connection->IsConnected()) {
        m_lStartTick = GetDeviceTicks();
        platform::log::info("StartTick: " + std::to_string(m_lStartTick));
    }
    // GetClockNowTicks adds the play time to the start tick, so the two have to start together.
    m_fPlayTime = 0.0f;
    CheckAllAchievement();
}

void BalanceController::ResetPlayData() {
    data.Reset();
    data.m_lSellPerSecond = GetCurrentTransportPerSecond();
    if (m_pStore)
        data.SavePlayData(*m_pStore, nullptr);
    // The comparison copy is brought level with what was just written, because the SavePlayData
    // call below hands it to the store as the earlier record.
    data_saved.SetValue(data);

    m_fSellTimer = 0.0f;
    m_lLastSellPerSecond = 0;
    // These four are the values CalcTowerHeightDiff gives for a tower of level 0.
    m_iHeightDiffUp = 1;
    m_iHeightDiffDown = 0;
    m_iHeightDiffUpForCalcCost = 1;
    m_iHeightDiffDownForCalcCost = 0;
    m_fAdsTimer.fill(0.0f);
    m_lTotalTreasureMoney = 0;
    m_lTotalTowerMoney = 0;

    // Set before the save below, so that the stored record carries it.
    data.m_lLastSaveTick = m_lStartTick;
    m_iTowerRank = TOWER_UNRANKED;
    m_fGoldChestTimer = 0.0f;
    m_lStorageBonus = 0;

    SavePlayData(true);

    m_BattleController->SetTransportIcon();
    m_PetController->SetPets();
    m_bShowOpening = true;
}

// Keeps the levels and currencies in the record and rebuilds only what depends on them. The tower
// differences and total are calculated from the tower level, where ResetPlayData sets fixed
// starting values.
void BalanceController::GameLoadResetPlayData() {
    data.m_lSellPerSecond = GetCurrentTransportPerSecond();
    // This is the running play clock, the start tick plus the time played, and not the bare start
    // tick that ResetPlayData uses.
    data.m_lLastSaveTick = GetClockNowTicks();
    m_fSellTimer = 0.0f;
    m_lLastSellPerSecond = 0;

    CalcTowerHeightDiff();
    m_lTotalTreasureMoney = 0;
    m_iTowerRank = TOWER_UNRANKED;
    CalcTotalTowerMoney();
    m_lStorageBonus = 0;

    m_BattleController->SetTransportIcon();
    m_PetController->SetPets();
    SavePlayData(true);
}

// Logs the base name as a first-time activity and the joined name as an ordinary one:
// "upgrade_pet" with suffix "2" gives "upgrade_pet" and "upgrade_pet_2".
void BalanceController::SendAnalytics(std::string_view baseName, std::string_view activitySuffix) {
    m_GoogleIGAWorks->AddFirstTimeActivityLog(baseName);
    std::string activity(baseName);
    activity += '_';
    activity += activitySuffix;
    m_GoogleIGAWorks->AddActivityLog(activity);
}

// EconomyStep calls this when the lair cool-down reaches 0. A list that is absent or not yet
// initialised is passed over.
void BalanceController::RefreshPotionList() {
    TabListFace* list = m_UIMainTabController->GetTabList(TabMainUIFace::POTION_TAB);
    if (list && list->IsInitialized())
        list->RefreshList(false);
}

// Reads store.key.1 to store.key.5 and returns them in that order. The first entry of the wrong
// form ends the reading with a SettingsError that names the source and the entry.
std::vector<std::string> integrityKeysFromSettings(const platform::Settings& settings) {
    std::vector<std::string> keys;
    for (int i = 1; i <= 5; ++i) {
        std::string name = "store.key." + std::to_string(i);
        std::string key = settings.require(name);
        // A space does not count as printable here. Bytes above 127 fail whether char is signed or
        // not: as negative values they fail the first test, as positive ones the second.
        bool printable = true;
        for (char c : key)
            printable = printable && c > ' ' && c < 127;
        if (key.size() != 8 || !printable)
            throw platform::SettingsError(settings.sourceName() + ": " + name +
                                          " must be eight printable ASCII characters");
        keys.push_back(std::move(key));
    }
    return keys;
}

} // namespace hs
