#pragma once

#include <cstdint>

namespace engine {

// The one pseudo-random algorithm of the engine: Marsaglia's xorshift128 over four 32-bit words,
// seeded from a 32-bit seed by the recurrence s[i] = 1812433253 * s[i-1] + 1. It depends on nothing
// but integer arithmetic, so one seed gives the same draws on every machine. The range mappings are
// our own, below; no standard-library distribution is involved.
class RandomGenerator {
public:
    explicit RandomGenerator(int32_t seed = 0) { Seed(seed); }

    void Seed(int32_t seed);
    uint32_t NextUInt();

    // [0, 1], both ends reachable: 23 random bits over 2^23 - 1.
    float NextFloatInclusive();
    // [0, 1): 53 random bits from two draws.
    double NextDouble();
    // [min, maxExclusive); min when the range is empty. The draw is scaled into the range by a
    // 64-bit multiply (the high word of draw * span), which needs no division.
    int32_t Next(int32_t min, int32_t maxExclusive);
    // [0, int32 max).
    int32_t Next() { return Next(0, INT32_MAX); }
    int32_t Next(int32_t maxExclusive) { return Next(0, maxExclusive); }

private:
    uint32_t _s[4];
};

// The engine's shared generator, one per running engine, seeded from the engine's wall clock when
// the engine starts; InitState makes the draws repeatable.
class Random {
public:
    static void InitState(int32_t seed);
    // [0, 1], both ends included.
    static float value();
    // Floats: [min, max], both ends included. Ints: [min, max); min when max == min, and
    // (max, min] when max < min.
    static float Range(float min, float max);
    static int32_t Range(int32_t min, int32_t max);
    static RandomGenerator& Generator();
};

}  // namespace engine
