#pragma once
// UTF-8 <-> UTF-16 code units.

#include <string>
#include <string_view>

namespace hs::platform {

// Decodes UTF-8 into 16-bit code units (supplementary characters become surrogate
// pairs). Malformed sequences decode as U+FFFD, as the game runtime's decoder does.
// Embedded NUL characters are kept; readers that treat NUL as the end stop there.
std::u16string utf8ToUtf16(std::string_view utf8);

// Encodes 16-bit code units as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view utf16);

} // namespace hs::platform
