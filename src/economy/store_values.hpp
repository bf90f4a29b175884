#pragma once
// How 64-bit numbers and indexed keys look in the preferences store: decimal strings and
// "<prefix><index>" keys, built in small stack buffers so a save allocates nothing.

#include <array>
#include <charconv>
#include <cstdint>
#include <string_view>

namespace hs::store_values {

// "Transport3", "Treasure17": a key of one array element.
class IndexedKey {
public:
    IndexedKey(std::string_view prefix, int index) {
        std::size_t n = prefix.copy(m_buffer.data(), m_buffer.size() - 4);
        auto result = std::to_chars(m_buffer.data() + n, m_buffer.data() + m_buffer.size(), index);
        m_length = static_cast<std::size_t>(result.ptr - m_buffer.data());
    }
    std::string_view view() const { return {m_buffer.data(), m_length}; }

private:
    std::array<char, 32> m_buffer{};
    std::size_t m_length = 0;
};

// The decimal text of a 64-bit number.
class DecimalText {
public:
    template <class T> explicit DecimalText(T value) {
        auto result = std::to_chars(m_buffer.data(), m_buffer.data() + m_buffer.size(), value);
        m_length = static_cast<std::size_t>(result.ptr - m_buffer.data());
    }
    std::string_view view() const { return {m_buffer.data(), m_length}; }

private:
    std::array<char, 24> m_buffer{};
    std::size_t m_length = 0;
};

enum class ParseStatus { Ok, Saturated, Invalid };

// Digits only; a value beyond 64 bits saturates at the type's limit (the caller's bound
// then cuts it further) instead of being thrown away.
inline ParseStatus parseUnsigned(std::string_view text, std::uint64_t& value) {
    value = 0;
    if (text.empty())
        return ParseStatus::Invalid;
    std::uint64_t parsed = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (result.ec == std::errc::result_out_of_range && text.front() != '-') {
        for (char c : text)
            if (c < '0' || c > '9')
                return ParseStatus::Invalid;
        value = UINT64_MAX;
        return ParseStatus::Saturated;
    }
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return ParseStatus::Invalid;
    value = parsed;
    return ParseStatus::Ok;
}

inline ParseStatus parseSigned(std::string_view text, std::int64_t& value) {
    value = 0;
    if (text.empty())
        return ParseStatus::Invalid;
    std::int64_t parsed = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return ParseStatus::Invalid;
    value = parsed;
    return ParseStatus::Ok;
}

} // namespace hs::store_values
