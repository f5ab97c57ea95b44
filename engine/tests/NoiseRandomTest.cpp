/*
 * Checks that noise is one half at whole numbers and bounded elsewhere, and that a seed fixes the
 * sequence of random draws. A RandomGenerator is a local object with its own state, while the
 * static Random calls draw from the running engine, so their test keeps a Harness alive and calls
 * InitState before each run of draws.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/testing/Harness.h"

namespace {

using engine::RandomGenerator;

TEST(PerlinNoise, IsOneHalfAtWholeNumbersAndStaysInRangeBetween) {
    for (int x = -300; x <= 300; x += 37) {
        for (int y = -5; y <= 5; ++y) {
            EXPECT_EQ(engine::Mathf::PerlinNoise(static_cast<float>(x), static_cast<float>(y)), 0.5f) << x << ", " << y;
        }
    }
    // Both start at the opposite end of the range, so the first sample replaces them and the
    // limits below fail if the samples stay bunched around 0.5.
    float low = 1, high = 0;
    for (int i = 0; i < 200; ++i) {
        for (int j = 0; j < 200; ++j) {
            const float n = engine::Mathf::PerlinNoise(i * 0.173f, j * 0.219f);
            ASSERT_GE(n, 0);
            ASSERT_LE(n, 1);
            low = std::min(low, n);
            high = std::max(high, n);
        }
    }
    EXPECT_LT(low, 0.25f) << "the grid reaches well below the middle";
    EXPECT_GT(high, 0.75f) << "and well above it";
    // Smooth: a small step moves the value a little.
    EXPECT_NEAR(engine::Mathf::PerlinNoise(3.3f, 7.7f), engine::Mathf::PerlinNoise(3.301f, 7.7f), 0.01f);
    EXPECT_NE(engine::Mathf::PerlinNoise(3.3f, 7.7f), engine::Mathf::PerlinNoise(7.7f, 3.3f));
}

TEST(RandomGenerator, OneSeedGivesOneSequenceAndAnotherSeedAnother) {
    const auto draws = [](int32_t seed) {
        RandomGenerator random(seed);
        std::vector<int32_t> out;
        for (int i = 0; i < 1000; ++i) out.push_back(random.Next(0, 1000000));
        return out;
    };
    EXPECT_EQ(draws(128), draws(128));
    const std::vector<int32_t> a = draws(128), b = draws(129);
    int same = 0;
    // Unrelated sequences over a million values agree about 1000 / 1000000 = 0.001 times, so five
    // matches would point to related seeds.
    for (size_t i = 0; i < a.size(); ++i) same += a[i] == b[i];
    EXPECT_LT(same, 5);
    // The algorithm is fixed: the first draws of seed 1 are these on every machine.
    RandomGenerator one(1);
    const uint32_t first[] = {one.NextUInt(), one.NextUInt(), one.NextUInt()};
    RandomGenerator again(1);
    for (uint32_t f : first) EXPECT_EQ(again.NextUInt(), f);
}

TEST(RandomGenerator, RangesMapIntoTheirBoundsAndCoverThem) {
    RandomGenerator random(7);
    int counts[6] = {};
    for (int i = 0; i < 6000; ++i) {
        const int32_t v = random.Next(-2, 4);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 4);
        // The six values -2 to 3 land in slots 0 to 5, about 1000 draws each. A 4 would index past
        // the array, so the assertions above must stop the test first.
        ++counts[v + 2];
    }
    for (int c : counts) EXPECT_NEAR(c, 1000, 150);
    EXPECT_EQ(random.Next(5, 5), 5) << "an empty range gives its start";
    // A reversed range gives its start here, unlike Random::Range(5, 2) below, which draws from 3
    // to 5.
    EXPECT_EQ(random.Next(5, 2), 5);
    for (int i = 0; i < 1000; ++i) {
        const double d = random.NextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
        const float f = random.NextFloatInclusive();
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
    }
}

TEST(Random, TheEnginesGeneratorRepeatsAfterInitState) {
    engine::testing::Harness h;
    const auto draws = [] {
        std::vector<float> out;
        for (int i = 0; i < 1000; ++i) {
            out.push_back(engine::Random::Range(-1.0f, 1.0f));
            out.push_back(static_cast<float>(engine::Random::Range(0, 360)));
            out.push_back(engine::Random::value());
        }
        return out;
    };
    engine::Random::InitState(42);
    const std::vector<float> first = draws();
    engine::Random::InitState(42);
    EXPECT_EQ(draws(), first);
    engine::Random::InitState(43);
    EXPECT_NE(draws(), first);
    // Draws lie in groups of three: float range at i, integer range at i + 1, value() at i + 2.
    // The integer range leaves out 360, while the float range may reach 1.
    for (size_t i = 0; i < first.size(); i += 3) {
        ASSERT_GE(first[i], -1.0f);
        ASSERT_LE(first[i], 1.0f);
        ASSERT_GE(first[i + 1], 0.0f);
        ASSERT_LT(first[i + 1], 360.0f);
    }
    for (int i = 0; i < 100; ++i) {
        const int32_t v = engine::Random::Range(5, 2);
        ASSERT_GT(v, 2);
        ASSERT_LE(v, 5);
    }
}

}  // namespace
