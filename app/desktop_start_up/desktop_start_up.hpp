#pragma once
// DesktopStartUp: what the window and the console both do before a scene loads. It finds the
// asset folder, reads settings.ini and checks the settings the game cannot run without,
// prepares the data folder and opens the save store, installs the script and store keys, and
// makes the game-services component over the data folder and the cloud folder.
// Any failure is a StartUpError naming the file, folder or setting; the programs exit 2 on it.

#include "backends/desktop/file_text_assets.hpp"
#include "backends/desktop/local_game_services.hpp"
#include "backends/desktop/sqlite_prefs_store.hpp"
#include "backends/desktop/system_clock.hpp"
#include "data/common_options.hpp"
#include "engine/services.hpp"
#include "platform/random.hpp"
#include "platform/settings.hpp"

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace hs::desktop {

struct StartUpError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class DesktopStartUp {
public:
    // The exit status of a start that failed.
    static constexpr int kFailedStart = 2;

    // argv0 helps find the assets next to the program. A headless run has each game-service
    // result wait for its disk work at the next frame, so a replay sees it at the same frame
    // on every machine. Throws StartUpError.
    DesktopStartUp(const CommonOptions& options, const std::string& argv0, bool headless = false);
    DesktopStartUp(const DesktopStartUp&) = delete;
    DesktopStartUp& operator=(const DesktopStartUp&) = delete;

    // The services of the run over this start-up's pieces, with the host's device and
    // audio; both must outlive the run.
    engine::Services services(engine::Device& device, engine::AudioSink& audio);

    const std::filesystem::path& assetsRoot() const { return m_assetsRoot; }
    const std::filesystem::path& dataDir() const { return m_dataDir; }
    const platform::Settings& settings() const { return m_settings; }
    SqlitePrefsStore& prefs() { return *m_prefs; }
    // nullptr when its database could not be opened (the player then stays signed out).
    LocalGameServices* gameServices() { return m_gameServices.get(); }

private:
    std::filesystem::path m_assetsRoot;
    std::unique_ptr<FileTextAssets> m_assets;
    platform::Settings m_settings;
    std::filesystem::path m_dataDir;
    std::unique_ptr<SqlitePrefsStore> m_prefs;
    platform::Random m_random;
    bool m_headless;
    SystemClock m_clock;
    engine::Localization m_localization;
    engine::Readability m_readability;
    std::unique_ptr<LocalGameServices> m_gameServices;
};

// The cloud folder of a run: --cloud-dir, else the setting cloud.dir, else <dataDir>/cloud.
std::filesystem::path cloudDirOf(const CommonOptions& options, const platform::Settings& settings,
                                 const std::filesystem::path& dataDir);
// The steps of each stepped achievement from the settings gameservice.steps.<id>. Throws
// StartUpError naming the key of a value that is not a whole number from 1 up.
std::map<std::string, int, std::less<>> achievementStepTotals(const platform::Settings& settings);

} // namespace hs::desktop
