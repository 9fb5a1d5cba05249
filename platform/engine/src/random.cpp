/*
 * Produces random floats and integers from a xorshift generator with four words of state. All
 * draws advance one shared state, seeded from the clock on first use or by InitState, so a
 * repeatable sequence needs the same seed and the same order of calls.
 */
#include "engine/random.h"

#include <algorithm>
#include <chrono>

namespace Engine::Random {

namespace {
struct State {
    std::uint32_t x, y, z, w;
};

State Seeded(std::uint32_t seed) {
    // The usual Mersenne-Twister initialisation spreads a small seed over the four words.
    State s{};
    s.x = seed;
    s.y = s.x * 1812433253u + 1u;
    s.z = s.y * 1812433253u + 1u;
    s.w = s.z * 1812433253u + 1u;
    return s;
}

State& Current() {
    static State state =
        Seeded(static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return state;
}

std::uint32_t Next() {
    State& s = Current();
    std::uint32_t t = s.x ^ (s.x << 11);
    s.x = s.y;
    s.y = s.z;
    s.z = s.w;
    s.w = s.w ^ (s.w >> 19) ^ t ^ (t >> 8);
    return s.w;
}

// Uniform in [0, bound) without modulo bias.
std::uint32_t Below(std::uint32_t bound) {
    // Values from the largest usable multiple of bound upwards are redrawn: for bound 10 the limit
    // is 4294967290. The bound must not be 0.
    std::uint32_t limit = UINT32_MAX - UINT32_MAX % bound;
    std::uint32_t r;
    do r = Next();
    while (r >= limit);
    return r % bound;
}
}  // namespace

void InitState(std::int32_t seed) {
    Current() = Seeded(static_cast<std::uint32_t>(seed));
}

float Value() {
    constexpr std::uint32_t kMask = 0x7FFFFF;
    // Both 0 and 1 can occur, and 23 bits fit a float exactly.
    return static_cast<float>(Next() & kMask) / static_cast<float>(kMask);
}

int Range(int minInclusive, int maxExclusive) {
    if (minInclusive == maxExclusive) return minInclusive;
    auto span = [](int low, int high) {
        // Widened to 64 bits because the distance between two ints can exceed the int range.
        return static_cast<std::uint32_t>(static_cast<std::int64_t>(high) - low);
    };
    if (minInclusive < maxExclusive)
        return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                                Below(span(minInclusive, maxExclusive)));
    // Reversed limits count downwards: Range(5, 2) yields 5, 4 or 3.
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) -
                            Below(span(maxExclusive, minInclusive)));
}

float Range(float minInclusive, float maxInclusive) {
    float result = minInclusive + (maxInclusive - minInclusive) * Value();
    // Rounding must not carry the result past the upper bound.
    float low = std::min(minInclusive, maxInclusive), high = std::max(minInclusive, maxInclusive);
    return std::clamp(result, low, high);
}

}  // namespace Engine::Random
