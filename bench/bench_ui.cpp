// The shop lists' once-a-second cost: a cost-only refresh of the open weapon list (85
// models and the storage row) on an economy step, with the buy row's button turning on or
// off, and with nothing to change. Neither may allocate; the allocations counter says so.

#include "bench_allocations.hpp"
#include "bench_game_scene.hpp"
#include "bench_layouts.hpp"
#include "bench_support.hpp"
#include "economy/balance_controller.hpp"
#include "engine/scene.hpp"
#include "engine/scene_manager.hpp"
#include "faces/scene_names.hpp"
#include "platform/log.hpp"
#include "platform/settings.hpp"
#include "scene/scenes.hpp"
#include "ui/upgrade_lists.hpp"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <new>

namespace {

// The game scene with the weapon tab open, a finished model and the next one to buy.
class WeaponListBench : public hs::bench::GameSceneBench {
public:
    WeaponListBench() : GameSceneBench(Options{.warmUpFrames = 10, .closeStory = false}) {
        if (!built())
            return;
        balance = &scene().require<hs::BalanceController>(hs::names::kBalance);
        list = &scene().require<hs::TabWeaponScrollView>(hs::names::kWeaponList);
        balance->data.m_iWeaponLevel = 40;
        price = balance->GetWeaponUpgradeCost(40);
        list->RefreshList(false);
        list->ScrollToActiveCell();
    }

    hs::BalanceController* balance = nullptr;
    hs::TabWeaponScrollView* list = nullptr;
    std::uint64_t price = 0;
};

void reportAllocations(benchmark::State& state, std::size_t before) {
    state.counters["allocations"] = benchmark::Counter(
        static_cast<double>(hs::bench::allocationCount() - before), benchmark::Counter::kAvgIterations);
}

// Gold goes above and below the buy row's price at every step: one row view is redrawn.
void BM_WeaponListCostOnlyRefreshButtonFlips(benchmark::State& state) {
    WeaponListBench bench;
    if (!bench.ready(state))
        return;
    bool rich = false;
    const std::size_t before = hs::bench::allocationCount();
    for (auto _ : state) {
        rich = !rich;
        bench.balance->data.m_lMoney = rich ? bench.price : bench.price - 1;
        bench.list->RefreshList(true);
        benchmark::ClobberMemory();
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_WeaponListCostOnlyRefreshButtonFlips);

// Gold moves but every button stays as it was: no view is touched.
void BM_WeaponListCostOnlyRefreshNoChange(benchmark::State& state) {
    WeaponListBench bench;
    if (!bench.ready(state))
        return;
    std::uint64_t gold = bench.price * 2;
    const std::size_t before = hs::bench::allocationCount();
    for (auto _ : state) {
        bench.balance->data.m_lMoney = ++gold;
        bench.list->RefreshList(true);
        benchmark::ClobberMemory();
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_WeaponListCostOnlyRefreshNoChange);

} // namespace

BENCHMARK_MAIN();
