/*
 * Checks that a random pick reaches every element, both with a known size and when the sequence
 * must be walked, and that an empty vector throws.
 */
#include <gtest/gtest.h>

#include <forward_list>
#include <set>
#include <vector>

#include "engine/exceptions.h"
#include "engine/random.h"
#include "foundation/utils/collection_extensions.h"

using Utils::CollectionExtensions::GetRandom;

TEST(GetRandom, EveryElementComesUpAndNoneBeyondTheCount) {
    // The fixed seed makes the draws repeatable; with 300 draws from three values, missing one is
    // practically impossible.
    Engine::Random::InitState(7);
    std::vector<int> values{10, 20, 30};
    std::forward_list<int> sequence{10, 20, 30};  // no known count: walked
    std::set<int> fromCollection, fromSequence;
    for (int i = 0; i < 300; ++i) {
        fromCollection.insert(GetRandom(values));
        fromSequence.insert(GetRandom(sequence));
    }
    EXPECT_EQ(fromCollection, (std::set<int>{10, 20, 30}));
    EXPECT_EQ(fromSequence, (std::set<int>{10, 20, 30}));
    std::vector<int> one{5};
    EXPECT_EQ(GetRandom(one), 5);
    std::vector<int> none;
    EXPECT_THROW(GetRandom(none), System::IndexOutOfRangeException);
}
