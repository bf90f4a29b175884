// Cost of the local save store with the game's real record (65 keys): the frame's part of the
// two-second incremental save and of a full save, the same saves waited for until they are
// durable, the rate the store thread sustains when saves come faster than the disk, and
// loading at start. The store file lives in a temp folder on disk (HS_BENCH_DIR, else
// /var/tmp), so every commit pays its real fsync.

#include "backends/desktop/sqlite_prefs_store.hpp"
#include "platform/log.hpp"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using hs::desktop::SqlitePrefsStore;
using hs::desktop::SqlitePrefsStoreOptions;

enum class Kind { Int, Float, String };
struct Key {
    std::string name;
    Kind kind;
};

// The record as the game stores it, in the order it writes it.
std::vector<Key> recordKeys() {
    std::vector<Key> keys;
    auto add = [&](std::string name, Kind kind) { keys.push_back({std::move(name), kind}); };
    auto addRange = [&](const std::string& base, int count, Kind kind) {
        for (int i = 0; i < count; ++i)
            add(base + std::to_string(i), kind);
    };
    add("Level", Kind::Int);
    addRange("Transport", 9, Kind::Int);
    addRange("Treasure", 24, Kind::String);
    add("Storage", Kind::Int);
    add("Chest", Kind::String);
    add("Money", Kind::String);
    add("Stone", Kind::Int);
    add("Scroll", Kind::Int);
    add("TowerLevel", Kind::Int);
    add("TowerCooltime", Kind::Float);
    add("Day", Kind::Int);
    addRange("Skill", 4, Kind::Float);
    for (const char* flag : {"Tutorial", "BatterySave", "HideBalloon", "BGMMuted", "SoundMuted"})
        add(flag, Kind::Int);
    add("Player", Kind::String);
    addRange("Pet", 5, Kind::Int);
    add("BDrgaonRound", Kind::Int);
    add("BDrgaonTimeLeft", Kind::Float);
    add("OffReward", Kind::String);
    add("Ticks", Kind::String);
    addRange("Ads", 3, Kind::Float);
    add("GameLanguage", Kind::Int);
    return keys;
}

const std::vector<Key> g_record = recordKeys();
const std::vector<std::string> g_integrityKeys = {"bench001", "bench002", "bench003", "bench004", "bench005"};

class QuietSink : public hs::platform::LogSink {
public:
    void write(hs::platform::LogLevel, std::string_view) override {}
};

// Values of the size the game writes: gold in the hundreds of billions, a 19-digit tick.
void setValue(SqlitePrefsStore& store, const Key& key, std::int64_t n) {
    switch (key.kind) {
    case Kind::Int:
        store.SetInt(key.name, static_cast<std::int32_t>(n % 1000));
        break;
    case Kind::Float:
        store.SetFloat(key.name, static_cast<float>(n % 600) + 0.5f);
        break;
    case Kind::String:
        store.SetString(key.name, key.name == "Ticks" ? std::to_string(638'000'000'000'000'000LL + n)
                                                      : std::to_string(123'456'789'000LL + n));
        break;
    }
}

void readAll(const SqlitePrefsStore& store) {
    for (const Key& key : g_record) {
        switch (key.kind) {
        case Kind::Int:
            benchmark::DoNotOptimize(store.GetInt(key.name, 0));
            break;
        case Kind::Float:
            benchmark::DoNotOptimize(store.GetFloat(key.name, 0.0f));
            break;
        case Kind::String:
            benchmark::DoNotOptimize(store.GetString(key.name, "0"));
            break;
        }
    }
}

// A scratch folder holding a store with the whole record written once.
class StoreFolder {
public:
    StoreFolder() {
        const char* base = std::getenv("HS_BENCH_DIR");
        std::string pattern = (fs::path(base ? base : "/var/tmp") / "hs_bench_store_XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("bench_store: cannot make a folder from " + pattern);
        m_dir = pattern;
        SqlitePrefsStore store(file(), SqlitePrefsStoreOptions{0, {}});
        store.SetKeys(g_integrityKeys);
        for (const Key& key : g_record)
            setValue(store, key, 1);
        if (!store.tryFlush())
            throw std::runtime_error("bench_store: the first save failed");
    }
    ~StoreFolder() {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    fs::path file() const { return m_dir / "hoardspire.db"; }

private:
    fs::path m_dir;
};

// The automatic save of steady play: chests, gold, two treasures, the clock, the ad timers.
std::vector<const Key*> incrementalKeys() {
    std::vector<const Key*> changed;
    for (const Key& key : g_record)
        for (const char* name :
             {"Chest", "Money", "Treasure3", "Treasure11", "Ticks", "Ads0", "Ads1", "Ads2"})
            if (key.name == name)
                changed.push_back(&key);
    return changed;
}

// Every key rewritten, as after a new game or a cloud load.
std::vector<const Key*> allKeys() {
    std::vector<const Key*> all;
    for (const Key& key : g_record)
        all.push_back(&key);
    return all;
}

// What the store thread made of the saves: how many reached the file per commit (fsync).
void reportWrites(benchmark::State& state, SqlitePrefsStore& store, std::size_t keys) {
    if (!store.waitForWrites())
        state.SkipWithError("a write failed");
    const hs::desktop::PrefsWriteStats stats = store.writeStats();
    state.counters["keys"] = static_cast<double>(keys);
    state.counters["commits"] = static_cast<double>(stats.commits);
    state.counters["saves_per_commit"] =
        stats.commits ? static_cast<double>(stats.savesWritten) / static_cast<double>(stats.commits) : 0.0;
}

// The frame's part of a save: the values set, then Flush() hands them to the store thread.
// The store thread writes meanwhile, coalescing the saves that queue up behind a commit.
void BM_SaveHandOver(benchmark::State& state, const std::vector<const Key*>& keys) {
    StoreFolder folder;
    SqlitePrefsStore store(folder.file(), SqlitePrefsStoreOptions{0, {}});
    store.SetKeys(g_integrityKeys);
    std::int64_t n = 2;
    for (auto _ : state) {
        for (const Key* key : keys)
            setValue(store, *key, n);
        store.Flush();
        ++n;
    }
    reportWrites(state, store, keys.size());
}
BENCHMARK_CAPTURE(BM_SaveHandOver, incremental, incrementalKeys())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SaveHandOver, full, allKeys())->Unit(benchmark::kMicrosecond);

// A save waited for until it is durable (tryFlush): the hand-over, the commit and its fsync.
// What a save cost the frame when the frame wrote it itself.
void BM_DurableSave(benchmark::State& state, const std::vector<const Key*>& keys) {
    StoreFolder folder;
    SqlitePrefsStore store(folder.file(), SqlitePrefsStoreOptions{0, {}});
    store.SetKeys(g_integrityKeys);
    std::int64_t n = 2;
    for (auto _ : state) {
        for (const Key* key : keys)
            setValue(store, *key, n);
        if (!store.tryFlush())
            state.SkipWithError("flush failed");
        ++n;
    }
    reportWrites(state, store, keys.size());
}
BENCHMARK_CAPTURE(BM_DurableSave, incremental, incrementalKeys())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DurableSave, full, allKeys())->Unit(benchmark::kMicrosecond);

// Saves as fast as the frame can hand them over, far faster than the disk: each iteration
// hands over 1000 incremental saves and waits until the store thread has written them all.
// written_saves_per_s is the rate saves reach the file (coalesced), commits_per_s the
// transactions (fsyncs) the store thread sustains.
void BM_SustainedSaves(benchmark::State& state) {
    constexpr int kSaves = 1000;
    StoreFolder folder;
    SqlitePrefsStore store(folder.file(), SqlitePrefsStoreOptions{0, {}});
    store.SetKeys(g_integrityKeys);
    const std::vector<const Key*> keys = incrementalKeys();
    std::int64_t n = 2;
    for (auto _ : state) {
        for (int s = 0; s < kSaves; ++s, ++n) {
            for (const Key* key : keys)
                setValue(store, *key, n);
            store.Flush();
        }
        if (!store.waitForWrites())
            state.SkipWithError("a write failed");
    }
    const hs::desktop::PrefsWriteStats stats = store.writeStats();
    reportWrites(state, store, keys.size());
    state.counters["written_saves_per_s"] =
        benchmark::Counter(static_cast<double>(stats.savesWritten), benchmark::Counter::kIsRate);
    state.counters["commits_per_s"] =
        benchmark::Counter(static_cast<double>(stats.commits), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SustainedSaves)->Unit(benchmark::kMillisecond)->UseRealTime();

// Start of the game: open (integrity check, tag check of every entry) and read every key.
// The argument is the number of rotating backups written at open (2 is the default).
void BM_LoadAtStart(benchmark::State& state) {
    StoreFolder folder;
    SqlitePrefsStoreOptions options{static_cast<int>(state.range(0)), {}};
    for (auto _ : state) {
        auto store = std::make_unique<SqlitePrefsStore>(folder.file(), options);
        store->SetKeys(g_integrityKeys);
        readAll(*store);
        state.PauseTiming(); // closing is not part of the start
        store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadAtStart)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

// The reads alone, from the copy in memory.
void BM_ReadAllInMemory(benchmark::State& state) {
    StoreFolder folder;
    SqlitePrefsStore store(folder.file(), SqlitePrefsStoreOptions{0, {}});
    store.SetKeys(g_integrityKeys);
    for (auto _ : state)
        readAll(store);
}
BENCHMARK(BM_ReadAllInMemory)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QuietSink quiet;
    hs::platform::log::setSink(&quiet);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    hs::platform::log::setSink(nullptr);
    return 0;
}
