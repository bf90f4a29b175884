// The shop tabs' cost-only refresh, as every money-changed frame runs it, on the game scene
// with the shipped tables: its time, and that it allocates nothing while no text changes.

#include "backends/desktop/file_text_assets.hpp"
#include "bench_allocations.hpp"
#include "bench_game_scene.hpp"
#include "bench_support.hpp"
#include "economy/balance_controller.hpp"
#include "engine/scene.hpp"
#include "engine/scene_manager.hpp"
#include "faces/scene_names.hpp"
#include "platform/log.hpp"
#include "platform/settings.hpp"
#include "scene/scenes.hpp"
#include "ui/shop_lists.hpp"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <new>
#include <optional>

namespace {

// The game scene on the built asset folder (layouts, tables, texts and its settings).
class ShopBench : public hs::bench::GameSceneBench {
public:
    ShopBench() : GameSceneBench(Options{.closeStory = false, .shippedAssets = true}) {}
    hs::BalanceController& balance() { return scene().require<hs::BalanceController>(hs::names::kBalance); }
};

// Refreshes a list cost-only in a loop; reports the allocations per refresh and fails the
// run when there are any.
void costOnly(benchmark::State& state, hs::TabListFace& list) {
    list.RefreshList(true); // the texts reach their steady state once
    const std::size_t before = hs::bench::allocationCount();
    for (auto _ : state) {
        list.RefreshList(true);
        benchmark::ClobberMemory();
    }
    const std::size_t allocations = hs::bench::allocationCount() - before;
    state.counters["allocs_per_refresh"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    if (allocations != 0)
        state.SkipWithError("the cost-only refresh allocated");
}

// 24 rows, none owned: flags only.
void BM_TreasureListCostOnly(benchmark::State& state) {
    ShopBench bench;
    if (!bench.ready(state))
        return;
    costOnly(state, bench.scene().require<hs::TabPropertyScrollView>(hs::names::kTreasureList));
}
BENCHMARK(BM_TreasureListCostOnly);

// Eight rows with the lair cooling down: its line changes once a minute, not per refresh.
void BM_PotionListCostOnly(benchmark::State& state) {
    ShopBench bench;
    if (!bench.ready(state))
        return;
    bench.balance().data.m_fBDTimeLeft = 5000.0f;
    bench.balance().data.m_iStones = 120;
    auto& list = bench.scene().require<hs::TabPotionScrollView>(hs::names::kPotionList);
    list.RefreshList(false);
    costOnly(state, list);
}
BENCHMARK(BM_PotionListCostOnly);

// The three channels, one of them waiting (its second does not change in the loop).
void BM_StoneTabCostOnly(benchmark::State& state) {
    ShopBench bench;
    if (!bench.ready(state))
        return;
    bench.balance().m_fAdsTimer[1] = 42.5f;
    costOnly(state, bench.scene().require<hs::TabStoneScrollView>(hs::names::kStoneList));
}
BENCHMARK(BM_StoneTabCostOnly);

} // namespace

BENCHMARK_MAIN();
