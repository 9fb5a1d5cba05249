/*
 * Covers the producing side of a task: a completion source settles its task once, from any thread,
 * and resumes whoever awaits it. Completing from a worker thread claims the outcome immediately
 * but leaves the awaiting coroutine alone until the main thread drains. Copies of a source share
 * one task, and when the last copy goes without completing it, the coroutines waiting on it are
 * destroyed. Guards inside those coroutines count the destroyed frames, and the abandoned tasks
 * stay pending.
 */
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "test_support.h"

using namespace Async;
using Async::Testing::Guard;

namespace {

class CompletionSourceTest : public Testing::AsyncTest {};

enum class Op { Result, Exception, Canceled };

// Returns whether this call was the one that completed the source, so a test can loop over the
// kinds of completion.
bool Apply(CompletionSource<int>& source, Op op) {
    switch (op) {
        case Op::Result:
            return source.TrySetResult(1);
        case Op::Exception:
            return source.TrySetException(std::make_exception_ptr(std::runtime_error("x")));
        case Op::Canceled:
            return source.TrySetCanceled();
    }
    // Reached only for a value outside the enumerators.
    return false;
}

TEST_F(CompletionSourceTest, FirstCompletionWins) {
    struct Case {
        Op first;
        TaskStatus status;
    };
    const Case cases[] = {
        {Op::Result, TaskStatus::Succeeded},
        {Op::Exception, TaskStatus::Faulted},
        {Op::Canceled, TaskStatus::Canceled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.first));
        CompletionSource<int> source;
        EXPECT_TRUE(Apply(source, c.first));
        // Tries all three kinds, including the one that already won, so repeating the same
        // completion is refused too.
        for (Op later : {Op::Result, Op::Exception, Op::Canceled}) EXPECT_FALSE(Apply(source, later));
        EXPECT_EQ(source.Task().Status(), c.status);
        // Keeps the faulted case from being reported as an unobserved exception when its last
        // handle goes.
        source.Task().ForgetQuietly();
    }
}

TEST_F(CompletionSourceTest, SettingTwiceThrowsAClearError) {
    CompletionSource<> source;
    source.SetResult();
    try {
        // SetCanceled throws where TrySetCanceled would return false, even though the earlier
        // completion was of another kind.
        source.SetCanceled();
        FAIL() << "no exception";
    } catch (const InvalidOperationException& e) {
        EXPECT_STREQ(
            e.what(),
            "The CompletionSource has already been completed; a result, exception or cancellation can be "
            "set only once.");
    }
    EXPECT_THROW(source.SetException(std::make_exception_ptr(std::runtime_error("x"))),
                 InvalidOperationException);
    EXPECT_EQ(source.Task().Status(), TaskStatus::Succeeded);
}

Task<> RecordThread(Task<int> awaited, std::thread::id* resumedOn, int* value) {
    *value = co_await awaited;
    *resumedOn = std::this_thread::get_id();
}

TEST_F(CompletionSourceTest, CompletionFromAnotherThreadResumesOnlyAtDrainOnTheMainThread) {
    CompletionSource<int> source;
    std::thread::id resumedOn;
    int value = 0;
    auto task = RecordThread(source.Task(), &resumedOn, &value);

    // The true result on the worker shows that the claim succeeds before any drain, while the
    // value reaches the coroutine later.
    std::thread worker([source]() mutable { EXPECT_TRUE(source.TrySetResult(5)); });
    worker.join();
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_FALSE(source.TrySetResult(6));  // claimed by the worker already

    MainThread::Drain();
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(value, 5);
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

TEST_F(CompletionSourceTest, SourceDroppedOnAnotherThreadAbandonsAtDrain) {
    int destroyed = 0;
    auto source = std::make_unique<CompletionSource<int>>();
    // The lambda captures nothing and takes its inputs as parameters. Parameters are copied into
    // the coroutine frame, whereas captures would belong to the temporary lambda and dangle once
    // the coroutine is suspended.
    auto task = [](Task<int> awaited, int* count) -> Task<> {
        Guard guard(*count);
        co_await awaited;
        ADD_FAILURE() << "resumed after abandonment";
    }(source->Task(), &destroyed);
    // The thread takes over the only source and destroys it there, so the last reference goes away
    // off the main thread.
    std::thread worker([moved = std::move(source)]() mutable { moved.reset(); });
    worker.join();
    // The frame must not be torn down on the worker; that waits for the drain.
    EXPECT_EQ(destroyed, 0);
    MainThread::Drain();
    EXPECT_EQ(destroyed, 1);
    // Abandonment is not an outcome: the task neither faults nor becomes cancelled.
    EXPECT_EQ(task.Status(), TaskStatus::Pending);
}

Task<int> Inner(Task<int> awaited, int* destroyed, bool* ranAfter) {
    Guard guard(*destroyed);
    int value = co_await awaited;
    *ranAfter = true;
    co_return value;
}

Task<int> Outer(Task<int> inner, int* destroyed, bool* ranAfter) {
    Guard guard(*destroyed);
    int value = co_await inner;
    *ranAfter = true;
    co_return value;
}

TEST_F(CompletionSourceTest, LastSourceGoingDestroysTheWaitingCoroutinesRecursively) {
    int destroyed = 0;
    bool ranAfter = false;
    auto source = std::make_unique<CompletionSource<int>>();
    auto copy = std::make_unique<CompletionSource<int>>(*source);
    auto inner = Inner(source->Task(), &destroyed, &ranAfter);
    // Builds a chain in which outer waits on inner and inner waits on the source. Only inner is
    // directly affected by losing the source, so a count of 2 shows that abandonment travels up
    // the chain.
    auto outer = Outer(inner, &destroyed, &ranAfter);

    source.reset();
    EXPECT_EQ(destroyed, 0) << "a copy of the source can still complete it";
    copy.reset();
    EXPECT_EQ(destroyed, 2);
    EXPECT_FALSE(ranAfter);
    EXPECT_EQ(inner.Status(), TaskStatus::Pending);
    EXPECT_EQ(outer.Status(), TaskStatus::Pending);

    // Awaiting an abandoned task abandons the newcomer at once.
    auto late = Outer(inner, &destroyed, &ranAfter);
    // The newcomer starts eagerly and creates its guard before it awaits, so its destroyed frame
    // raises the count from 2 to 3.
    EXPECT_EQ(destroyed, 3);
    EXPECT_FALSE(ranAfter);
}

TEST_F(CompletionSourceTest, MovedFromSourceThrows) {
    CompletionSource<> source;
    CompletionSource<> moved(std::move(source));
    // The state went to moved, which can still complete it; the emptied source refuses to give out
    // a task.
    EXPECT_THROW((void)source.Task(), InvalidOperationException);
    EXPECT_TRUE(moved.TrySetResult());
}

}  // namespace
