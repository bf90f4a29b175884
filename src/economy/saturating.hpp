#pragma once
// Integer steps that hold at the limits of their type instead of wrapping. Every rule that
// takes a stored or console-set number goes through these, so no value in a record, however
// odd, can make a step undefined.

#include <algorithm>
#include <cstdint>
#include <limits>

namespace hs {

// value + amount, held inside the 32-bit range.
constexpr std::int32_t addClamped(std::int32_t value, std::int64_t amount) {
    const std::int64_t sum = static_cast<std::int64_t>(value) + amount;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// a + b, held inside the signed 64-bit range.
constexpr std::int64_t addClamped64(std::int64_t a, std::int64_t b) {
    if (b > 0 && a > std::numeric_limits<std::int64_t>::max() - b)
        return std::numeric_limits<std::int64_t>::max();
    if (b < 0 && a < std::numeric_limits<std::int64_t>::min() - b)
        return std::numeric_limits<std::int64_t>::min();
    return a + b;
}

// a * b, held at the largest unsigned 64-bit value.
constexpr std::uint64_t mulClamped(std::uint64_t a, std::uint64_t b) {
    if (a != 0 && b > std::numeric_limits<std::uint64_t>::max() / a)
        return std::numeric_limits<std::uint64_t>::max();
    return a * b;
}

// a * b, held inside the signed 64-bit range.
constexpr std::int64_t mulClamped64(std::int64_t a, std::int64_t b) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    if (a == 0 || b == 0)
        return 0;
    const bool negative = (a < 0) != (b < 0);
    // Magnitudes as unsigned, so that the smallest value has one too.
    const std::uint64_t ua = a < 0 ? 0 - static_cast<std::uint64_t>(a) : static_cast<std::uint64_t>(a);
    const std::uint64_t ub = b < 0 ? 0 - static_cast<std::uint64_t>(b) : static_cast<std::uint64_t>(b);
    const std::uint64_t limit =
        negative ? static_cast<std::uint64_t>(kMax) + 1 : static_cast<std::uint64_t>(kMax);
    if (ub > limit / ua)
        return negative ? kMin : kMax;
    const std::uint64_t product = ua * ub;
    if (!negative)
        return static_cast<std::int64_t>(product);
    return product == limit ? kMin : -static_cast<std::int64_t>(product);
}

} // namespace hs
