#pragma once
// Text written inside a JSON string: quotes, backslashes and control characters escaped,
// UTF-8 kept as it is.

#include <string>
#include <string_view>

namespace hs::platform {

// What a byte that is not valid UTF-8 becomes: U+FFFD written out, or its "\ufffd" escape
// (for a reader that must see plain ASCII where the input was broken).
enum class BadUtf8 { Replace, Escape };

// Appends `text` escaped for the inside of a JSON string (no surrounding quotes).
void appendJsonEscaped(std::string& out, std::string_view text, BadUtf8 bad = BadUtf8::Replace);

} // namespace hs::platform
