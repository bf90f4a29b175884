// Opens arbitrary bytes as the save store: a file that is not a good store is set aside and a
// fresh one used, or it is refused with StoreError; nothing crashes, and the store works after.

#include "backends/desktop/sqlite_prefs_store.hpp"
#include "platform/log.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kKeys = {"aB3dE5gH", "q-9#x!0Z", "mmmmmmmm", "Zz12Zz12", "key five"};

// The log would drown the fuzzer's own output.
class Quiet : public hs::platform::LogSink {
public:
    void write(hs::platform::LogLevel, std::string_view) override {}
};

fs::path scratch() {
    static const fs::path dir = [] {
        // In memory when the system has a RAM disk: every store commit is synced to disk.
        std::error_code ec;
        const fs::path base =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "hs_fuzz_store_XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        static Quiet quiet;
        hs::platform::log::setSink(&quiet);
        return fs::path(pattern);
    }();
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path dir = scratch();
    for (const auto& e : fs::directory_iterator(dir))
        fs::remove_all(e.path());
    const fs::path file = dir / "hoardspire.db";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        hs::desktop::SqlitePrefsStoreOptions options;
        options.backups = 1;
        options.busyTimeout = std::chrono::milliseconds(0);
        options.essentialKey = "Level";
        options.now = [] {
            return std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));
        };
        hs::desktop::SqlitePrefsStore store(file, options);
        store.SetKeys(kKeys);
        (void)store.GetInt("Level", 0);
        (void)store.GetString("Money", "0");
        (void)store.GetFloat("TowerCooltime", 0.0f);
        store.SetInt("Level", 2);
        store.SetString("Money", "100");
        // A store that opened must take a save.
        if (!store.tryFlush())
            std::abort();
    } catch (const hs::desktop::StoreError&) {
    }
    return 0;
}
