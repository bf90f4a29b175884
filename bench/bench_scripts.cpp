// Start-up cost of the game data: all 32 shipped script files decrypted, tokenized and
// filled into the seven tables and the text table, as the scene does once at start.
// The files are read from the build's asset folder into memory first, so the figure
// leaves out the disk.

#include "backends/desktop/file_text_assets.hpp"
#include "data/global_text.hpp"
#include "data/script_check.hpp"
#include "data/script_tables.hpp"
#include "data/script_tool.hpp"
#include "platform/log.hpp"
#include "platform/settings.hpp"

#include <benchmark/benchmark.h>
#include <iostream>

namespace {

// Drops log lines, so a missing file is reported once rather than once per iteration.
class QuietSink : public hs::platform::LogSink {
public:
    void write(hs::platform::LogLevel, std::string_view) override {}
};

hs::platform::MemoryTextAssets g_assets;
std::size_t g_files = 0;
std::size_t g_bytes = 0;

bool prepare(const char* argv0) {
    auto root = hs::desktop::findAssetsRoot(argv0, std::nullopt);
    if (!root) {
        std::cerr << "bench_scripts: no asset folder (build hs_assets or set HS_ASSETS_DIR)\n";
        return false;
    }
    hs::desktop::FileTextAssets files(*root);
    auto settings = files.load("settings.ini");
    if (!settings) {
        std::cerr << "bench_scripts: no settings.ini in " << root->string() << "\n";
        return false;
    }
    hs::ScriptTool::SetScriptKey(
        hs::platform::Settings::parse(*settings, "settings.ini").require("script.key"));
    for (std::string_view table : hs::scriptTableNames()) {
        for (int lang = hs::KOREAN; lang < hs::MAX_LANGUAGES; ++lang) {
            std::string name = hs::scriptResourceName(table, lang);
            if (auto text = files.load(name)) {
                g_bytes += text->size();
                ++g_files;
                g_assets.put(name, std::move(*text));
            } else {
                std::cerr << "bench_scripts: " << files.describe(name) << " is missing\n";
            }
        }
    }
    std::cerr << "bench_scripts: " << g_files << " files, " << g_bytes << " bytes from " << root->string()
              << "\n";
    return true;
}

// Everything the scene does with the scripts at start.
void BM_LoadAllScripts(benchmark::State& state) {
    for (auto _ : state) {
        hs::WeaponScript weapon;
        hs::TransportScript transport;
        hs::PropertyScript property;
        hs::PetScript pet;
        hs::SkillScript skill;
        hs::RankScript rank;
        hs::SpeechScript speech;
        hs::GlobalText text;
        weapon.Setup(g_assets);
        transport.Setup(g_assets);
        property.Setup(g_assets);
        pet.Setup(g_assets);
        skill.Setup(g_assets);
        rank.Setup(g_assets);
        speech.Setup(g_assets);
        text.Setup(g_assets);
        benchmark::DoNotOptimize(text.m_TextLocale.get());
        benchmark::DoNotOptimize(weapon.m_WeaponInfoLocale.get());
    }
    state.counters["files"] = static_cast<double>(g_files);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * g_bytes));
}
BENCHMARK(BM_LoadAllScripts)->Unit(benchmark::kMillisecond);

// The decryption share of the above.
void BM_DecryptAllScripts(benchmark::State& state) {
    for (auto _ : state) {
        for (std::string_view table : hs::scriptTableNames())
            for (int lang = hs::KOREAN; lang < hs::MAX_LANGUAGES; ++lang)
                if (auto text = g_assets.load(hs::scriptResourceName(table, lang)))
                    benchmark::DoNotOptimize(hs::ScriptTool::decryptData(*text));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * g_bytes));
}
BENCHMARK(BM_DecryptAllScripts)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!prepare(argc > 0 ? argv[0] : ""))
        return 1;
    QuietSink quiet;
    hs::platform::log::setSink(&quiet);
    benchmark::RunSpecifiedBenchmarks();
    hs::platform::log::setSink(nullptr);
    benchmark::Shutdown();
    return 0;
}
