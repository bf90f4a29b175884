/*
 * Checks the seeded random generator: that a seed fixes its sequence, and that draws respect the
 * ends of their range. Each test uses fixed seeds, so a failure repeats on every run.
 */
#include "platform/random.hpp"

#include <climits>
#include <gtest/gtest.h>
#include <set>

namespace hs::platform {
namespace {

TEST(Random, SameSeedSameSequenceOnEveryPlatform) {
    Random a(42), b(42), c(43);
    // Pinned values: saved replays depend on the generator never changing.
    Random pinned(1);
    EXPECT_EQ(pinned.nextU64(), 0xB3F2AF6D0FC710C5ull);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const auto x = a.nextU64();
        EXPECT_EQ(x, b.nextU64());
        differs |= x != c.nextU64();
    }
    EXPECT_TRUE(differs);
    // Reseeding has to discard all earlier state: a has already drawn 100 values, yet must now
    // match a fresh generator.
    a.seed(7);
    Random d(7);
    EXPECT_EQ(a.Range(0, 1000), d.Range(0, 1000));
}

TEST(Random, IntegerRangeExcludesTheUpperEnd) {
    Random r(5);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.Range(-1, 3);
        ASSERT_GE(v, -1);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-1, 0, 1, 2}));
    EXPECT_EQ(r.Range(4, 5), 4);
    EXPECT_EQ(r.Range(5, 5), 5); // empty range
    // With the upper end at or below the lower one there is nothing to draw, and the lower end
    // comes back.
    EXPECT_EQ(r.Range(5, 2), 5);
    for (int i = 0; i < 100; ++i) {
        // The width of this range is 2^32 - 1, which overflows if it is computed as int.
        const int v = r.Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

TEST(Random, FloatDrawsStayInsideBothEnds) {
    Random r(9);
    // Starting at the opposite ends lets the draws themselves set both extremes.
    float lo = 1, hi = 0;
    for (int i = 0; i < 5000; ++i) {
        const float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        const float f = r.Range(0.8f, 1.2f);
        ASSERT_GE(f, 0.8f);
        ASSERT_LE(f, 1.2f);
    }
    EXPECT_LT(lo, 0.01f);
    EXPECT_GT(hi, 0.99f);
    EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
}

} // namespace
} // namespace hs::platform
