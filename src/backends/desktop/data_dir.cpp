/*
 * Chooses and prepares the folder that holds the save, and renames a file there out of the way
 * without replacing another. prepareDataDir gets its path from resolveDataDir, which touches no
 * files, then creates what is missing and checks that the result can be written. setAside works on
 * its own: it finds a free name, moves the file, then its companions, and syncs the folder last.
 * No state is kept between calls, and failures that stop the work are thrown as DataDirError.
 */
#include "backends/desktop/data_dir.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace hs::desktop {

namespace fs = std::filesystem;

namespace {

// Unset, empty and relative values all count as absent, so the caller moves on to its next choice.
std::optional<fs::path> absoluteVar(const EnvLookup& env, const char* name) {
    const std::optional<std::string> value = env(name);
    if (!value || value->empty())
        return std::nullopt;
    fs::path path(*value);
    if (!path.is_absolute())
        return std::nullopt;
    return path;
}

fs::path withSuffix(const fs::path& p, std::string_view suffix) {
    fs::path out = p;
    // Appending with += extends the file name itself; the / operator would make the suffix a child
    // path.
    out += std::string(suffix);
    return out;
}

// 0 or the errno of the failure. Falls back to check-then-rename where the file system has
// no RENAME_NOREPLACE.
int renameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    const int err = errno;
    if (err != EINVAL && err != ENOSYS)
        return err;
    std::error_code ec;
    // symlink_status does not follow links, so even a dangling link counts as a taken name.
    if (fs::exists(fs::symlink_status(to, ec)))
        return EEXIST;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

void syncFolder(const fs::path& dir) {
    // A bare file name has an empty parent path, which stands for the current folder.
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Local time to the second, so two calls can give the same stamp; setAside numbers its names for
// that reason.
std::string stampOf(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

} // namespace

fs::path resolveDataDir(const std::optional<std::string>& overrideDir, const EnvLookup& env) {
    if (overrideDir) {
        // An empty override is an error and does not fall through to the environment.
        if (overrideDir->empty())
            throw DataDirError("--data-dir was given an empty folder name");
        std::error_code ec;
        fs::path path = fs::absolute(fs::path(*overrideDir), ec);
        if (ec)
            throw DataDirError("--data-dir " + *overrideDir + ": " + ec.message());
        return path.lexically_normal();
    }
    if (auto xdg = absoluteVar(env, "XDG_DATA_HOME"))
        return (*xdg / "hoardspire").lexically_normal();
    if (auto home = absoluteVar(env, "HOME"))
        return (*home / ".local" / "share" / "hoardspire").lexically_normal();
    throw DataDirError("cannot find a folder for the save: neither XDG_DATA_HOME nor HOME is set to an "
                       "absolute folder; give one with --data-dir");
}

fs::path prepareDataDir(const std::optional<std::string>& overrideDir) {
    return prepareDataDir(overrideDir, [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    });
}

fs::path prepareDataDir(const std::optional<std::string>& overrideDir, const EnvLookup& env) {
    const fs::path dir = resolveDataDir(overrideDir, env);
    std::error_code ec;
    // Only the folders made here are narrowed to the owner; existing ones keep their modes.
    fs::path missing = dir;
    std::vector<fs::path> made;
    // Walks up to the nearest existing ancestor. If only /home/u exists, /home/u/.local/share
    // collects share, then .local.
    while (!missing.empty() && !fs::exists(fs::symlink_status(missing, ec))) {
        made.push_back(missing);
        // The root is its own parent, so without this stop the walk would never end.
        if (missing == missing.parent_path())
            break;
        missing = missing.parent_path();
    }
    // is_directory follows links: a link to a folder passes, a dangling one is refused.
    if (fs::exists(fs::symlink_status(dir, ec)) && !fs::is_directory(dir, ec))
        throw DataDirError("the data folder " + dir.string() + " exists but is not a folder");
    fs::create_directories(dir, ec);
    if (ec)
        throw DataDirError("cannot create the data folder " + dir.string() + ": " + ec.message());
    for (const fs::path& p : made)
        fs::permissions(p, fs::perms::owner_all, fs::perm_options::replace, ec);
    if (::access(dir.c_str(), W_OK | X_OK) != 0)
        throw DataDirError("the data folder " + dir.string() + " cannot be written");
    return dir;
}

fs::path storeFilePath(const fs::path& dataDir) {
    return dataDir / kStoreFileName;
}

fs::path setAside(const fs::path& file, std::string_view label, std::chrono::system_clock::time_point when,
                  std::span<const char* const> companionSuffixes) {
    const std::string stamp = stampOf(when);
    fs::path target;
    int err = EEXIST;
    // Only a taken name leads to another try. With label "bad", a.db becomes a.db.bad-STAMP, then
    // a.db.bad-STAMP-2, up to -100; other errors end the loop at once.
    for (int n = 1; n <= 100 && err == EEXIST; ++n) {
        std::string suffix = ".";
        suffix += label;
        suffix += '-';
        suffix += stamp;
        if (n > 1) {
            suffix += '-';
            suffix += std::to_string(n);
        }
        target = withSuffix(file, suffix);
        err = renameNoReplace(file, target);
    }
    if (err != 0)
        throw DataDirError("it could not be moved aside to " + target.string() + " (" + std::strerror(err) +
                           "); it was left as it is");
    for (const char* companion : companionSuffixes) {
        const fs::path from = withSuffix(file, companion);
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(from, ec)))
            continue;
        // Companions take the target's full new name, so they still pair with it. The main file
        // has already moved by now and stays moved if this throws.
        err = renameNoReplace(from, withSuffix(target, companion));
        if (err != 0)
            throw DataDirError(from.string() + " could not be moved aside beside " + target.string() + " (" +
                               std::strerror(err) + "); it was left as it is");
    }
    // A rename changes the folder's entries, so the folder is what gets synced, once after all the
    // moves.
    syncFolder(file.parent_path());
    return target;
}

} // namespace hs::desktop
