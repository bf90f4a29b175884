// The shop tabs' cost-only refresh, as every money-changed frame runs it, on the game scene
// with the shipped tables: its time, and that it allocates nothing while no text changes.

#include "backends/desktop/file_text_assets.hpp"
#include "bench_allocations.hpp"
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

using hs::bench::QuietLog;

// The game scene on headless services that read the built asset folder (layouts, tables,
// texts and its settings), past its start-up frames.
class ShopBench {
public:
    ShopBench() : m_previous(hs::platform::log::setSink(&m_quiet)), m_headless(7) {
        const char* dir = std::getenv("HS_ASSETS_DIR");
        const auto root =
            hs::desktop::findAssetsRoot("", dir ? std::optional<std::string>(dir) : std::nullopt);
        if (!root) {
            std::cerr << "no asset folder (build hs_assets or set HS_ASSETS_DIR)\n";
            return;
        }
        m_files = std::make_unique<hs::desktop::FileTextAssets>(*root);
        const auto settings = m_files->load("settings.ini");
        if (!settings)
            return;
        m_headless.settings = hs::platform::Settings::parse(*settings, "settings.ini");
        hs::engine::Services services = m_headless.services();
        services.assets = m_files.get();
        m_manager = std::make_unique<hs::engine::SceneManager>(services);
        hs::registerScenes(*m_manager, {});
        m_manager->loadNow(hs::GAME_SCENE);
        for (int i = 0; i < 120; ++i)
            m_manager->Frame(1.0f / 60.0f);
        m_ready = true;
    }
    ~ShopBench() {
        m_manager.reset();
        hs::platform::log::setSink(m_previous);
    }
    ShopBench(const ShopBench&) = delete;
    ShopBench& operator=(const ShopBench&) = delete;

    bool ready(benchmark::State& state) const {
        if (!m_ready)
            state.SkipWithError("no game scene");
        return m_ready;
    }
    hs::engine::Scene& scene() { return *m_manager->currentScene(); }
    hs::BalanceController& balance() { return scene().require<hs::BalanceController>(hs::names::kBalance); }

private:
    QuietLog m_quiet;
    hs::platform::LogSink* m_previous;
    hs::engine::HeadlessServices m_headless;
    std::unique_ptr<hs::desktop::FileTextAssets> m_files;
    std::unique_ptr<hs::engine::SceneManager> m_manager;
    bool m_ready = false;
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
