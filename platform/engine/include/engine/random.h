#pragma once
// The engine's random numbers: one generator for the main thread (xorshift128), seeded from the
// clock at start or by InitState for repeatable runs.
#include <cstdint>

namespace Engine::Random {

void InitState(std::int32_t seed);

// Between 0 and 1, both included.
float Value();
// minInclusive <= result < maxExclusive; equal bounds give minInclusive; with the bounds the
// other way round the result lies in (maxExclusive, minInclusive].
int Range(int minInclusive, int maxExclusive);
// Between the two bounds, both included.
float Range(float minInclusive, float maxInclusive);

}  // namespace Engine::Random
