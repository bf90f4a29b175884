#pragma once
// Where the game keeps the player's data on the desktop, the save file inside it, and how a
// file there that can no longer be used is kept aside.

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace hs::desktop {

// The data folder cannot be found or made, or a file in it cannot be set aside; the message
// names the folder or file and the reason.
struct DataDirError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads one environment variable; nothing when it is not set.
using EnvLookup = std::function<std::optional<std::string>(const char* name)>;

// The store's file name inside the data folder.
inline constexpr const char* kStoreFileName = "hoardspire.db";

// The data folder, without touching the disk: the --data-dir value when given (a relative
// one is taken from the current folder; an empty one is an error), else
// $XDG_DATA_HOME/hoardspire, else $HOME/.local/share/hoardspire. As the XDG base directory
// rules say, an XDG_DATA_HOME that is empty or relative is ignored. Throws DataDirError
// when neither variable gives an absolute folder.
std::filesystem::path resolveDataDir(const std::optional<std::string>& overrideDir, const EnvLookup& env);

// resolveDataDir() with the process environment, then creates the folder (and its
// parents) when missing, owner-only for the folders it makes. Throws DataDirError naming
// the folder when it cannot be made, is not a folder or cannot be written.
std::filesystem::path prepareDataDir(const std::optional<std::string>& overrideDir);
// The same with the environment read through `env` (tests).
std::filesystem::path prepareDataDir(const std::optional<std::string>& overrideDir, const EnvLookup& env);

// <data dir>/hoardspire.db
std::filesystem::path storeFilePath(const std::filesystem::path& dataDir);

// Keeps a file that must not be used any more without deleting it: renames `file` to
// <file>.<label>-YYYYMMDD-HHMMSS (`when` in local time), with "-2", "-3", ... added while
// the name is taken, and each existing companion <file><suffix> to <new name><suffix>.
// Never replaces an existing file; the renames are made durable. Returns the new name of
// `file`. Throws DataDirError naming the file when it cannot be moved (it is left as it was).
std::filesystem::path setAside(const std::filesystem::path& file, std::string_view label,
                               std::chrono::system_clock::time_point when,
                               std::span<const char* const> companionSuffixes = {});

} // namespace hs::desktop
