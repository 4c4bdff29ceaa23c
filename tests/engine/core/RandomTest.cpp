/*
 * Checks the random generator's bounds, odd ranges and repeatability. Fixed seeds give the same
 * draws on each run, so a failure can be reproduced.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "engine/core/Random.h"

using engine::Random;

TEST(Random, IntegerRangesExcludeTheUpperBound) {
    struct Case {
        int min, maxExclusive;
    };
    const Case cases[] = {{0, 3}, {-2, 2}, {7, 8}, {0, 2}};
    Random random(42);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.maxExclusive << ")");
        std::set<int> seen;
        // The widest range has four values, so 2000 draws leave practically no chance of missing
        // one. The count with the lowest and highest value then proves the range exact.
        for (int i = 0; i < 2000; ++i) seen.insert(random.Range(c.min, c.maxExclusive));
        EXPECT_EQ(static_cast<int>(seen.size()), c.maxExclusive - c.min);
        EXPECT_EQ(*seen.begin(), c.min);
        EXPECT_EQ(*seen.rbegin(), c.maxExclusive - 1);
    }
}

TEST(Random, EmptyAndExtremeIntegerRanges) {
    Random random(7);
    EXPECT_EQ(random.Range(5, 5), 5);
    // Empty and reversed ranges both yield the lower bound.
    EXPECT_EQ(random.Range(5, 4), 5);
    // This range is 2^32 - 1 wide, more than a signed 32-bit int can hold.
    for (int i = 0; i < 1000; ++i) EXPECT_LT(random.Range(INT_MIN, INT_MAX), INT_MAX);
}

// Catches a generator that divides by 2^n instead of 2^n - 1 and so never reaches the top end.
TEST(Random, FloatRangesReachBothEnds) {
    Random random(1);
    bool sawZero = false, sawOne = false;
    // Stops as soon as both ends were seen; 2^27 draws is only the limit.
    for (int i = 0; i < (1 << 27) && !(sawZero && sawOne); ++i) {
        const float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sawZero = sawZero || v == 0.0f;
        sawOne = sawOne || v == 1.0f;
    }
    EXPECT_TRUE(sawZero);
    EXPECT_TRUE(sawOne);
    EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
    for (int i = 0; i < 1000; ++i) {
        const float v = random.Range(-1.0f, 3.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 3.0f);
    }
}

TEST(Random, ASeedRepeatsItsDraws) {
    Random a(123), b(456);
    // Reseeding must discard the state left by 456.
    b.Seed(123);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.NextBits(), b.NextBits());
}
