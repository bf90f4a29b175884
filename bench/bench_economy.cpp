// The economy's per-second cost: one economy step (which must not allocate), one
// steady-state incremental save and one full save, all through the in-memory store.

#include "bench_allocations.hpp"
#include "data/script_tables.hpp"
#include "data/script_tool.hpp"
#include "economy/achievement_controller.hpp"
#include "economy/balance_controller.hpp"
#include "faces/faces.hpp"
#include "platform/clock.hpp"
#include "platform/memory_prefs_store.hpp"
#include "platform/random.hpp"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <new>

namespace {

using namespace hs;

// Collaborators that do nothing, so the figures are the economy's own.
struct QuietHero : PlayerControllerFace {
    void SetWeapon(int) override {}
    bool IsMoving() const override { return false; }
    void SetMoving(bool) override {}
    void SetWaiting(bool) override {}
    void ResetAnimator() override {}
    engine::SceneObject* GetPlayerObject() override { return nullptr; }
};
struct QuietPets : PetControllerFace {
    void SetPets() override {}
};
struct QuietHud : BattleUIControllerFace {
    void ShowSellChest(std::uint64_t) override {}
    void SetTransportIcon() override {}
    void ShowHPGauge(platform::Vec3) override {}
    void SetHPGauge(float) override {}
    void HideHPGauge() override {}
    void ShowDamage(std::int64_t, bool, bool) override {}
    // The text comes by reference, so this empty body copies nothing. Building the string stays
    // the caller's cost and still shows in the allocation count.
    void ShowDamage(platform::Vec3, platform::Vec3, const std::string&, bool, bool, bool, bool) override {}
    void ShowSpeechBalloon() override {}
    void HideSpeechBalloon() override {}
    void UpdateSkillIcon() override {}
    void ShowBlackDragonsLairLabels(bool) override {}
    void HideOfflineReward() override {}
};
struct QuietConfiguration : ConfigurationFace {
    void ScreenSaverOff() override {}
};
struct QuietSound : SoundControllerFace {
    void PlaySound(SOUND) override {}
    void PlayEventBGM(SOUND) override {}
    void StopSound(SOUND) override {}
    void MuteBGM(bool) override {}
    void MuteSound(bool) override {}
    void UpdateMuteSetting() override {}
};
struct QuietAnalytics : GoogleIGAWorksFace {
    void AddFirstTimeActivityLog(std::string_view) override {}
    void AddActivityLog(std::string_view) override {}
};
struct Offline : ConnectionFace {
    bool IsConnected() const override { return false; }
};
struct NoTabs : TabMainUIFace {
    // Null for every index: the economy has to run with no tab list behind it, as it does with no
    // camera and no hero object.
    TabListFace* GetTabList(int) override { return nullptr; }
    void OnClickTab1() override {}
    void SetMainView() override {}
    void SetTowerView() override {}
    void RefreshPropertyIcon() override {}
    void UpdatePropertyIcon(int) override {}
    void ResetPropertyIcons() override {}
    void SetCutScene(bool) override {}
    void RefreshCurrentTab() override {}
    void HideMenuPanel() override {}
    engine::Camera* GetMainCamera() override { return nullptr; }
};

// A running game: every treasure owned, a full storage, several transports, a skill
// running and the timers counting.
struct Game {
    platform::MemoryPrefsStore store;
    // Nothing in these benchmarks moves this clock on, so each Game starts from the same tick.
    platform::ManualClock clock{637'000'000'000'000'000};
    platform::Random random{3};
    PropertyScript property;
    QuietHero hero;
    QuietPets pets;
    QuietHud hud;
    QuietConfiguration configuration;
    QuietSound sound;
    QuietAnalytics analytics;
    AchievementController achievements; // no game service: every report is dropped
    Offline connection;
    NoTabs tabs;
    // Declared last so that it is destroyed first: the controller is given pointers to the members
    // above, which must outlive it.
    std::unique_ptr<BalanceController> bc;

    Game() {
        ScriptTool::m_iLanguage = ENGLISH;
        store.SetRecordWrites(false);
        // The table is held by pointer and has to exist before the loop below dereferences it.
        property.m_PropertyInfoLocale =
            std::make_unique<std::array<PropertyScript::ScriptLocale, MAX_LANGUAGES>>();
        for (auto& locale : *property.m_PropertyInfoLocale)
            for (std::size_t i = 0; i < locale.m_PropertyInfo.size(); ++i) {
                // Cost and income grow with the index, the same in each language: entry 0 costs
                // 1,000,000 and adds 1,234 a second, entry 1 costs 2,000,000 and adds 2,468.
                locale.m_PropertyInfo[i].m_lCost = 1'000'000 * (i + 1);
                locale.m_PropertyInfo[i].m_lAddedPricePerSecond = 1234 * (i + 1);
            }
        // The services are filled by position: store, clock, random source, then the five keys. A
        // change in the order of the struct's fields must be followed here.
        bc = std::make_unique<BalanceController>(BalanceServices{
            &store, &clock, &random, {"aaaaaaaa", "bbbbbbbb", "cccccccc", "dddddddd", "eeeeeeee"}});
        BalanceCollaborators c;
        c.propertyScript = &property;
        c.player = &hero;
        c.pets = &pets;
        c.battleUI = &hud;
        c.configuration = &configuration;
        c.sound = &sound;
        c.analytics = &analytics;
        c.achievements = &achievements;
        c.connection = &connection;
        c.mainTab = &tabs;
        bc->SetCollaborators(c);
        // Awake comes after the collaborators are set and before the record is filled, so nothing
        // it does to the data can overwrite the figures below.
        bc->Awake();

        auto& d = bc->data;
        d.m_iTransportLevel = {200, 150, 120, 90, 60, 30, 10, 5, 1};
        // Worked out from the transport levels, so it has to follow their assignment.
        d.m_lSellPerSecond = bc->GetCurrentTransportPerSecond();
        d.m_lChests = 1'000'000'000'000'000ULL;
        d.m_lMoney = 123'456'789'012'345ULL;
        // From 5,000,000,000 upwards in equal steps, so even the first amount is beyond 32 bits.
        for (std::size_t i = 0; i < d.m_ulTreasures.size(); ++i)
            d.m_ulTreasures[i] = 5'000'000'000ULL * (i + 1);
        d.m_fSkillTimer = {0, 1e9f, 0, 0};
        d.m_fTowerCooltime = 1e9f;
        d.m_fBDTimeLeft = 86400;
        bc->m_fAdsTimer = {300, 300, 300};
        bc->m_lStartTick = clock.nowTicks();
        // Saves the finished record during set-up, outside the timed loops.
        bc->SavePlayData(true);
    }
};

void BM_EconomyStep(benchmark::State& state) {
    Game game;
    // Warm up: every stored text reaches its full length once.
    for (int i = 0; i < 8; ++i)
        game.bc->EconomyStep();
    // Read after the warm-up, so building the Game and the first eight steps are not counted.
    const std::size_t before = hs::bench::allocationCount();
    for (auto _ : state) {
        game.bc->EconomyStep();
        benchmark::DoNotOptimize(game.bc->data.m_lMoney);
    }
    // Taken before the counters are touched: adding a named counter can itself allocate and would
    // be charged to the step.
    const std::size_t allocations = hs::bench::allocationCount() - before;
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    // Tests the total, not the average: one allocation in 1,000 steps would report only 0.001 but
    // still fails the run.
    if (allocations != 0)
        state.SkipWithError("the economy step allocated");
}
BENCHMARK(BM_EconomyStep);

// What the two-second automatic save costs in steady play: gold, chests, the treasures
// and a timer changed, then the real save (diff, clock, ads timers, flush).
void BM_IncrementalSave(benchmark::State& state) {
    Game game;
    auto& d = game.bc->data;
    for (auto _ : state) {
        d.m_lMoney += 1000;
        // The 1,000,000,000,000,000 chests set up by Game last for 10^12 iterations at this rate,
        // so the count does not run out.
        d.m_lChests -= 1000;
        // Touches each treasure, so none of them matches its last saved amount.
        for (auto& value : d.m_ulTreasures)
            value += 7;
        d.m_fSkillTimer[1] -= 1.0f;
        game.bc->SavePlayData(true);
    }
}
BENCHMARK(BM_IncrementalSave);

// Every entry of the record written without a mirror (new game, reset, fresh install).
void BM_FullSave(benchmark::State& state) {
    Game game;
    for (auto _ : state) {
        // Goes to the record directly, past the controller. With a null mirror there is nothing to
        // compare against, so unchanged data is written again on each pass.
        game.bc->data.SavePlayData(game.store, nullptr);
        // The controller's own save is bypassed here, so the flush is called by hand and its cost
        // is timed too.
        game.store.Flush();
    }
}
BENCHMARK(BM_FullSave);

} // namespace

BENCHMARK_MAIN();
