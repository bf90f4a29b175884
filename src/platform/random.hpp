#pragma once
// The one seedable random source of the game.

#include <cstdint>

namespace hs::platform {

class Random {
public:
    explicit Random(std::uint64_t seed = 1);

    void seed(std::uint64_t seed);

    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive], both ends possible.
    float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1], both ends possible.
    float value();

    std::uint64_t nextU64();

private:
    std::uint64_t m_state[4];
};

} // namespace hs::platform
