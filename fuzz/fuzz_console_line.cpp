// Feeds arbitrary lines to the console's word splitter: words or a clear error, never a crash.

#include "engine/console.hpp"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    try {
        (void)hs::engine::splitConsoleLine(line);
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
