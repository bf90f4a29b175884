/*
 * Computes HMAC-SHA256 tags over preference entries and over the store's identity, building each
 * message from length-prefixed fields. The constructor joins the keys into one MAC key and sets up
 * the context; tag and tagIdentity restart that context, feed it the message and finalise it. The
 * verify methods recompute a tag and compare it with the stored one. They all work on the same
 * context, so one computation must end before another begins.
 */
#include "backends/desktop/prefs_tag.hpp"

#include <bit>
#include <cmath>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>

namespace hs::desktop {

namespace {

// Fixes the byte order whatever the machine's own is, so tags match across machines: 258 becomes
// the bytes 2, 1, 0, 0.
void putLe32(std::uint8_t* out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

} // namespace

std::uint32_t floatBits(float f) {
    return std::isnan(f) ? kCanonicalNaN : std::bit_cast<std::uint32_t>(f);
}

PrefsTagger::PrefsTagger(const std::vector<std::string>& keys, std::string identity)
    : m_identity(std::move(identity)) {
    std::string material;
    // The length before each key keeps the boundaries: without it the keys "ab", "c" and "a", "bc"
    // would join into the same material. The order of the keys counts too.
    for (const std::string& k : keys) {
        std::uint8_t len[4];
        putLe32(len, static_cast<std::uint32_t>(k.size()));
        material.append(reinterpret_cast<const char*>(len), 4);
        material += k;
    }
    m_mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    m_ctx = m_mac ? EVP_MAC_CTX_new(m_mac) : nullptr;
    char digest[] = "SHA256";
    const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string("digest", digest, 0),
                                 OSSL_PARAM_construct_end()};
    m_ok = m_ctx && EVP_MAC_init(m_ctx, reinterpret_cast<const unsigned char*>(material.data()),
                                 material.size(), params) == 1;
    // The context is keyed by now and no longer needs this buffer, so it is wiped before its
    // memory is released.
    OPENSSL_cleanse(material.data(), material.size());
}

PrefsTagger::~PrefsTagger() {
    EVP_MAC_CTX_free(m_ctx);
    EVP_MAC_free(m_mac);
}

bool PrefsTagger::tag(std::string_view key, const PrefsValue& value, PrefsTag& out) {
    if (!m_ok)
        return false;
    // bytes will point into this array or into value itself, so the array must outlive the last
    // update below.
    std::uint8_t scalar[4];
    std::string_view bytes;
    std::uint8_t kind = kKindString;
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        kind = kKindInt;
        putLe32(scalar, static_cast<std::uint32_t>(*i));
        bytes = {reinterpret_cast<const char*>(scalar), 4};
    } else if (const auto* f = std::get_if<float>(&value)) {
        kind = kKindFloat;
        putLe32(scalar, floatBits(*f));
        bytes = {reinterpret_cast<const char*>(scalar), 4};
    } else {
        bytes = std::get<std::string>(value);
    }
    std::uint8_t keyLen[4], valueLen[4];
    putLe32(keyLen, static_cast<std::uint32_t>(key.size()));
    putLe32(valueLen, static_cast<std::uint32_t>(bytes.size()));
    std::size_t outLen = 0;
    // Restarting also discards whatever an earlier call that failed midway had fed into the
    // context.
    bool ok = EVP_MAC_init(m_ctx, nullptr, 0, nullptr) == 1;
    if (m_identity.empty()) {
        ok = ok && update("HSPREFS1");
    } else {
        std::uint8_t idLen[4];
        putLe32(idLen, static_cast<std::uint32_t>(m_identity.size()));
        ok = ok && update("HSPREFS2") && EVP_MAC_update(m_ctx, idLen, 4) == 1 && update(m_identity);
    }
    // The kind byte separates values with equal bytes: the int 0 and the float 0.0 are both four
    // zero bytes, yet get different tags.
    return ok && EVP_MAC_update(m_ctx, keyLen, 4) == 1 && update(key) &&
           EVP_MAC_update(m_ctx, &kind, 1) == 1 && EVP_MAC_update(m_ctx, valueLen, 4) == 1 && update(bytes) &&
           EVP_MAC_final(m_ctx, out.data(), &outLen, out.size()) == 1 && outLen == out.size();
}

bool PrefsTagger::verify(std::string_view key, const PrefsValue& value, const PrefsTag& stored) {
    PrefsTag computed;
    // CRYPTO_memcmp takes the same time wherever the first difference lies, unlike memcmp.
    return tag(key, value, computed) && CRYPTO_memcmp(computed.data(), stored.data(), stored.size()) == 0;
}

bool PrefsTagger::tagIdentity(PrefsTag& out) {
    if (!m_ok || m_identity.empty())
        return false;
    std::uint8_t idLen[4];
    putLe32(idLen, static_cast<std::uint32_t>(m_identity.size()));
    std::size_t outLen = 0;
    // A label of its own keeps this message apart from those of entries, so an entry's tag cannot
    // stand in for the identity's.
    return EVP_MAC_init(m_ctx, nullptr, 0, nullptr) == 1 && update("HSSTORE2") &&
           EVP_MAC_update(m_ctx, idLen, 4) == 1 && update(m_identity) &&
           EVP_MAC_final(m_ctx, out.data(), &outLen, out.size()) == 1 && outLen == out.size();
}

bool PrefsTagger::verifyIdentity(const PrefsTag& stored) {
    PrefsTag computed;
    return tagIdentity(computed) && CRYPTO_memcmp(computed.data(), stored.data(), stored.size()) == 0;
}

bool PrefsTagger::update(std::string_view s) {
    return EVP_MAC_update(m_ctx, reinterpret_cast<const unsigned char*>(s.data()), s.size()) == 1;
}

} // namespace hs::desktop
