/*
 * Checks NativeArray as a handle onto a shared buffer: copying a handle aliases the storage, swap
 * exchanges which storage two handles name, and Dispose ends the buffer for its aliases too.
 * Contents are compared through ToArray, so a test sees the whole buffer and its length at once.
 */
#include <gmock/gmock.h>

#include <functional>
#include <vector>

#include "engine/jobs/native_array.h"

using namespace Engine::Jobs;
using ::testing::ElementsAre;

TEST(NativeArrayTest, StartsFromAnArrayOrZeroFilled) {
    NativeArray<int> copied(std::vector<int>{4, 5, 6}, Allocator::Persistent);
    EXPECT_THAT(copied.ToArray(), ElementsAre(4, 5, 6));

    NativeArray<float> zeroed(3, Allocator::Persistent);
    EXPECT_THAT(zeroed.ToArray(), ElementsAre(0.f, 0.f, 0.f));

    // Zero length is a real, created array, unlike a default-constructed one, whose use throws as
    // if disposed.
    NativeArray<int> empty(0, Allocator::Persistent);
    EXPECT_TRUE(empty.IsCreated());
    EXPECT_EQ(empty.Length(), 0);
}

TEST(NativeArrayTest, CopiesAliasAndSwapExchangesIdentities) {
    NativeArray<int> a(std::vector<int>{1, 2}, Allocator::Persistent);
    NativeArray<int> b(std::vector<int>{7, 8, 9}, Allocator::Persistent);
    NativeArray<int> aliasOfA = a;
    aliasOfA[0] = 10;
    EXPECT_EQ(a[0], 10);

    // The lengths differ, 2 against 3, so a swap that exchanged elements in place could not pass.
    swap(a, b);
    EXPECT_THAT(a.ToArray(), ElementsAre(7, 8, 9));
    EXPECT_THAT(b.ToArray(), ElementsAre(10, 2));
    EXPECT_THAT(aliasOfA.ToArray(), ElementsAre(10, 2));  // the alias still names the first buffer
}

TEST(NativeArrayTest, EveryUseAfterDisposeThrowsForEveryAlias) {
    NativeArray<int> array(std::vector<int>{1, 2, 3}, Allocator::Persistent);
    NativeArray<int> alias = array;
    array.Dispose();
    EXPECT_FALSE(alias.IsCreated());
    // Each use is wrapped in a lambda so that it runs inside EXPECT_THROW. CopyFrom gets the
    // matching length 3, which leaves disposal as the only reason to throw.
    const std::vector<std::function<void()>> uses = {
        [&] { (void)alias[0]; },
        [&] { (void)alias.Length(); },
        [&] { (void)alias.AsSpan(); },
        [&] { (void)alias.ToArray(); },
        [&] {
            alias.CopyFrom(std::vector<int>{1, 2, 3});
        },
        [&] { alias.Dispose(); },
        [&] { (void)NativeArray<int>()[0]; },
    };
    for (std::size_t i = 0; i < uses.size(); ++i)
        EXPECT_THROW(uses[i](), System::ObjectDisposedException) << "use " << i;
}

TEST(NativeArrayTest, RefusesIndicesAndSizesOutsideTheBuffer) {
    NativeArray<int> array(2, Allocator::Persistent);
    EXPECT_THROW((void)array[2], System::IndexOutOfRangeException);
    EXPECT_THROW((void)array[-1], System::IndexOutOfRangeException);
    EXPECT_THROW(array.CopyFrom(std::vector<int>{1, 2, 3}), System::ArgumentException);
    EXPECT_THROW(NativeArray<int>(-1, Allocator::Persistent), System::ArgumentOutOfRangeException);
}
