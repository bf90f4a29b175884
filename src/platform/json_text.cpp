/*
 * Escapes text in one pass: UTF-8 sequences are checked and copied whole, while ASCII bytes go
 * through a switch that picks a short escape, a numeric one or the byte itself.
 */
#include "platform/json_text.hpp"

#include "platform/utf.hpp"

namespace hs::platform {

namespace {
void appendHex4(std::string& out, unsigned value) {
    static constexpr char digits[] = "0123456789abcdef";
    out += "\\u00";
    out += digits[(value >> 4) & 0xF];
    out += digits[value & 0xF];
}
} // namespace

void appendJsonEscaped(std::string& out, std::string_view text, BadUtf8 bad) {
    out.reserve(out.size() + text.size() + 2);
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t n = utf8SequenceLength(text, i);
            if (n == 0) {
                out += bad == BadUtf8::Escape ? "\\ufffd" : "\xEF\xBF\xBD";
                // Steps over one byte only, so valid text right after a broken lead byte is kept.
                ++i;
            } else {
                out.append(text.substr(i, n));
                i += n;
            }
            continue;
        }
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            // JSON allows a raw 0x7F; it is escaped here along with the control characters.
            if (c < 0x20 || c == 0x7F)
                appendHex4(out, c);
            else
                out += static_cast<char>(c);
        }
        ++i;
    }
}

} // namespace hs::platform
