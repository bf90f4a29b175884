/*
 * Builds the pieces of a desktop run in one constructor and hands out pointers to them through
 * services(). Each step feeds the next: the asset folder gives the settings text, the settings
 * give the keys and the step totals, and only then is the data folder prepared and the save store
 * opened in it. Once the settings text is loaded, a standard exception leaves as a StartUpError,
 * except that a GameServicesError only leaves the game services null.
 */
#include "desktop_start_up/desktop_start_up.hpp"

#include "backends/desktop/data_dir.hpp"
#include "data/script_tool.hpp"
#include "economy/game_save_data.hpp"
#include "platform/log.hpp"
#include "scene/scenes.hpp"
#include "scene/start_up.hpp"

#include <charconv>
#include <optional>

namespace hs::desktop {

namespace {
// Turns an empty option into nullopt, so the folder lookups can tell an option left out from one
// that names a path.
std::optional<std::string> given(const std::string& value) {
    return value.empty() ? std::nullopt : std::optional<std::string>(value);
}
} // namespace

std::filesystem::path cloudDirOf(const CommonOptions& options, const platform::Settings& settings,
                                 const std::filesystem::path& dataDir) {
    if (!options.cloudDir.empty())
        return std::filesystem::absolute(options.cloudDir);
    // A blank cloud.dir counts as not set and falls through to the default. A relative path is
    // taken from the working directory, not from the asset folder.
    if (auto setting = settings.get("cloud.dir"); setting && !setting->empty())
        return std::filesystem::absolute(*setting);
    return dataDir / "cloud";
}

std::map<std::string, int, std::less<>> achievementStepTotals(const platform::Settings& settings) {
    constexpr std::string_view prefix = "gameservice.steps.";
    std::map<std::string, int, std::less<>> totals;
    for (const auto& [key, value] : settings.all()) {
        // rfind from position 0 can match only at the start, so this is a prefix test.
        if (key.rfind(prefix, 0) != 0)
            continue;
        int steps = 0;
        auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), steps);
        // from_chars stops at the first character it cannot use, so the end check turns down
        // "12x"; "" and "+5" fail to parse, and "0" is below 1. A key that is the bare prefix
        // names no achievement.
        if (ec != std::errc() || p != value.data() + value.size() || steps < 1 || key.size() == prefix.size())
            throw StartUpError(settings.sourceName() + ": settings key " + key +
                               ": expected a whole number of steps from 1 up, got \"" + value + "\"");
        // For example, "gameservice.steps.abc" with the value "10" is stored as "abc" -> 10.
        totals.emplace(key.substr(prefix.size()), steps);
    }
    return totals;
}

DesktopStartUp::DesktopStartUp(const CommonOptions& options, const std::string& argv0, bool headless)
    : m_random(options.seed), m_headless(headless) {
    const auto root = findAssetsRoot(argv0, given(options.assetsDir));
    if (!root)
        throw StartUpError("the game's asset folder was not found (it holds settings.ini); give it with "
                           "--assets-dir DIR");
    m_assetsRoot = *root;
    m_assets = std::make_unique<FileTextAssets>(m_assetsRoot);
    const auto text = m_assets->load("settings.ini");
    if (!text)
        throw StartUpError("cannot read " + m_assets->describe("settings.ini"));
    try {
        m_settings = platform::Settings::parse(*text, m_assets->describe("settings.ini"));
        // Checked before anything is opened: a broken key must not leave a store behind
        // that the right keys could no longer read.
        const GameKeys keys = readGameKeys(m_settings);
        auto stepTotals = achievementStepTotals(m_settings);
        m_dataDir = prepareDataDir(given(options.dataDir));
        SqlitePrefsStoreOptions storeOptions;
        storeOptions.essentialKey = hs::GameSaveData::kEssentialKey;
        m_prefs = std::make_unique<SqlitePrefsStore>(storeFilePath(m_dataDir), std::move(storeOptions));
        m_prefs->SetKeys(keys.storeKeys);
        ScriptTool::SetScriptKey(keys.scriptKey);
        LocalGameServicesOptions services;
        services.dataDir = m_dataDir;
        services.cloudDir = cloudDirOf(options, m_settings, m_dataDir);
        services.stepTotals = std::move(stepTotals);
        services.settleAtPoll = headless;
        // Only the folder of our own choosing is made; one the player named must be there.
        std::error_code ec;
        // The error_code overload keeps a failed create from throwing here.
        if (services.cloudDir == m_dataDir / "cloud")
            std::filesystem::create_directories(services.cloudDir, ec);
        try {
            m_gameServices = std::make_unique<LocalGameServices>(std::move(services));
        } catch (const GameServicesError& e) {
            // The game plays on without the services: signed out, nothing reported.
            platform::log::warning(std::string("game services are off: ") + e.what());
        }
    } catch (const StartUpError&) {
        // Passed on unchanged; the handler below would also match it and build it anew from its
        // text.
        throw;
    } catch (const std::exception& e) {
        throw StartUpError(e.what());
    }
}

// The result holds raw pointers to this object's members, so this object must outlive every use of
// it.
engine::Services DesktopStartUp::services(engine::Device& device, engine::AudioSink& audio) {
    engine::Services s;
    s.random = &m_random;
    s.clock = &m_clock;
    s.assets = m_assets.get();
    s.prefs = m_prefs.get();
    s.settings = &m_settings;
    s.audio = &audio;
    s.device = &device;
    s.localization = &m_localization;
    s.readability = &m_readability;
    s.appVersion = applicationVersion();
    s.dataDir = m_dataDir.string();
    // Null when the constructor caught a GameServicesError.
    s.gameServices = m_gameServices.get();
    s.settleBackgroundWork = m_headless;
    return s;
}

} // namespace hs::desktop
