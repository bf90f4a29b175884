#pragma once
// DesktopStartUp: what the window and the console both do before a scene loads. It finds the
// asset folder, reads settings.ini and checks the settings the game cannot run without,
// prepares the data folder and opens the save store, and installs the script and store keys.
// Any failure is a StartUpError naming the file, folder or setting; the programs exit 2 on it.

#include "backends/desktop/file_text_assets.hpp"
#include "backends/desktop/sqlite_prefs_store.hpp"
#include "backends/desktop/system_clock.hpp"
#include "data/common_options.hpp"
#include "engine/services.hpp"
#include "platform/random.hpp"
#include "platform/settings.hpp"

#include <filesystem>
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

    // argv0 helps find the assets next to the program. Throws StartUpError.
    DesktopStartUp(const CommonOptions& options, const std::string& argv0);
    DesktopStartUp(const DesktopStartUp&) = delete;
    DesktopStartUp& operator=(const DesktopStartUp&) = delete;

    // The services of the run over this start-up's pieces, with the host's device and
    // audio; both must outlive the run.
    engine::Services services(engine::Device& device, engine::AudioSink& audio);

    const std::filesystem::path& assetsRoot() const { return m_assetsRoot; }
    const std::filesystem::path& dataDir() const { return m_dataDir; }
    const platform::Settings& settings() const { return m_settings; }
    SqlitePrefsStore& prefs() { return *m_prefs; }

private:
    std::filesystem::path m_assetsRoot;
    std::unique_ptr<FileTextAssets> m_assets;
    platform::Settings m_settings;
    std::filesystem::path m_dataDir;
    std::unique_ptr<SqlitePrefsStore> m_prefs;
    platform::Random m_random;
    SystemClock m_clock;
    engine::Localization m_localization;
};

} // namespace hs::desktop
