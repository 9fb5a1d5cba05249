// Awaiting a navigator's empty state or a screen of a type.
#include <gmock/gmock.h>

#include <functional>
#include <string>

#include "async/cancellation.h"
#include "navigation_test_support.h"
#include "ui/navigation/navigator_extensions.h"

namespace NavigationTest {
namespace {

namespace Nav = Utils::NavigatorExtensions;

// Screens of one family, to await a base type.
class Family : public StackScreen {};
// Two siblings, so a wait for Family can be met by either one while a wait for Elder ignores
// Younger.
class Elder final : public Family {};
class Younger final : public Family {};

class Awaiting : public World {
  protected:
    // Counts the listeners on the stack's events and leaves out the queue's. A cast to a reference
    // throws std::bad_cast if the provider is of another type, so a mismatch fails the test
    // instead of giving a wrong count.
    std::size_t Listeners() {
        return dynamic_cast<NavigationEventsProvider<StackScreen>&>(stack->EventsProvider()).ListenerCount();
    }

    std::shared_ptr<StackNavigator> stack =
        MakeStack({Template<StackA>(), Template<StackB>(), Template<Elder>(), Template<Younger>()});
    std::shared_ptr<QueueNavigator> queue = MakeQueue({Template<QueueA>(), Template<QueueB>()});
};

TEST_F(Awaiting, EmptyCompletesAtOnceWithoutListening) {
    // Nothing has been pushed yet, so the stack is already empty and the task comes back
    // completed.
    auto wait = Nav::AwaitEmpty(stack);
    EXPECT_TRUE(wait.IsCompleted());
    EXPECT_EQ(Listeners(), 0u);
}

TEST_F(Awaiting, EmptyWaitsForTheEventThatNamesNoScreen) {
    stack->Push<StackA>();
    stack->Push<StackB>();
    auto wait = Nav::AwaitEmpty(stack);
    // This pop reveals StackA, so its event names a screen and the wait goes on. The next one
    // leaves nothing to name, which ends the wait and removes its listener.
    stack->Pop();
    EXPECT_FALSE(wait.IsCompleted());
    stack->Pop();
    EXPECT_TRUE(wait.IsCompleted());
    EXPECT_EQ(Listeners(), 0u);

    queue->Enqueue<QueueA>();
    queue->Enqueue<QueueB>();
    auto queueWait = Nav::AwaitEmpty(queue);
    // The same rule on a queue: removing the first screen makes the waiting one current, and only
    // the second removal leaves it empty.
    queue->Dequeue();
    EXPECT_FALSE(queueWait.IsCompleted());
    queue->Dequeue();
    EXPECT_TRUE(queueWait.IsCompleted());
}

TEST_F(Awaiting, ACurrentScreenOfTheTypeIsReturnedAtOnce) {
    auto a = stack->Push<StackA>();
    auto wait = Nav::AwaitScreen<StackA>(stack);
    ASSERT_TRUE(wait.IsCompleted());
    EXPECT_EQ(wait.GetResult().Identity(), a.Identity());
    // The wait was answered from the current screen, so a later change finds no listener left
    // behind.
    stack->Pop();
    EXPECT_EQ(Listeners(), 0u);
}

// Arrange runs before the wait starts and act after it. Arrange must not leave a Family screen on
// top, or the wait would complete at once and the test would stop at its first assertion.
struct ScreenWaitCase {
    const char* name;
    std::function<void(StackNavigator&)> arrange;
    std::function<void(StackNavigator&)> act;
    bool completes;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name; without it
// a failure would show the raw bytes of the struct.
void PrintTo(const ScreenWaitCase& value, std::ostream* out) {
    *out << value.name;
}

class AwaitingScreens : public Awaiting, public ::testing::WithParamInterface<ScreenWaitCase> {};

TEST_P(AwaitingScreens, CompleteWhenAScreenOfTheTypeBecomesCurrent) {
    const auto& testCase = GetParam();
    testCase.arrange(*stack);
    auto wait = Nav::AwaitScreen<Family>(stack);
    ASSERT_FALSE(wait.IsCompleted());
    testCase.act(*stack);
    EXPECT_EQ(wait.IsCompleted(), testCase.completes);
    if (testCase.completes) {
        // The result must be the very screen that is current, not another one of the family held
        // further down.
        EXPECT_EQ(wait.GetResult().Identity(), stack->Current().Identity());
        EXPECT_EQ(Listeners(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Awaiting, AwaitingScreens,
    ::testing::Values(ScreenWaitCase{"Push", [](StackNavigator&) {},
                                     [](StackNavigator& s) { s.Push<Elder>(); }, true},
                      ScreenWaitCase{"Replacement", [](StackNavigator& s) { s.Push<StackA>(); },
                                     [](StackNavigator& s) { s.ReplaceWith<Younger>(); }, true},
                      ScreenWaitCase{"Reset", [](StackNavigator& s) { s.Push<StackA>(); },
                                     [](StackNavigator& s) { s.ResetTo<Elder>(); }, true},
                      ScreenWaitCase{"PopRevealingIt",
                                     [](StackNavigator& s) {
                                         // Younger lies under StackA, so the pop makes it current
                                         // again. Becoming current counts, not being created.
                                         s.Push<Younger>();
                                         s.Push<StackA>();
                                     },
                                     [](StackNavigator& s) { s.Pop(); }, true},
                      ScreenWaitCase{"HeldButCovered",
                                     [](StackNavigator& s) {
                                         // Elder is in the stack from the start but stays covered:
                                         // StackB replaces StackA as the current screen, and
                                         // neither is of the family.
                                         s.Push<Elder>();
                                         s.Push<StackA>();
                                     },
                                     [](StackNavigator& s) { s.Push<StackB>(); }, false},
                      ScreenWaitCase{"OtherTypes", [](StackNavigator&) {},
                                     [](StackNavigator& s) {
                                         // Three changes of the current screen, to StackA, StackB
                                         // and back to StackA, give the wait three events to pass
                                         // over.
                                         s.Push<StackA>();
                                         s.Push<StackB>();
                                         s.Pop();
                                     },
                                     false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Awaiting, AWaitingQueueScreenDoesNotCount) {
    queue->Enqueue<QueueA>();
    auto wait = Nav::AwaitScreen<QueueB>(queue);
    // Enqueued behind QueueA, this screen exists but isn't current, so the wait ignores it until
    // the dequeue brings it forward.
    auto b = queue->Enqueue<QueueB>();
    EXPECT_FALSE(wait.IsCompleted());
    queue->Dequeue();
    ASSERT_TRUE(wait.IsCompleted());
    EXPECT_EQ(wait.GetResult().Identity(), b.Identity());
}

TEST_F(Awaiting, CancellingEndsTheWaitWhileTheInnerOneListensOn) {
    Async::CancellationTokenSource quiet, loud;
    // The last argument chooses how a cancellation ends the task: false gives success with an
    // unassigned screen, true gives a canceled task. Callers that pass false must check the result
    // before using it.
    auto quietWait = Nav::AwaitScreen<Elder>(stack, quiet.Token(), false);
    auto loudWait = Nav::AwaitScreen<Elder>(stack, loud.Token(), true);
    EXPECT_EQ(Listeners(), 2u);

    quiet.Cancel();
    loud.Cancel();
    ASSERT_EQ(quietWait.Status(), Async::TaskStatus::Succeeded);
    EXPECT_FALSE(quietWait.GetResult().IsAssigned());
    EXPECT_EQ(loudWait.Status(), Async::TaskStatus::Canceled);
    // Cancelling ends the outer tasks but not the listening underneath, so both registrations
    // remain until an Elder shows up.
    EXPECT_EQ(Listeners(), 2u);

    stack->Push<Elder>();
    EXPECT_EQ(Listeners(), 0u) << "the inner waits unregister once a matching screen shows";
}

TEST_F(Awaiting, AScreenBeforeTheCancellationWins) {
    Async::CancellationTokenSource source;
    auto wait = Nav::AwaitScreen<Elder>(stack, source.Token(), true);
    auto elder = stack->Push<Elder>();
    // The wait has already completed with its screen, so this late cancellation can't turn it into
    // a canceled one.
    source.Cancel();
    ASSERT_EQ(wait.Status(), Async::TaskStatus::Succeeded);
    EXPECT_EQ(wait.GetResult().Identity(), elder.Identity());
}

TEST_F(Awaiting, TheScreenBaseCanBeNamedAndTheNavigatorPassedAsItIs) {
    stack->Push<StackA>();
    // The waits below name the screen base or leave it to be deduced, and take the navigator as a
    // shared pointer or a reference. Each form has to compile as well as work.
    auto emptyByBase = Nav::AwaitEmpty<StackScreen>(stack);
    auto emptyByReference = Nav::AwaitEmpty(*stack);
    auto elderByBase = Nav::AwaitScreen<Elder, StackScreen>(stack);
    auto elderByReference = Nav::AwaitScreen<Elder>(*stack);
    Async::CancellationTokenSource source;
    auto elderOrCancel = Nav::AwaitScreen<Elder, StackScreen>(*stack, source.Token(), false);
    std::shared_ptr<BaseNavigator<QueueScreen>> queueBase = queue;
    auto queued = Nav::AwaitScreen<QueueB>(queueBase);
    // Two waits for empty and three for Elder. The queued wait listens on the other navigator and
    // isn't counted.
    EXPECT_EQ(Listeners(), 5u);

    // Replacing the only screen never leaves the stack empty, so this completes the three waits
    // for Elder, and the two for empty hold on until the pop.
    auto elder = stack->ReplaceWith<Elder>();
    for (auto* wait : {&elderByBase, &elderByReference, &elderOrCancel}) {
        ASSERT_TRUE(wait->IsCompleted());
        EXPECT_EQ(wait->GetResult().Identity(), elder.Identity());
    }
    stack->Pop();
    EXPECT_TRUE(emptyByBase.IsCompleted());
    EXPECT_TRUE(emptyByReference.IsCompleted());
    EXPECT_EQ(Listeners(), 0u);
    queue->Enqueue<QueueB>();
    EXPECT_TRUE(queued.IsCompleted());
}

TEST_F(Awaiting, AWaitOnANavigatorThatGoesIsDropped) {
    stack->Push<StackA>();
    auto empty = Nav::AwaitEmpty(stack);
    auto screen = Nav::AwaitScreen<Elder>(stack);
    // Releases the fixture's reference to the navigator. The tasks stay readable afterwards but
    // remain pending for good, so code that awaits one must not count on being resumed.
    stack.reset();
    EXPECT_FALSE(empty.IsCompleted());
    EXPECT_FALSE(screen.IsCompleted());
}

}  // namespace
}  // namespace NavigationTest
