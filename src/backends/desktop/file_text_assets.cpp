/*
 * Reads text assets from one root folder and finds that folder for a running program. The search
 * treats an override as final, whether it fits or not, then tries the environment variable, then
 * places relative to the executable; the first folder holding settings.ini wins and is returned in
 * tidied form. Loading joins a checked name to the root and gives nothing, not an exception, when
 * the file is missing or unreadable. The loader keeps no state but the root, so each load reads
 * the disk again.
 */
#include "backends/desktop/file_text_assets.hpp"

#include "platform/log.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace hs::desktop {

namespace fs = std::filesystem;

namespace {

// The folder without "bin/.." detours, for messages; the path as given if that fails.
fs::path tidy(const fs::path& dir) {
    std::error_code ec;
    // Resolves the part of the path that exists and tidies the rest by its text alone, so
    // /usr/games/../share/games/hoardspire becomes /usr/share/games/hoardspire.
    fs::path clean = fs::weakly_canonical(dir, ec);
    return ec || clean.empty() ? dir : clean;
}

} // namespace

FileTextAssets::FileTextAssets(fs::path root) : m_root(std::move(root)) {}

std::optional<std::string> FileTextAssets::load(std::string_view name) const {
    // Must come before the join below: the path operator / drops its left side when the right side
    // is absolute, so "/x" would replace the root altogether.
    if (!platform::isSafeAssetName(name)) {
        platform::log::warning("text asset \"" + platform::printable(name) +
                               "\" refused: names are relative paths of letters, digits, '_', '-' and '.'");
        return std::nullopt;
    }
    const fs::path path = m_root / fs::path(std::string(name));
    std::error_code ec;
    // A missing file is an ordinary answer and is not logged; the failures further down are,
    // because there the file exists.
    if (!fs::is_regular_file(path, ec))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        platform::log::warning("text asset " + path.string() + " cannot be opened");
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Only the input stream is tested. An empty file sets the fail bit on the output stream, which
    // is ignored, so it loads as an empty string.
    if (in.bad()) {
        platform::log::warning("text asset " + path.string() + " could not be read completely");
        return std::nullopt;
    }
    return std::move(text).str();
}

std::string FileTextAssets::describe(std::string_view name) const {
    // Checks neither the name nor the disk, so the result suits messages, not opening a file.
    return (m_root / fs::path(std::string(name))).string();
}

bool isAssetsRoot(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir, ec) && fs::is_regular_file(dir / "settings.ini", ec);
}

std::optional<fs::path> findAssetsRootFrom(const fs::path& exeDir, std::optional<std::string> overrideDir,
                                           std::optional<std::string> envDir) {
    std::error_code ec;
    if (overrideDir) {
        const fs::path dir(*overrideDir);
        if (!fs::is_directory(dir, ec)) {
            platform::log::error("--assets-dir " + dir.string() + ": no such folder");
            return std::nullopt;
        }
        if (!isAssetsRoot(dir)) {
            platform::log::error("--assets-dir " + dir.string() +
                                 ": not an asset folder (it has no settings.ini)");
            return std::nullopt;
        }
        return tidy(dir);
    }
    if (envDir && !envDir->empty()) {
        const fs::path dir(*envDir);
        if (isAssetsRoot(dir))
            return tidy(dir);
        // A stale variable should not hide the folder next to the program.
        platform::log::warning("HS_ASSETS_DIR=" + dir.string() +
                               " is not an asset folder (no settings.ini); ignored");
    }
    if (!exeDir.empty()) {
        // The last is the Debian games layout: /usr/games next to /usr/share/games/hoardspire.
        for (const fs::path& candidate : {exeDir / ".." / "assets", exeDir / ".." / "share" / "hoardspire",
                                          exeDir / ".." / "share" / "games" / "hoardspire"}) {
            if (isAssetsRoot(candidate))
                return tidy(candidate);
        }
    }
    return std::nullopt;
}

std::optional<fs::path> executableDir(std::string_view argv0) {
    std::error_code ec;
    // The link names the program file itself, even when it was started through a symbolic link
    // elsewhere.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty())
        return self.parent_path();
    if (argv0.empty())
        return std::nullopt;
    fs::path exe(argv0);
    if (exe.has_parent_path()) {
        const fs::path absolute = fs::absolute(exe, ec);
        if (ec)
            return std::nullopt;
        return tidy(absolute).parent_path();
    }
    // A bare name was found through PATH.
    if (const char* path = std::getenv("PATH")) {
        std::string_view rest(path);
        while (true) {
            const std::size_t colon = rest.find(':');
            // With no colon left, the count is npos and the last entry is taken whole.
            // "/usr/bin::/bin" gives /usr/bin, an empty entry that is skipped, then /bin.
            const fs::path dir(std::string(rest.substr(0, colon)));
            if (!dir.empty() && fs::is_regular_file(dir / exe, ec))
                return tidy(dir);
            if (colon == std::string_view::npos)
                break;
            rest.remove_prefix(colon + 1);
        }
    }
    return std::nullopt;
}

std::optional<fs::path> findAssetsRoot(std::string_view argv0, std::optional<std::string> overrideDir) {
    std::optional<std::string> env;
    if (const char* value = std::getenv("HS_ASSETS_DIR"))
        env = value;
    return findAssetsRootFrom(executableDir(argv0).value_or(fs::path{}), std::move(overrideDir),
                              std::move(env));
}

} // namespace hs::desktop
