/*
 * Turns a four-word xorshift state into integers and floats. Each number starts from NextUInt, and
 * the static Random functions share the one generator the engine holds, so the order of calls
 * decides what each caller gets.
 */
#include "engine/core/Random.h"

#include "engine/core/Engine.h"

namespace engine {

void RandomGenerator::Seed(int32_t seed) {
    _s[0] = static_cast<uint32_t>(seed);
    // The + 1 keeps the state from being all zero, which xorshift could never leave: seed 0 gives
    // 0, then 1.
    for (int i = 1; i < 4; ++i) _s[i] = 1812433253u * _s[i - 1] + 1u;
}

uint32_t RandomGenerator::NextUInt() {
    uint32_t t = _s[0];
    t ^= t << 11;
    t ^= t >> 8;
    _s[0] = _s[1];
    _s[1] = _s[2];
    _s[2] = _s[3];
    _s[3] ^= (_s[3] >> 19) ^ t;
    return _s[3];
}

float RandomGenerator::NextFloatInclusive() {
    constexpr uint32_t kMask = (1u << 23) - 1;
    return static_cast<float>(NextUInt() & kMask) / static_cast<float>(kMask);
}

double RandomGenerator::NextDouble() {
    const uint64_t high = NextUInt() >> 5;  // 27 bits
    const uint64_t low = NextUInt() >> 6;   // 26 bits
    return static_cast<double>((high << 26) | low) * (1.0 / 9007199254740992.0);
}

int32_t RandomGenerator::Next(int32_t min, int32_t maxExclusive) {
    // An empty range takes no draw, so the sequence stays where it was.
    if (maxExclusive <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    // For min 10, maxExclusive 16 and a draw of 2^31, (2^31 * 6) >> 32 is 3, so the result is 13.
    const uint64_t scaled = (static_cast<uint64_t>(NextUInt()) * span) >> 32;
    return static_cast<int32_t>(static_cast<int64_t>(min) + static_cast<int64_t>(scaled));
}

RandomGenerator& Random::Generator() { return Engine::Instance().RandomState(); }

void Random::InitState(int32_t seed) { Generator().Seed(seed); }

float Random::value() { return Generator().NextFloatInclusive(); }

float Random::Range(float min, float max) { return min + (max - min) * Generator().NextFloatInclusive(); }

int32_t Random::Range(int32_t min, int32_t max) {
    if (max >= min) return Generator().Next(min, max);
    // Mirrored: min, min - 1, ..., max + 1.
    return min - Generator().Next(0, min - max);
}

}  // namespace engine
