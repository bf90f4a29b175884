// Feeds arbitrary text to the script tokenizer: it must end every text with tokens, the end or
// a format error, never a crash or a hang.

#include "data/text_parser.hpp"
#include "platform/utf.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte picks how the rest is read: as UTF-8 (what the files hold) or as raw
    // UTF-16 code units (what the tokenizer is handed).
    std::u16string text;
    if (data[0] & 1) {
        text = hs::platform::utf8ToUtf16(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    } else {
        for (std::size_t i = 1; i + 1 < size; i += 2)
            text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    }
    hs::TextParser parser;
    parser.OpenTextString(std::move(text));
    try {
        // Every token consumes at least one character, so the text's length bounds the loop.
        for (std::size_t n = 0; n <= size && parser.GetToken(); ++n)
            (void)parser.GetResult();
    } catch (const hs::ScriptFormatError&) {
    }
    return 0;
}
