// Feeds arbitrary text to the script files' decryption (Base64, AES-256, padding, UTF-8): it
// must refuse what it cannot read with its own errors, and what it encrypts it must read back.

#include "data/script_tool.hpp"
#include "platform/base64.hpp"
#include "platform/crypto.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {
// Any key of the right shape does: the target is the reading, not the key.
const bool g_keyed = [] {
    hs::ScriptTool::SetScriptKey("FuzzKeyOfThirtyTwoLettersAndNum1");
    return true;
}();
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)g_keyed;
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        (void)hs::ScriptTool::decryptData(text);
    } catch (const hs::platform::Base64Error&) {
    } catch (const hs::platform::CryptoError&) {
    }
    // The way there and back keeps every byte.
    const std::string cipher = hs::ScriptTool::encryptData(text);
    if (hs::ScriptTool::decryptData(cipher) != text)
        std::abort();
    return 0;
}
