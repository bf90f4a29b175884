/*
 * Expands composite format strings by copying literal text and replacing each placeholder with its
 * formatted argument. formatComposite parses the index, alignment and item format from left to
 * right, formatValue picks the number formatter by the type the argument holds, and the result is
 * padded to the width asked for. A malformed string throws FormatError that quotes the whole
 * format string and an offset.
 */
#include "platform/format.hpp"

#include "platform/format_number.hpp"

namespace hs::platform {

namespace {

// Alignment counts UTF-16 code units, as the game's runtime measures text length.
std::size_t utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        // Bytes of the form 10xxxxxx continue a character and are not counted. A lead byte from
        // 0xF0 up starts a four-byte character, which takes two UTF-16 units; 'é' is two bytes but
        // one unit.
        if ((b & 0xC0) != 0x80)
            units += b >= 0xF0 ? 2 : 1;
    }
    return units;
}

} // namespace

std::string formatValue(const FormatArg& arg, std::string_view format) {
    const auto& v = arg.value();
    // Text ignores the format string.
    if (const auto* s = std::get_if<std::string>(&v))
        return *s;
    if (const auto* i = std::get_if<std::int64_t>(&v))
        return format_detail::formatSigned(*i, format);
    if (const auto* u = std::get_if<std::uint64_t>(&v))
        return format_detail::formatUnsigned(*u, format);
    // Widening to double is exact; the flag keeps the float's shorter digit count, without which
    // 0.1f would show its binary error.
    if (const auto* f = std::get_if<float>(&v))
        return format_detail::formatBinary(static_cast<double>(*f), true, format);
    return format_detail::formatBinary(std::get<double>(v), false, format);
}

std::string formatComposite(std::string_view composite, std::initializer_list<FormatArg> args) {
    const auto fail = [&](std::size_t offset, const std::string& why) -> void {
        throw FormatError("format string \"" + std::string(composite) + "\": " + why + " at offset " +
                          std::to_string(offset));
    };
    constexpr int kLimit = 1'000'000;
    std::string out;
    const std::size_t len = composite.size();
    std::size_t pos = 0;
    while (true) {
        char ch = 0;
        while (pos < len) {
            ch = composite[pos++];
            if (ch == '}') {
                if (pos < len && composite[pos] == '}')
                    ++pos;
                else
                    fail(pos - 1, "'}' without a matching '{' (write \"}}\" for a literal brace)");
            } else if (ch == '{') {
                if (pos < len && composite[pos] == '{') {
                    ++pos;
                } else {
                    // Steps back onto the brace. That leaves pos below len, which is how the test
                    // after the loop tells a placeholder from the end of the text.
                    --pos;
                    break;
                }
            }
            out += ch;
        }
        if (pos >= len)
            break;

        const std::size_t open = pos++;
        if (pos == len || composite[pos] < '0' || composite[pos] > '9')
            fail(open, "'{' is not followed by an argument index (write \"{{\" for a literal brace)");
        long index = 0;
        // The limit stops the index before it can overflow; an index that large then fails the
        // range check below.
        while (pos < len && composite[pos] >= '0' && composite[pos] <= '9' && index < kLimit)
            index = index * 10 + (composite[pos++] - '0');
        if (pos == len)
            fail(open, "placeholder is not closed with '}'");
        if (index >= static_cast<long>(args.size()))
            fail(open, "argument index " + std::to_string(index) + " is beyond the " +
                           std::to_string(args.size()) + " argument(s) given");
        while (pos < len && composite[pos] == ' ')
            ++pos;

        bool leftAlign = false;
        long width = 0;
        if (pos < len && composite[pos] == ',') {
            ++pos;
            while (pos < len && composite[pos] == ' ')
                ++pos;
            // A minus sign means left alignment, not a negative width: "{0,-5}" pads 42 to five
            // units with the spaces after it.
            if (pos < len && composite[pos] == '-') {
                leftAlign = true;
                ++pos;
            }
            if (pos == len || composite[pos] < '0' || composite[pos] > '9')
                fail(open, "alignment after ',' is not a number");
            while (pos < len && composite[pos] >= '0' && composite[pos] <= '9') {
                width = width * 10 + (composite[pos++] - '0');
                if (width >= kLimit)
                    fail(open, "alignment is too large");
            }
        }
        while (pos < len && composite[pos] == ' ')
            ++pos;

        std::string itemFormat;
        // Inside the item format a doubled brace stands for one literal brace, so "{0:0}}}" passes
        // "0}" on. A single '}' is put back for the closing check that placeholders without a
        // format also go through.
        if (pos < len && composite[pos] == ':') {
            ++pos;
            while (true) {
                if (pos == len)
                    fail(open, "placeholder is not closed with '}'");
                ch = composite[pos++];
                if (ch == '{') {
                    if (pos < len && composite[pos] == '{')
                        ++pos;
                    else
                        fail(pos - 1, "'{' inside a format item");
                } else if (ch == '}') {
                    if (pos < len && composite[pos] == '}') {
                        ++pos;
                    } else {
                        --pos;
                        break;
                    }
                }
                itemFormat += ch;
            }
        }
        if (pos == len || composite[pos] != '}')
            fail(open, "placeholder is not closed with '}'");
        ++pos;

        std::string text;
        // Errors from the number formatter are thrown again with the composite string and the
        // placeholder's offset, which that code doesn't know.
        try {
            text = formatValue(*(args.begin() + index), itemFormat);
        } catch (const FormatError& e) {
            fail(open, e.what());
        }
        const std::size_t units = utf16Length(text);
        // Text longer than the width is kept whole; the test also keeps the unsigned subtraction
        // from wrapping.
        const auto pad =
            static_cast<std::size_t>(width) > units ? static_cast<std::size_t>(width) - units : 0;
        if (!leftAlign)
            out.append(pad, ' ');
        out += text;
        if (leftAlign)
            out.append(pad, ' ');
    }
    return out;
}

} // namespace hs::platform
