/*
 * Exercises cancellation end to end: a source hands out tokens, callbacks register on a token, and
 * cancelling the source runs them. Copies of a source or token refer to one shared state, so a
 * cancel made through a copy shows on the original. The fixture's fake loop supplies the clock and
 * the main thread, so CancelAfter moves forward when a test runs a frame, and callbacks for a
 * cancel made on another thread wait for a drain. The tests hold registrations in locals because
 * destroying one unregisters its callback.
 */
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "test_support.h"

using namespace Async;

namespace {

class CancellationTest : public Testing::AsyncTest {};

TEST_F(CancellationTest, NoneIsDistinguishableFromARealToken) {
    CancellationToken none;
    CancellationTokenSource source;
    EXPECT_FALSE(none.CanBeCanceled());
    EXPECT_TRUE(none == CancellationToken::None());
    EXPECT_TRUE(source.Token().CanBeCanceled());
    EXPECT_FALSE(source.Token() == none);
    EXPECT_TRUE(source.Token() == source.Token());

    bool ran = false;
    // A token that cannot be cancelled still accepts a callback and returns a registration, so
    // callers need no special case for it.
    auto registration = none.Register([&] { ran = true; });
    EXPECT_FALSE(none.IsCancellationRequested());
    EXPECT_NO_THROW(none.ThrowIfCancellationRequested());
    EXPECT_FALSE(ran);
}

TEST_F(CancellationTest, CancelRunsCallbacksOnceInRegistrationOrder) {
    CancellationTokenSource source;
    auto token = source.Token();
    std::vector<int> calls;
    auto first = token.Register([&] { calls.push_back(1); });
    auto second = token.Register([&] { calls.push_back(2); });
    auto third = token.Register([&] { calls.push_back(3); });
    // Removing the middle of three callbacks must not disturb its neighbours, hence 1 and 3 still
    // run in that order.
    second.Dispose();

    source.Cancel();
    // A repeated cancel neither throws nor runs the callbacks again, otherwise calls would hold 1,
    // 3, 1, 3.
    source.Cancel();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_THROW(token.ThrowIfCancellationRequested(), OperationCanceledException);

    auto late = token.Register([&] { calls.push_back(4); });
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 4})) << "registering on a cancelled token runs at once";
}

TEST_F(CancellationTest, RegistrationUnregistersWhenDestroyedButNotWhenMoved) {
    CancellationTokenSource source;
    std::vector<int> calls;
    // Declared outside the block so that callback 2 survives it. The closing brace destroys both
    // locals, but moved no longer owns a registration by then, so only callback 1 is unregistered.
    CancellationTokenRegistration kept;
    {
        auto dropped = source.Token().Register([&] { calls.push_back(1); });
        auto moved = source.Token().Register([&] { calls.push_back(2); });
        kept = std::move(moved);
    }
    source.Cancel();
    EXPECT_EQ(calls, std::vector<int>{2});
}

TEST_F(CancellationTest, ACallbackMayUnregisterALaterOne) {
    CancellationTokenSource source;
    std::vector<int> calls;
    // Declared before the first callback, which captures it by reference, and filled in
    // afterwards. By the time Cancel runs that callback, second holds the live registration, so
    // the list of callbacks shrinks while it is being worked through.
    CancellationTokenRegistration second;
    auto first = source.Token().Register([&] {
        calls.push_back(1);
        second.Dispose();
    });
    second = source.Token().Register([&] { calls.push_back(2); });
    source.Cancel();
    EXPECT_EQ(calls, std::vector<int>{1});
}

TEST_F(CancellationTest, AllCallbacksRunAndTheFirstFailureIsRethrown) {
    CancellationTokenSource source;
    int ran = 0;
    auto a = source.Token().Register([&] {
        ++ran;
        throw std::runtime_error("first");
    });
    // Runs although the callback before it threw. Its own exception does not reach the caller of
    // Cancel, which receives just the first.
    auto b = source.Token().Register([&] {
        ++ran;
        throw std::runtime_error("second");
    });
    try {
        source.Cancel();
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "first");
    }
    EXPECT_EQ(ran, 2);
}

TEST_F(CancellationTest, LinkedSourceFollowsAnyParent) {
    struct Case {
        const char* name;
        // Index into parents of the source to cancel before the linked source is created.
        int cancelParentBefore;  // -1: none
        // Index of the parent to cancel once the callback is registered, with -1 again meaning
        // none.
        int cancelParentAfter;
        bool disposeLinkedFirst;
        bool cancelled;
    };
    const Case cases[] = {
        {"first parent", -1, 0, false, true},
        {"second parent", -1, 1, false, true},
        {"parent already cancelled", 1, -1, false, true},
        {"no parent", -1, -1, false, false},
        {"disposed linked source", -1, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CancellationTokenSource parents[2];
        if (c.cancelParentBefore >= 0) parents[c.cancelParentBefore].Cancel();
        // The third token can never be cancelled, which shows that linking tolerates such a
        // parent.
        auto linked = CancellationTokenSource::CreateLinkedTokenSource(parents[0].Token(), parents[1].Token(),
                                                                       CancellationToken::None());
        bool callback = false;
        // When a parent was cancelled beforehand, the linked source starts out cancelled and
        // Register runs the callback at once, so callback is expected to be true in that case too.
        auto registration = linked.IsDisposed() ? CancellationTokenRegistration()
                                                : linked.Token().Register([&] { callback = true; });
        // Disposing cuts the link: cancelling parent 0 afterwards neither marks the linked source
        // nor runs its callback. The cancelled state can still be read after disposal.
        if (c.disposeLinkedFirst) linked.Dispose();
        if (c.cancelParentAfter >= 0) parents[c.cancelParentAfter].Cancel();
        EXPECT_EQ(linked.IsCancellationRequested(), c.cancelled);
        EXPECT_EQ(callback, c.cancelled);
    }
}

TEST_F(CancellationTest, CancellingALinkedSourceLeavesItsParents) {
    CancellationTokenSource parent;
    auto linked = CancellationTokenSource::CreateLinkedTokenSource({parent.Token()});
    linked.Cancel();
    EXPECT_FALSE(parent.IsCancellationRequested());
}

TEST_F(CancellationTest, DisposedSourceRefusesToCancel) {
    CancellationTokenSource source;
    auto token = source.Token();
    bool ran = false;
    auto registration = token.Register([&] { ran = true; });
    source.Dispose();
    // Disposing twice is allowed, unlike the other calls on a disposed source below.
    source.Dispose();
    try {
        source.Cancel();
        FAIL() << "no exception";
    } catch (const InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "The CancellationTokenSource has been disposed.");
    }
    EXPECT_THROW((void)source.Token(), InvalidOperationException);
    EXPECT_THROW(source.CancelAfter(std::chrono::seconds(1)), InvalidOperationException);
    EXPECT_FALSE(ran);
    // The token taken before disposal stays readable and reports that no cancel happened.
    EXPECT_FALSE(token.IsCancellationRequested());
}

TEST_F(CancellationTest, CancelFromAnotherThreadMarksAtOnceAndCallsBackAtDrain) {
    CancellationTokenSource source;
    std::thread::id calledOn;
    auto registration = source.Token().Register([&] { calledOn = std::this_thread::get_id(); });
    // The thread works on its own copy of the source, and join makes sure the cancel is finished
    // before the checks start.
    std::thread worker([source]() mutable { source.Cancel(); });
    worker.join();
    EXPECT_TRUE(source.IsCancellationRequested());
    // A default id stands for no thread, so this shows the callback has not run yet.
    EXPECT_EQ(calledOn, std::thread::id());
    MainThread::Drain();
    EXPECT_EQ(calledOn, std::this_thread::get_id());
}

TEST_F(CancellationTest, CancelAfterCountsUnscaledTimeAndTheLastCallWins) {
    CancellationTokenSource source;
    source.CancelAfter(std::chrono::milliseconds(500));
    // Replaces the 500 ms deadline. If the first timer were still in force, the source would be
    // cancelled at 0.75 s.
    source.CancelAfter(std::chrono::seconds(1));
    // With a time scale of 0 the scaled clock stands still, so the cancel at 0.75 + 0.25 = 1 s can
    // come from unscaled time alone.
    loop.Frame(0.75, 0.0);
    EXPECT_FALSE(source.IsCancellationRequested());
    loop.Frame(0.25, 0.0);
    EXPECT_TRUE(source.IsCancellationRequested());
    EXPECT_EQ(Scheduler::PendingCount(), 0u);
}

TEST_F(CancellationTest, DisposeStopsACancelAfterTimer) {
    CancellationTokenSource source;
    source.CancelAfter(std::chrono::seconds(1));
    EXPECT_EQ(Scheduler::PendingCount(), 1u);
    source.Dispose();
    EXPECT_EQ(Scheduler::PendingCount(), 0u);
    // Runs well past the one-second deadline to show that the removed timer has no late effect.
    loop.Frame(2.0);
    EXPECT_FALSE(source.IsCancellationRequested());
}

}  // namespace
