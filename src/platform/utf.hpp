#pragma once
// UTF-8 validation, and UTF-8 <-> UTF-16 code units.

#include <cstddef>
#include <string>
#include <string_view>

namespace hs::platform {

// Length of the well-formed UTF-8 sequence that starts at s[i] (1 for ASCII, NUL included),
// or 0 when there is none: a stray continuation byte, a byte UTF-8 never uses, an overlong
// form, an encoded surrogate, a value past U+10FFFF, a sequence cut short, or i at or past
// the end.
std::size_t utf8SequenceLength(std::string_view s, std::size_t i);

// Decodes UTF-8 into 16-bit code units (supplementary characters become surrogate
// pairs). Malformed sequences decode as U+FFFD, as the game runtime's decoder does.
// Embedded NUL characters are kept; readers that treat NUL as the end stop there.
std::u16string utf8ToUtf16(std::string_view utf8);

// Encodes 16-bit code units as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view utf16);

} // namespace hs::platform
