#pragma once
// The integrity tag of one preferences entry: HMAC-SHA256 over the entry under the store's
// integrity keys (the message is described with the file format in sqlite_prefs_store.hpp).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct evp_mac_st;
struct evp_mac_ctx_st;

namespace hs::desktop {

using PrefsValue = std::variant<std::int32_t, float, std::string>;
using PrefsTag = std::array<std::uint8_t, 32>;

// The kind column of a row and the kind byte of its tag message.
inline constexpr std::uint8_t kKindInt = 0;
inline constexpr std::uint8_t kKindFloat = 1;
inline constexpr std::uint8_t kKindString = 2;

// Every NaN is stored and tagged as this one pattern, so a value read back tags the same.
inline constexpr std::uint32_t kCanonicalNaN = 0x7FC00000u;
std::uint32_t floatBits(float f);

// Computes and checks entry tags. The context is keyed once and re-initialised with the same
// key for every tag, so a tag costs no key set-up and no allocation. Not safe to share
// between threads: each thread that tags keeps a tagger of its own.
class PrefsTagger {
public:
    // With an empty identity the tags are those of a store written before stores had one
    // (read once, to carry such a store over); otherwise every tag covers the identity too.
    explicit PrefsTagger(const std::vector<std::string>& keys, std::string identity = {});
    ~PrefsTagger();
    PrefsTagger(const PrefsTagger&) = delete;
    PrefsTagger& operator=(const PrefsTagger&) = delete;

    // False when OpenSSL has no HMAC-SHA256; such a tagger tags nothing.
    bool ok() const { return m_ok; }
    bool tag(std::string_view key, const PrefsValue& value, PrefsTag& out);
    bool verify(std::string_view key, const PrefsValue& value, const PrefsTag& stored);
    // The tag of the store's identity itself; false without an identity.
    bool tagIdentity(PrefsTag& out);
    bool verifyIdentity(const PrefsTag& stored);
    const std::string& identity() const { return m_identity; }

private:
    bool update(std::string_view s);

    std::string m_identity;
    evp_mac_st* m_mac = nullptr;
    evp_mac_ctx_st* m_ctx = nullptr;
    bool m_ok = false;
};

} // namespace hs::desktop
