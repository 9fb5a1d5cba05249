/*
 * Checks that the seeded generator repeats its sequence for equal seeds and that each kind of
 * range keeps to its bounds. The generator's state is global, so each test seeds it before
 * drawing.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/random.h"

namespace Random = Engine::Random;

namespace {

std::vector<float> Draws(int seed, int count) {
    Random::InitState(seed);
    std::vector<float> values;
    for (int i = 0; i < count; ++i) values.push_back(Random::Value());
    return values;
}

TEST(Random, SameSeedSameSequence) {
    EXPECT_EQ(Draws(42, 50), Draws(42, 50));
    EXPECT_NE(Draws(42, 50), Draws(43, 50));
}

TEST(Random, ValuesStayInsideTheirBounds) {
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
        float v = Random::Value();
        ASSERT_TRUE(v >= 0.0f && v <= 1.0f) << v;
        int r = Random::Range(-2, 3);
        ASSERT_TRUE(r >= -2 && r < 3) << r;
        seen.insert(r);
        // With swapped bounds the first argument is still the inclusive one: this gives -1 to 3,
        // without -2.
        int reversed = Random::Range(3, -2);
        ASSERT_TRUE(reversed > -2 && reversed <= 3) << reversed;
        float f = Random::Range(0.1f, 0.3f);
        ASSERT_TRUE(f >= 0.1f && f <= 0.3f) << f;
        // The width of this range, 2^32 - 1, does not fit an int, so subtracting the bounds as
        // ints would overflow.
        int wide = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(wide, INT_MAX);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

}  // namespace
