/*
 * Checks the task type and the coroutines that return it: when they run, what state they end in,
 * and what they keep alive. A coroutine runs at once up to its first incomplete await, then
 * continues inside the call that completes the awaited task, so most tests need just a completion
 * source and no frame. Small helper coroutines record steps, values or reference counts at the
 * moment they resume, and the tests compare those records. The outcome is read through Status and
 * GetResult, which also marks a failure as observed.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "test_support.h"

using namespace Async;
using Async::Testing::Guard;

namespace {

class TaskTest : public Testing::AsyncTest {};

Task<int> RecordAround(Task<int> awaited, std::vector<std::string>* steps) {
    steps->push_back("before");
    int value = co_await awaited;
    steps->push_back("after " + std::to_string(value));
    co_return value + 1;
}

TEST_F(TaskTest, RunsEagerlyAndResumesInsideTheCompletingCall) {
    CompletionSource<int> source;
    std::vector<std::string> steps;
    auto task = RecordAround(source.Task(), &steps);
    // The first step is there as soon as the call returns, without anyone awaiting the task.
    EXPECT_EQ(steps, std::vector<std::string>{"before"});
    EXPECT_EQ(task.Status(), TaskStatus::Pending);

    source.TrySetResult(41);
    // The second step is there right after TrySetResult, with no drain or frame in between. The
    // coroutine then returns 41 + 1.
    EXPECT_EQ(steps, (std::vector<std::string>{"before", "after 41"}));
    EXPECT_EQ(task.GetResult(), 42);
}

TEST_F(TaskTest, AwaitingACompletedTaskContinuesWithoutSuspending) {
    std::vector<std::string> steps;
    auto task = RecordAround(FromResult(1), &steps);
    // Nothing completes or drains anything here, so success right after the call means the
    // coroutine ran straight through.
    EXPECT_EQ(task.Status(), TaskStatus::Succeeded);
    EXPECT_EQ(task.GetResult(), 2);
}

Task<> AwaitInto(Task<int> awaited, std::vector<int>* seen, int tag) {
    // The tag makes the entries tell who resumed: tag 2 with the value 7 gives 207.
    seen->push_back(tag * 100 + co_await awaited);
}

TEST_F(TaskTest, CanBeAwaitedManyTimesBeforeAndAfterCompletionInArrivalOrder) {
    CompletionSource<int> source;
    auto task = source.Task();
    std::vector<int> seen;
    AwaitInto(task, &seen, 1).Forget();
    AwaitInto(task, &seen, 2).Forget();
    AwaitInto(task, &seen, 3).Forget();
    source.TrySetResult(7);
    // This one arrives after completion and runs on at once, so 407 follows the three entries made
    // while TrySetResult resumed the earlier awaiters in order.
    AwaitInto(task, &seen, 4).Forget();
    EXPECT_EQ(seen, (std::vector<int>{107, 207, 307, 407}));
    EXPECT_EQ(task.GetResult(), 7);
    EXPECT_EQ(task.GetResult(), 7);
}

Task<int> Throwing(Task<> first, bool cancel) {
    co_await first;
    // The type of the exception decides the state: OperationCanceledException ends the task as
    // Canceled, while the runtime_error below makes it Faulted.
    if (cancel) throw OperationCanceledException();
    throw std::runtime_error("boom");
}

Task<int> ThrowsBeforeSuspending() {
    throw std::runtime_error("early");
    // Never reached, but without a co_return this would be an ordinary function and the exception
    // would escape to the caller instead of being stored in the task.
    co_return 0;
}

TEST_F(TaskTest, StatusAndResultFollowTheOutcome) {
    struct Case {
        const char* name;
        std::function<Task<int>()> make;
        TaskStatus status;
        std::string thrown;  // empty: GetResult gives 5
    };
    // Left incomplete on purpose, so that the last case stays pending while it is checked.
    CompletionSource<> never;
    const Case cases[] = {
        {"from result", [] { return FromResult(5); }, TaskStatus::Succeeded, ""},
        {"from exception",
         [] { return FromException<int>(std::make_exception_ptr(std::runtime_error("bad"))); },
         TaskStatus::Faulted, "bad"},
        {"from canceled", [] { return FromCanceled<int>(); }, TaskStatus::Canceled,
         "The operation was canceled."},
        {"coroutine throwing", [] { return Throwing(CompletedTask(), false); }, TaskStatus::Faulted, "boom"},
        {"coroutine throwing before suspending", [] { return ThrowsBeforeSuspending(); }, TaskStatus::Faulted,
         "early"},
        {"coroutine cancelled", [] { return Throwing(CompletedTask(), true); }, TaskStatus::Canceled,
         "The operation was canceled."},
        {"pending", [&] { return Throwing(never.Task(), false); }, TaskStatus::Pending,
         "The task has not completed yet; await it instead of reading its result."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Task<int> task = c.make();
        EXPECT_EQ(task.Status(), c.status);
        EXPECT_EQ(task.IsCompleted(), c.status != TaskStatus::Pending);
        if (c.thrown.empty()) {
            EXPECT_EQ(task.GetResult(), 5);
            continue;
        }
        // The two library exceptions are caught before std::runtime_error, so neither can end up
        // in its branch. Every branch checks the status as well, which makes the right message
        // with the wrong type fail.
        try {
            (void)task.GetResult();
            ADD_FAILURE() << "no exception";
        } catch (const OperationCanceledException& e) {
            EXPECT_EQ(c.status, TaskStatus::Canceled);
            EXPECT_EQ(e.what(), c.thrown);
        } catch (const InvalidOperationException& e) {
            EXPECT_EQ(c.status, TaskStatus::Pending);
            EXPECT_EQ(e.what(), c.thrown);
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(c.status, TaskStatus::Faulted);
            EXPECT_EQ(e.what(), c.thrown);
        }
    }
    // Reading each failure through GetResult counted as observing it, so nothing is reported when
    // the tasks go.
    EXPECT_TRUE(unobserved.empty());
}

TEST_F(TaskTest, DefaultTaskHasSucceeded) {
    Task<> none;
    Task<int> zero;
    EXPECT_EQ(none.Status(), TaskStatus::Succeeded);
    // A default task acts as a completed one holding a default value.
    EXPECT_EQ(zero.GetResult(), 0);
    EXPECT_EQ(CompletedTask().Status(), TaskStatus::Succeeded);
}

Task<> HoldGuardThenFinish(Task<> awaited, int* destroyed) {
    Guard guard(*destroyed);
    co_await awaited;
}

Task<int> CountDestroyedAfter(Task<> inner, int* destroyed) {
    co_await inner;
    // Reads the counter at the moment of resumption, which fixes whether the guard in the inner
    // coroutine was already gone.
    co_return *destroyed;
}

// The parameter is otherwise unused; it sits in the coroutine frame so that its lifetime can be
// watched from outside.
Task<> HoldParameterThenFinish(Task<> awaited, [[maybe_unused]] std::shared_ptr<int> held) {
    co_await awaited;
}

Task<long> CountHoldersAfter(Task<> inner, std::weak_ptr<int> held) {
    co_await inner;
    co_return held.use_count();
}

TEST_F(TaskTest, LocalsAndParametersAreGoneBeforeAwaitersResume) {
    CompletionSource<> source;
    int destroyed = 0;
    auto inner = HoldGuardThenFinish(source.Task(), &destroyed);
    auto outer = CountDestroyedAfter(inner, &destroyed);
    source.TrySetResult();
    // A value of 1 means the inner guard was destroyed before outer resumed. A 0 would mean that
    // awaiters run while the locals of the finished coroutine still exist.
    EXPECT_EQ(outer.GetResult(), 1);

    // A handle kept to a finished coroutine keeps its outcome, not what its frame held.
    CompletionSource<> gate;
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> watched = held;
    // Moves the sole strong reference into the coroutine, so the weak pointer sees a count of 0
    // once the parameter is destroyed, even though holder still exists.
    auto holder = HoldParameterThenFinish(gate.Task(), std::move(held));
    auto counted = CountHoldersAfter(holder, watched);
    gate.TrySetResult();
    EXPECT_EQ(counted.GetResult(), 0);
    EXPECT_EQ(holder.Status(), TaskStatus::Succeeded);
}

// Takes a pointer so that the coroutine has no task handle of its own. The pointer is used once,
// before suspension, and may dangle afterwards.
Task<int> AwaitMember(const Task<int>* held) {
    co_return co_await *held;
}

TEST_F(TaskTest, AwaitKeepsTheAwaitedStateAliveWhenTheHandleGoes) {
    CompletionSource<int> source;
    auto holder = std::make_unique<Task<int>>(source.Task());
    auto task = AwaitMember(holder.get());
    // Destroys the handle while the coroutine is suspended on it. The pending await must hold the
    // shared state by itself for the value 3 to arrive.
    holder.reset();
    source.TrySetResult(3);
    EXPECT_EQ(task.GetResult(), 3);
}

Task<std::unique_ptr<int>> MakeUnique(Task<> gate) {
    co_await gate;
    co_return std::make_unique<int>(9);
}

Task<int> ReadUnique(Task<std::unique_ptr<int>> task) {
    // A unique_ptr cannot be copied, so this await moves the value out of the task, and a second
    // reader would not find it there.
    auto value = co_await task;
    co_return *value;
}

TEST_F(TaskTest, MoveOnlyResultCanBeReadOnce) {
    CompletionSource<> gate;
    auto reader = ReadUnique(MakeUnique(gate.Task()));
    gate.TrySetResult();
    EXPECT_EQ(reader.GetResult(), 9);
}

}  // namespace
