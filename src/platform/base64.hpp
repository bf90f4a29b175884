#pragma once
// Standard Base64 (RFC 4648 alphabet with '+' and '/', '=' padding).

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace hs::platform {

struct Base64Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string base64Encode(std::span<const std::uint8_t> bytes);

// Strict decoding: ASCII whitespace (space, tab, CR, LF) between characters is ignored;
// any other character outside the alphabet, misplaced or excess padding, or a length
// that is not a multiple of four raises Base64Error naming the offset. The result has
// exactly the encoded byte count.
std::vector<std::uint8_t> base64Decode(std::string_view text);

} // namespace hs::platform
