#pragma once
// Text assets read from files under one root folder, and the search for that folder.

#include "platform/text_assets.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace hs::desktop {

// Serves "script/weapon" as <root>/script/weapon; refuses names that could leave the root.
class FileTextAssets : public platform::TextAssets {
public:
    explicit FileTextAssets(std::filesystem::path root);

    // Nothing when the name is unsafe (logged), the file is missing or cannot be read.
    std::optional<std::string> load(std::string_view name) const override;
    std::string describe(std::string_view name) const override;

    const std::filesystem::path& root() const { return m_root; }

private:
    std::filesystem::path m_root;
};

// True when the folder looks like the game's asset folder (it holds settings.ini).
bool isAssetsRoot(const std::filesystem::path& dir);

// The asset folder, in this order: the --assets-dir override (it must be an asset folder,
// otherwise the reason is logged as an error and nothing is returned), the HS_ASSETS_DIR
// environment variable, <exe dir>/../assets (the build tree), <exe dir>/../share/hoardspire
// (an install), <exe dir>/../share/games/hoardspire (the package: the programs in /usr/games).
// The executable's folder comes from /proc/self/exe, or from argv0.
std::optional<std::filesystem::path> findAssetsRoot(std::string_view argv0,
                                                    std::optional<std::string> overrideDir);

// The search above with every input given, so it can be checked without a process
// environment. An empty exeDir skips the executable-relative places.
std::optional<std::filesystem::path> findAssetsRootFrom(const std::filesystem::path& exeDir,
                                                        std::optional<std::string> overrideDir,
                                                        std::optional<std::string> envDir);

// The folder of the running executable, or nothing when neither /proc/self/exe nor argv0
// tells it.
std::optional<std::filesystem::path> executableDir(std::string_view argv0);

} // namespace hs::desktop
