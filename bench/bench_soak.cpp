// A soak run: the whole game scene played headless for a game day (HS_SOAK_SECONDS, default
// 86400) on a real store file, with a player who buys a weapon level and a storage level
// whenever they can. Once a game minute the record must hold its invariants (finite timers,
// gold and chests within their limits); at the end the store, opened afresh, must give back
// exactly the record the game last saved. Any break ends the program with status 1 and the
// reason; the benchmark's figure is game seconds per wall second.

#include "backends/desktop/file_text_assets.hpp"
#include "backends/desktop/sqlite_prefs_store.hpp"
#include "economy/balance_controller.hpp"
#include "engine/scene_manager.hpp"
#include "faces/cut_scene_controller_face.hpp"
#include "faces/scene_names.hpp"
#include "platform/log.hpp"
#include "scene/scenes.hpp"
#include "scene/start_up.hpp"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

using namespace hs;
namespace fs = std::filesystem;

class QuietLog : public platform::LogSink {
public:
    void write(platform::LogLevel level, std::string_view message) override {
        if (level >= platform::LogLevel::Warning)
            std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    }
};

[[noreturn]] void broken(const std::string& why, double at) {
    std::fprintf(stderr, "soak: at game second %.0f: %s\n", at, why.c_str());
    std::exit(1);
}

void checkInvariants(const BalanceController& b, double at) {
    const GameSaveData& d = b.data;
    if (d.m_lMoney > BalanceController::MAX_MONEY)
        broken("gold " + std::to_string(d.m_lMoney) + " is over its limit", at);
    if (d.m_lChests > b.GetCurrentStorageSize())
        broken("chests " + std::to_string(d.m_lChests) + " are over the storage's " +
                   std::to_string(b.GetCurrentStorageSize()),
               at);
    if (!std::isfinite(d.m_fTowerCooltime) || !std::isfinite(d.m_fBDTimeLeft))
        broken("a tower or lair timer is not finite", at);
    for (float t : d.m_fSkillTimer)
        if (!std::isfinite(t))
            broken("a skill timer is not finite", at);
    if (d.m_iWeaponLevel < 1 || d.m_iStorageLevel < 0 || d.m_iDay < 1)
        broken("a level or the day is out of range", at);
}

// Every stored entry of a record, as the store mapping writes it.
platform::MemoryPrefsStore entriesOf(const GameSaveData& d) {
    platform::MemoryPrefsStore out;
    d.SavePlayData(out, nullptr);
    return out;
}

void compareRecords(const GameSaveData& live, const GameSaveData& reloaded, double at) {
    const platform::MemoryPrefsStore a = entriesOf(live);
    const platform::MemoryPrefsStore b = entriesOf(reloaded);
    for (const std::string& key : a.WrittenKeys()) {
        const auto* x = a.Find(key);
        const auto* y = b.Find(key);
        if (!y || x->value != y->value)
            broken("the reloaded store differs at \"" + key + "\"", at);
    }
}

double soakSeconds() {
    const char* env = std::getenv("HS_SOAK_SECONDS");
    const double s = env ? std::atof(env) : 86400.0;
    return s > 0 ? s : 86400.0;
}

void BM_SoakGameDay(benchmark::State& state) {
    QuietLog quiet;
    platform::LogSink* previous = platform::log::setSink(&quiet);
    const char* base = std::getenv("HS_BENCH_DIR");
    const fs::path dir = fs::path(base ? base : "/var/tmp") / ("hs_soak_" + std::to_string(::getpid()));
    const double seconds = soakSeconds();
    for (auto _ : state) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path file = dir / "hoardspire.db";
        engine::HeadlessServices headless(7);
        // The whole shipped asset folder: layouts, and the script tables a player's game reads.
        const char* assetsEnv = std::getenv("HS_ASSETS_DIR");
        const auto root =
            desktop::findAssetsRoot("", assetsEnv ? std::optional<std::string>(assetsEnv) : std::nullopt);
        if (!root) {
            std::fprintf(stderr, "soak: no asset folder (build hs_assets or set HS_ASSETS_DIR)\n");
            std::exit(1);
        }
        const desktop::FileTextAssets files(*root);
        headless.settings =
            platform::Settings::parse(files.load("settings.ini").value_or(""), "settings.ini");
        GameSaveData lastSaved;
        {
            desktop::SqlitePrefsStore store(file);
            engine::Services services = headless.services();
            services.prefs = &store;
            services.assets = &files;
            engine::SceneManager manager(services);
            registerScenes(manager, {});
            manager.loadNow(GAME_SCENE);
            auto& story = manager.currentScene()->require<CutSceneControllerFace>(names::kCutScene);
            for (int i = 0; i < 3 && story.CheckWindow(); ++i)
                story.CloseAllWindow();
            auto& b = manager.currentScene()->require<BalanceController>(names::kBalance);
            const auto start = std::chrono::steady_clock::now();
            double at = 0;
            double nextCheck = 60;
            while (at < seconds) {
                manager.Frame(1.0f / 60.0f);
                at += 1.0 / 60.0;
                if (at >= nextCheck) {
                    nextCheck += 60;
                    checkInvariants(b, at);
                    b.UpgradeWeapon(b.data.m_iWeaponLevel);
                    b.UpgradeStorage(b.data.m_iStorageLevel);
                }
            }
            const double wall =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            state.counters["game_s_per_wall_s"] = seconds / wall;
            state.counters["weapon_level"] = b.data.m_iWeaponLevel;
            b.SavePlayData(true);
            if (!store.tryFlush())
                broken("the last save could not be written: " + store.writeError(), at);
            lastSaved = b.data;
        }
        // A fresh start on the same file.
        desktop::SqlitePrefsStore reopened(file);
        reopened.SetKeys(readGameKeys(headless.settings).storeKeys);
        GameSaveData reloaded;
        reloaded.LoadPlayData(reopened);
        compareRecords(lastSaved, reloaded, seconds);
    }
    fs::remove_all(dir);
    platform::log::setSink(previous);
}
BENCHMARK(BM_SoakGameDay)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

} // namespace

BENCHMARK_MAIN();
