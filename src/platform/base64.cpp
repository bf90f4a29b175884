/*
 * Turns bytes into Base64 text and back. Encoding reads three bytes as one 24-bit number and
 * writes it as four 6-bit indexes into the alphabet, then pads a remainder of one or two bytes
 * with '='. Decoding looks characters up in the reverse table, collects four of them into a group
 * and unpacks that group into bytes. Input it rejects leaves through fail(), which throws
 * Base64Error with an offset.
 */
#include "platform/base64.hpp"

#include <array>
#include <cstdio>

namespace hs::platform {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverse of kAlphabet, built at compile time. Unused entries need -1 because 0 is a real value,
// that of 'A'.
constexpr std::array<std::int8_t, 256> makeDecodeTable() {
    std::array<std::int8_t, 256> table{};
    for (auto& v : table)
        v = -1;
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}
constexpr auto kDecode = makeDecodeTable();

bool isSkippedSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string describeChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    char buf[16];
    // Control characters, DEL and bytes from 0x80 up are shown in hex, so the message stays
    // readable.
    if (u >= 0x20 && u < 0x7F)
        std::snprintf(buf, sizeof buf, "'%c'", c);
    else
        std::snprintf(buf, sizeof buf, "byte 0x%02X", u);
    return buf;
}

[[noreturn]] void fail(const std::string& what, std::size_t offset) {
    throw Base64Error("invalid Base64: " + what + " at offset " + std::to_string(offset));
}

} // namespace

std::string base64Encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        const std::uint32_t v = bytes[i] << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        const std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::vector<std::uint8_t> base64Decode(std::string_view text) {
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);

    std::uint32_t group = 0; // bits of the current four-character group
    int inGroup = 0;         // characters of the group seen so far
    int padding = 0;         // '=' seen in the current group
    bool finished = false;   // a padded group ended the data
    std::size_t groupStart = 0;

    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (isSkippedSpace(c))
            continue;
        // Once a padded group has closed, even another '=' is refused; only white space, skipped
        // above, may follow.
        if (finished)
            fail(describeChar(c) + " after the final padding", i);
        if (inGroup == 0)
            groupStart = i;
        if (c == '=') {
            // Padding may only fill the last one or two places of a group.
            if (inGroup < 2)
                fail("padding '=' in place " + std::to_string(inGroup + 1) + " of a group", i);
            ++padding;
            // Six zero bits stand in for the padded place, so the bytes sit where they do in a
            // full group: "TQ==" gives 19, 16, 0, 0, whose top byte is 77, 'M'.
            group <<= 6;
        } else {
            const int v = kDecode[static_cast<unsigned char>(c)];
            if (v < 0)
                fail("character " + describeChar(c) + " is not in the alphabet", i);
            if (padding > 0)
                fail("character " + describeChar(c) + " after padding '='", i);
            group = (group << 6) | static_cast<std::uint32_t>(v);
        }
        if (++inGroup == 4) {
            out.push_back(static_cast<std::uint8_t>(group >> 16));
            // One '=' drops the last of the three bytes, two drop the last two.
            if (padding < 2)
                out.push_back(static_cast<std::uint8_t>(group >> 8));
            if (padding < 1)
                out.push_back(static_cast<std::uint8_t>(group));
            finished = padding > 0;
            group = 0;
            inGroup = 0;
            padding = 0;
        }
    }
    // Text that ends inside a group is an error; the offset given is that of the group's first
    // character.
    if (inGroup != 0)
        fail("the last group has " + std::to_string(inGroup) + " of 4 characters (text truncated?)",
             groupStart);
    return out;
}

} // namespace hs::platform
