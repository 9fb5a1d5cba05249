/*
 * Checks how several tasks are combined into one: waiting for all, failing fast, taking the first,
 * and turning cancellation into a value. The tests complete the inputs by hand through completion
 * sources, often in the reverse of argument order, so that order of completion and order of
 * arguments can be told apart. Combined tasks finish inside the call that completes the deciding
 * input, which is why no frame or drain is needed. The fixture's unobserved list shows whether a
 * failure that lost out was still taken care of.
 */
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "async/testing/failure_of.h"
#include "test_support.h"

using namespace Async;
using Async::Testing::Guard;

namespace {

class CombinatorsTest : public Testing::AsyncTest {};

std::exception_ptr Error(const char* message) {
    return std::make_exception_ptr(std::runtime_error(message));
}

using Async::Testing::FailureOf;

TEST_F(CombinatorsTest, WhenAllWaitsForAllThenFailsWithTheFirstInArgumentOrder) {
    CompletionSource<int> a, b, c;
    auto all = WhenAll(a.Task(), b.Task(), c.Task());
    // The failure of c comes first in time, yet "a" is expected below because the choice goes by
    // argument position. The combined task stays pending until b completes as well.
    c.TrySetException(Error("c"));
    a.TrySetException(Error("a"));
    EXPECT_FALSE(all.IsCompleted());
    b.TrySetResult(2);
    ASSERT_EQ(all.Status(), TaskStatus::Faulted);
    EXPECT_EQ(FailureOf(all), "a");
    EXPECT_TRUE(unobserved.empty()) << "the other failures were observed by WhenAll";
}

TEST_F(CombinatorsTest, WhenAllGivesResultsInArgumentOrder) {
    CompletionSource<int> a, b;
    auto tuple = WhenAll(a.Task(), b.Task());
    // The same two tasks feed both combinations, so one task may be an input of several.
    auto vector = WhenAll(std::vector<Task<int>>{a.Task(), b.Task(), FromResult(3)});
    b.TrySetResult(2);
    a.TrySetResult(1);
    EXPECT_EQ(tuple.GetResult(), std::make_tuple(1, 2));
    EXPECT_EQ(vector.GetResult(), (std::vector<int>{1, 2, 3}));

    CompletionSource<> x;
    auto voids = WhenAll(x.Task(), CompletedTask());
    EXPECT_FALSE(voids.IsCompleted());
    x.TrySetResult();
    EXPECT_EQ(voids.Status(), TaskStatus::Succeeded);
    // With nothing to wait for, the combined task has succeeded on return.
    EXPECT_EQ(WhenAll(std::vector<Task<>>{}).Status(), TaskStatus::Succeeded);
}

TEST_F(CombinatorsTest, WhenAllFailFastFailsAtTheFirstFailure) {
    struct Case {
        const char* name;
        bool cancel;
        std::string expected;
    };
    for (const Case& c : {Case{"fault", false, "b"}, Case{"cancellation", true, "canceled"}}) {
        SCOPED_TRACE(c.name);
        CompletionSource<int> a, b;
        auto all = WhenAllFailFast(a.Task(), b.Task());
        if (c.cancel)
            b.TrySetCanceled();
        else
            b.TrySetException(Error("b"));
        // Here a is still pending, so the failure of b alone ended the combined task.
        ASSERT_TRUE(all.IsCompleted());
        EXPECT_EQ(FailureOf(all), c.expected);
        // Arrives after the outcome is settled. It must neither change the result nor be reported
        // as unobserved.
        a.TrySetException(Error("late"));
    }
    EXPECT_TRUE(unobserved.empty());
}

TEST_F(CombinatorsTest, WhenAllFailFastGivesResultsInArgumentOrder) {
    CompletionSource<int> a, b;
    auto all = WhenAllFailFast(std::vector<Task<int>>{a.Task(), b.Task()});
    b.TrySetResult(2);
    EXPECT_FALSE(all.IsCompleted());
    a.TrySetResult(1);
    EXPECT_EQ(all.GetResult(), (std::vector<int>{1, 2}));
    EXPECT_EQ(WhenAllFailFast(CompletedTask(), CompletedTask()).Status(), TaskStatus::Succeeded);
}

TEST_F(CombinatorsTest, WhenAnyEndsWithTheFirstToComplete) {
    CompletionSource<int> a, b;
    auto any = WhenAny(a.Task(), b.Task());
    EXPECT_FALSE(any.IsCompleted());
    b.TrySetResult(20);
    a.TrySetResult(10);
    // The pair holds the index of the winner and its value: b is at index 1 and gave 20. The later
    // result of a is ignored.
    EXPECT_EQ(any.GetResult(), std::make_pair(1, 20));

    CompletionSource<> pending;
    // Tasks without a value give just the index. Index 0 is pending and 1 and 2 are both complete,
    // so the answer is 1.
    EXPECT_EQ(WhenAny(pending.Task(), CompletedTask(), CompletedTask()).GetResult(), 1)
        << "among completed tasks the first in argument order";
    // An empty list has no task that could finish first, so it is refused with an exception.
    EXPECT_THROW(WhenAny(std::vector<Task<>>{}).ForgetQuietly(), InvalidOperationException);
}

TEST_F(CombinatorsTest, WhenAnyPropagatesTheFailureOfTheFirstToComplete) {
    CompletionSource<> a, b;
    auto any = WhenAny(a.Task(), b.Task());
    a.TrySetException(Error("first"));
    b.TrySetResult();
    EXPECT_EQ(FailureOf(any), "first");
}

TEST_F(CombinatorsTest, SuppressCancellationThrowTurnsCancellationIntoAFlag) {
    EXPECT_TRUE(SuppressCancellationThrow(FromCanceled()).GetResult());
    EXPECT_FALSE(SuppressCancellationThrow(CompletedTask()).GetResult());
    // The pair is the cancelled flag and the value, which is 0 when there was no result to take.
    EXPECT_EQ(SuppressCancellationThrow(FromCanceled<int>()).GetResult(), std::make_pair(true, 0));
    EXPECT_EQ(SuppressCancellationThrow(FromResult(4)).GetResult(), std::make_pair(false, 4));
    // Only cancellation becomes a flag; a fault still comes through as a failure.
    EXPECT_EQ(FailureOf(SuppressCancellationThrow(FromException(Error("fault")))), "fault");

    CancellationTokenSource source;
    auto quiet = SuppressCancellationThrow(
        Delay(std::chrono::seconds(1), false, PlayerLoopTiming::Update, source.Token()));
    // No frame runs, so the one-second delay can end only through this cancel.
    source.Cancel();
    EXPECT_TRUE(quiet.GetResult());
}

template <class T>
Task<> AwaitHolding(Task<T> task, int* destroyed) {
    Guard guard(*destroyed);
    co_await task;
}

TEST_F(CombinatorsTest, CombinedTasksAreAbandonedWithTheirInputs) {
    int destroyed = 0;
    auto a = std::make_unique<CompletionSource<>>();
    auto b = std::make_unique<CompletionSource<>>();
    CompletionSource<> kept;
    auto all = AwaitHolding(WhenAll(a->Task(), kept.Task()), &destroyed);
    auto fast = AwaitHolding(WhenAllFailFast(a->Task(), b->Task()), &destroyed);
    auto any = AwaitHolding(WhenAny(a->Task(), b->Task()), &destroyed);
    a.reset();
    EXPECT_EQ(destroyed, 1) << "WhenAll can no longer complete; b may still end the others";
    b.reset();
    EXPECT_EQ(destroyed, 3);
    // The WhenAll that waited on this input is already abandoned, so its completion arrives with
    // nobody left to resume.
    kept.TrySetResult();
}

}  // namespace
