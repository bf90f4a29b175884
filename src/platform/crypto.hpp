#pragma once
// AES-256 in ECB mode with PKCS#7 padding, through OpenSSL's EVP interface.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace hs::platform {

struct CryptoError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using Bytes = std::vector<std::uint8_t>;

// key must be exactly 32 bytes, otherwise CryptoError.
Bytes aes256EcbEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> plain);
// Throws CryptoError("... wrong key or bad padding") when the padding does not check,
// and when the cipher text is not a whole number of 16-byte blocks.
Bytes aes256EcbDecrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> cipher);

inline std::span<const std::uint8_t> asBytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}
inline std::string asString(std::span<const std::uint8_t> b) {
    return {reinterpret_cast<const char*>(b.data()), b.size()};
}

} // namespace hs::platform
