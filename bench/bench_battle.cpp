// The battle's frame cost: one frame of a busy fight (50 chests in flight), and ten game
// minutes at 60 frames a second, headless, reported as game seconds per wall second, for a
// new game and for a busy late game (weapon level 2000, three pets, both x50 skills running).
// The store is in memory, except in the "OnDisk" runs: those save into a real store file in a
// scratch folder under $HS_BENCH_DIR (default /var/tmp), the way a desktop player's game does.

#include "backends/desktop/sqlite_prefs_store.hpp"
#include "battle/battle.hpp"
#include "battle/battle_setup.hpp"
#include "battle/drop_chest.hpp"
#include "battle/hud_setup.hpp"
#include "battle/pet_controller.hpp"
#include "battle/player_controller.hpp"
#include "bench_layouts.hpp"
#include "economy/balance_controller.hpp"
#include "engine/scene.hpp"
#include "faces/scene_names.hpp"
#include "platform/log.hpp"
#include "scene/stand_ins.hpp"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace hs;

constexpr float kFrame = 1.0f / 60.0f;

// The game scene's battle: the economy on an in-memory store, the hero, HUD, background
// and effects under the main UI, the battle core, and the stand-ins the game scene registers.
struct BattleScene {
    // store: the save store to play on (nullptr: the services' in-memory one); it must have
    // its keys and outlive the scene.
    explicit BattleScene(std::uint64_t seed, platform::PrefsStore* store = nullptr)
        : services(seed), scene(withStore(services.services(), store), 1, "bench") {
        platform::log::setMinLevel(platform::LogLevel::Error);
        if (!bench::addGameLayouts(services.assets))
            std::exit(1);
        BalanceServices economy;
        economy.store = store ? store : &services.prefs;
        economy.clock = &services.clock;
        economy.random = &services.random;
        economy.integrityKeys = {"k1aaaaaa", "k2aaaaaa", "k3aaaaaa", "k4aaaaaa", "k5aaaaaa"};
        balance = &scene.createObject(names::kBalance).addComponent<BalanceController>(std::move(economy));
        scene.createObject(names::kMainUI, &scene.uiRoot());
        AddBattleView(scene);
        AddBattleCore(scene);
        AddStandIns(scene);
        scene.runSetUp();
        battle = scene.Find<Battle>(names::kBattle);
        balance->m_bShowOpening = false;
    }

    static engine::Services withStore(engine::Services s, platform::PrefsStore* store) {
        if (store)
            s.prefs = store;
        return s;
    }

    engine::HeadlessServices services;
    engine::Scene scene;
    BalanceController* balance = nullptr;
    Battle* battle = nullptr;
};

// A fresh store file in its own scratch folder, removed with it.
class DiskStore {
public:
    DiskStore() {
        const char* base = std::getenv("HS_BENCH_DIR");
        std::string pattern = std::string(base && *base ? base : "/var/tmp") + "/hs-bench-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            std::perror("hs bench: mkdtemp");
            std::exit(1);
        }
        m_dir = pattern;
        m_store = std::make_unique<desktop::SqlitePrefsStore>(m_dir / "hoardspire.db");
        m_store->SetKeys({"k1aaaaaa", "k2aaaaaa", "k3aaaaaa", "k4aaaaaa", "k5aaaaaa"});
    }
    ~DiskStore() {
        m_store.reset(); // waits for the last writes
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    DiskStore(const DiskStore&) = delete;
    DiskStore& operator=(const DiskStore&) = delete;
    desktop::SqlitePrefsStore& store() { return *m_store; }

private:
    std::filesystem::path m_dir;
    std::unique_ptr<desktop::SqlitePrefsStore> m_store;
};

void BM_BusyBattleFrame(benchmark::State& state) {
    BattleScene s(11);
    // Into the first fight, then keep 50 chests in the air.
    for (int i = 0; i < 120; ++i)
        s.scene.Frame(kFrame);
    std::vector<DropChest*> chests;
    auto topUp = [&] {
        for (auto*& c : chests)
            if (!c->InPlay())
                c = nullptr;
        std::erase(chests, nullptr);
        while (chests.size() < 50) {
            engine::SceneObject* o = s.battle->m_DropChestPool->pop();
            o->setActive(true);
            auto* c = o->getComponent<DropChest>();
            c->Init(DropChest::DROP_POSITION, 10, false, false);
            chests.push_back(c);
        }
    };
    topUp();
    for (auto _ : state) {
        s.scene.Frame(kFrame);
        topUp();
    }
    state.counters["chests"] = static_cast<double>(chests.size());
}
BENCHMARK(BM_BusyBattleFrame);

// A player far into the game: a weapon of level 2000, all three pets, and the x50 drop and
// sell skills running for longer than the run.
void makeLateGame(BattleScene& s) {
    GameSaveData& d = s.balance->data;
    d.m_iWeaponLevel = 2000;
    s.scene.require<PlayerController>(names::kPlayer).SetWeapon(PlayerController::WeaponIndexForLevel(2000));
    for (int i = 0; i < PetController::MAX_PETS; ++i)
        d.m_iPetLevel[static_cast<std::size_t>(i)] = 100;
    s.scene.require<PetController>(names::kPet).SetPets();
    d.m_fSkillTimer[SKILL_DROP_4X - 1] = 700.0f;
    d.m_fSkillTimer[SKILL_SELL_4X - 1] = 700.0f;
    s.balance->m_bSkillChanged = true;
}

void runTenGameMinutes(benchmark::State& state, bool late, bool onDisk = false) {
    constexpr int kFrames = 10 * 60 * 60;
    std::uint64_t seed = 1;
    int days = 0;
    double gold = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<DiskStore> disk = onDisk ? std::make_unique<DiskStore>() : nullptr;
        auto s = std::make_unique<BattleScene>(seed++, disk ? &disk->store() : nullptr);
        if (late)
            makeLateGame(*s);
        const int startDay = s->balance->data.m_iDay;
        const std::uint64_t startGold = s->balance->data.m_lMoney;
        state.ResumeTiming();
        for (int i = 0; i < kFrames; ++i)
            s->scene.Frame(kFrame);
        state.PauseTiming();
        days += s->balance->data.m_iDay - startDay;
        gold += static_cast<double>(s->balance->data.m_lMoney - startGold);
        s.reset();
        state.ResumeTiming();
        // The game's last saves reach the disk before the run counts as done.
        if (disk)
            disk->store().waitForWrites();
        state.PauseTiming();
        disk.reset();
        state.ResumeTiming();
    }
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(600.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["days_per_run"] = static_cast<double>(days) / static_cast<double>(state.iterations());
    // How busy the run was: the late game sells many times the chests of a new one.
    state.counters["gold_per_run"] = gold / static_cast<double>(state.iterations());
}

void BM_TenGameMinutes(benchmark::State& state) {
    runTenGameMinutes(state, false);
}
BENCHMARK(BM_TenGameMinutes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_TenGameMinutesLateGame(benchmark::State& state) {
    runTenGameMinutes(state, true);
}
BENCHMARK(BM_TenGameMinutesLateGame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_TenGameMinutesOnDisk(benchmark::State& state) {
    runTenGameMinutes(state, false, true);
}
BENCHMARK(BM_TenGameMinutesOnDisk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_TenGameMinutesLateGameOnDisk(benchmark::State& state) {
    runTenGameMinutes(state, true, true);
}
BENCHMARK(BM_TenGameMinutesLateGameOnDisk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

BENCHMARK_MAIN();
