/*
 * Takes one coroutine, one combinator and one timed delay through the fake loop as a quick check
 * that the library works as a whole.
 */
#include <gtest/gtest.h>

#include "async/async.h"
#include "fake_loop.h"

using namespace Async;

namespace {
Task<int> Twice(Task<int> t) { co_return 2 * co_await t; }
}

TEST(Smoke, Builds) {
    Testing::FakeLoop loop;
    CompletionSource<int> src;
    auto t = Twice(src.Task());
    EXPECT_FALSE(t.IsCompleted());
    src.TrySetResult(21);
    EXPECT_EQ(t.GetResult(), 42);
    auto all = WhenAll(FromResult(1), FromResult(2));
    EXPECT_EQ(std::get<1>(all.GetResult()), 2);
    auto d = Delay(std::chrono::milliseconds(10));
    // The default frame lasts 1/60 s, about 16.7 ms, which covers the 10 ms delay.
    loop.Frame();
    EXPECT_TRUE(d.IsCompleted());
}
