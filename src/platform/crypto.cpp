/*
 * Encrypts and decrypts whole buffers with AES-256 in ECB mode. Both entry points check the key
 * length first, and decryption also checks the length of the cipher text, before runCipher makes
 * one pass through an OpenSSL context. Each failure is thrown as CryptoError, so a caller gets
 * either the complete result or none.
 */
#include "platform/crypto.hpp"

#include <memory>
#include <openssl/evp.h>

namespace hs::platform {

namespace {

constexpr std::size_t kKeyBytes = 32;
constexpr std::size_t kBlockBytes = 16;

// Ties the context to a unique_ptr, so it is freed on the throwing paths too.
struct CtxDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter>;

// EVP takes the key as a bare pointer without a length, so a shorter key would be read past its
// end.
void checkKey(std::span<const std::uint8_t> key) {
    if (key.size() != kKeyBytes)
        throw CryptoError("AES-256: key must be 32 bytes, got " + std::to_string(key.size()));
}

// One pass of EVP over the whole input; PKCS#7 padding is EVP's default.
Bytes runCipher(bool encrypt, std::span<const std::uint8_t> key, std::span<const std::uint8_t> input) {
    CtxPtr ctx(EVP_CIPHER_CTX_new());
    if (!ctx)
        throw CryptoError("AES-256: cannot create a cipher context");
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, key.data(), nullptr, encrypt ? 1 : 0) != 1)
        throw CryptoError("AES-256: cannot initialise the cipher");

    // Padding adds 1 to 16 bytes, so 16 bytes of plain text become 32; the extra block leaves room
    // for that.
    Bytes out(input.size() + kBlockBytes);
    int written = 0;
    std::size_t total = 0;
    // EVP takes int lengths; feed large inputs in slices.
    constexpr std::size_t kSlice = 1u << 30;
    for (std::size_t at = 0; at < input.size(); at += kSlice) {
        const std::size_t n = std::min(kSlice, input.size() - at);
        if (EVP_CipherUpdate(ctx.get(), out.data() + total, &written, input.data() + at,
                             static_cast<int>(n)) != 1)
            throw CryptoError("AES-256: cipher update failed");
        total += static_cast<std::size_t>(written);
    }
    // When decrypting, the last block is held back until this call, which checks and removes its
    // padding.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + total, &written) != 1) {
        if (encrypt)
            throw CryptoError("AES-256: encryption failed");
        throw CryptoError("AES-256 decryption failed: wrong key or bad padding");
    }
    total += static_cast<std::size_t>(written);
    out.resize(total);
    return out;
}

} // namespace

Bytes aes256EcbEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> plain) {
    checkKey(key);
    return runCipher(true, key, plain);
}

Bytes aes256EcbDecrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> cipher) {
    checkKey(key);
    // Needs its own check: 0 is a multiple of 16 and would pass the test below.
    if (cipher.empty())
        throw CryptoError(
            "AES-256 decryption failed: cipher text is empty (at least one 16-byte block expected)");
    if (cipher.size() % kBlockBytes != 0)
        throw CryptoError("AES-256 decryption failed: cipher text is not a multiple of 16 bytes (" +
                          std::to_string(cipher.size()) + " bytes)");
    return runCipher(false, key, cipher);
}

} // namespace hs::platform
