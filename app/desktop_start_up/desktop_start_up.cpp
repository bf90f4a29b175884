#include "desktop_start_up/desktop_start_up.hpp"

#include "backends/desktop/data_dir.hpp"
#include "data/script_tool.hpp"
#include "economy/game_save_data.hpp"
#include "scene/scenes.hpp"
#include "scene/start_up.hpp"

#include <optional>

namespace hs::desktop {

namespace {
std::optional<std::string> given(const std::string& value) {
    return value.empty() ? std::nullopt : std::optional<std::string>(value);
}
} // namespace

DesktopStartUp::DesktopStartUp(const CommonOptions& options, const std::string& argv0)
    : m_random(options.seed) {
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
        m_dataDir = prepareDataDir(given(options.dataDir));
        SqlitePrefsStoreOptions storeOptions;
        storeOptions.essentialKey = hs::GameSaveData::kEssentialKey;
        m_prefs = std::make_unique<SqlitePrefsStore>(storeFilePath(m_dataDir), std::move(storeOptions));
        m_prefs->SetKeys(keys.storeKeys);
        ScriptTool::SetScriptKey(keys.scriptKey);
    } catch (const StartUpError&) {
        throw;
    } catch (const std::exception& e) {
        throw StartUpError(e.what());
    }
}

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
    s.appVersion = applicationVersion();
    s.dataDir = m_dataDir.string();
    return s;
}

} // namespace hs::desktop
