// Cost of the desktop game services on the frame's thread: the per-frame Poll with nothing
// finished, the call that asks for a cloud-slot write of a game-sized record (the disk work is
// the worker's), and the whole round of that write as the worker does it, waited for. The
// folders live in a temp folder on disk (HS_BENCH_DIR, else /var/tmp), so every write pays its
// real fsync.

#include "backends/desktop/local_game_services.hpp"
#include "platform/log.hpp"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using hs::desktop::LocalGameServices;
using hs::platform::GameServiceStatus;
using hs::platform::SlotHandle;

// Swallows the services' log lines so they do not time the terminal.
class QuietLog : public hs::platform::LogSink {
public:
    void write(hs::platform::LogLevel, std::string_view) override {}
};

struct Rig {
    Rig() {
        const char* base = std::getenv("HS_BENCH_DIR");
        std::string pattern = (fs::path(base ? base : "/var/tmp") / "hs_bench_gamesvc_XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a folder under " + pattern);
        root = pattern;
        fs::create_directories(root / "data");
        fs::create_directories(root / "cloud");
        hs::desktop::LocalGameServicesOptions o;
        o.dataDir = root / "data";
        o.cloudDir = root / "cloud";
        o.accountName = "Bench";
        services = std::make_unique<LocalGameServices>(std::move(o));
        services->Authenticate({});
        settle();
    }
    ~Rig() {
        services.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void settle() {
        services->Settle();
        services->Poll();
    }
    SlotHandle open() {
        SlotHandle handle = 0;
        services->OpenSlot("HoardspireGameSave", hs::platform::SlotSource::Network,
                           [&](GameServiceStatus, SlotHandle h) { handle = h; });
        settle();
        return handle;
    }
    fs::path root;
    std::unique_ptr<LocalGameServices> services;
};

// About the size of a mid-game record.
std::vector<std::uint8_t> record() {
    return std::vector<std::uint8_t>(2400, 'x');
}

void BM_PollIdle(benchmark::State& state) {
    Rig rig;
    for (auto _ : state)
        rig.services->Poll();
}
BENCHMARK(BM_PollIdle);

// What the frame pays to ask for a write: the worker's part is outside the timing. The
// calls come 64 at a time so the pauses around them weigh little; per call: items/s.
void BM_CommitCall(benchmark::State& state) {
    QuietLog quiet;
    auto* previous = hs::platform::log::setSink(&quiet);
    {
        Rig rig;
        const auto bytes = record();
        constexpr int kBatch = 64;
        std::vector<SlotHandle> handles;
        for (auto _ : state) {
            state.PauseTiming();
            handles.clear();
            for (int i = 0; i < kBatch; ++i)
                rig.services->OpenSlot("HoardspireGameSave", hs::platform::SlotSource::Network,
                                       [&](GameServiceStatus, SlotHandle h) { handles.push_back(h); });
            rig.settle();
            state.ResumeTiming();
            for (const SlotHandle handle : handles)
                rig.services->CommitSlot(handle, {std::chrono::milliseconds(1000), "bench"}, bytes, {});
            state.PauseTiming();
            rig.settle();
            state.ResumeTiming();
        }
        state.SetItemsProcessed(state.iterations() * kBatch);
    }
    hs::platform::log::setSink(previous);
}
BENCHMARK(BM_CommitCall)->Unit(benchmark::kMicrosecond);

// The worker's whole round of a write (open, two durable files, folder sync), waited for.
void BM_CommitDurable(benchmark::State& state) {
    Rig rig;
    const auto bytes = record();
    for (auto _ : state) {
        const SlotHandle handle = rig.open();
        rig.services->CommitSlot(handle, {std::chrono::milliseconds(1000), "bench"}, bytes, {});
        rig.settle();
    }
}
BENCHMARK(BM_CommitDurable)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
