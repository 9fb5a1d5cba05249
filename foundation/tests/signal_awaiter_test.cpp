/*
 * Follows a wait for a bus signal to each of its ends: the signal gives true, a cancel gives
 * false, and Destroy leaves the task pending. Firing completes the wait within the call, so no
 * frames are run. A finished or cancelled wait must leave no subscriber on the bus.
 */
#include <gtest/gtest.h>

#include <memory>

#include "di/signal_bus.h"
#include "engine/testing/virtual_loop.h"
#include "foundation/utils/signal_awaiter.h"

namespace {
struct Ready {};
struct Closed {};

class SignalAwaiterTest : public ::testing::Test {
  protected:
    SignalAwaiterTest() {
        // The tests also fire signals after the awaiter has unsubscribed, so having no subscriber
        // must be allowed.
        bus->DeclareSignal<Ready>().OptionalSubscriber();
        bus->DeclareSignal<Closed>().OptionalSubscriber();
    }
    Engine::Testing::VirtualLoop loop;
    std::shared_ptr<Di::SignalBus> bus = std::make_shared<Di::SignalBus>();
};
}  // namespace

TEST_F(SignalAwaiterTest, SignalGivesTrueOnceAndUnsubscribes) {
    Utils::SignalAwaiter<Ready> awaiter(bus);
    auto wait = awaiter.AwaitSignal();
    EXPECT_FALSE(wait.IsCompleted());
    bus->Fire(Ready{});
    EXPECT_TRUE(wait.GetResult());
    EXPECT_EQ(bus->SubscriberCount<Ready>(), 0u);
    awaiter.Cancel();  // after the signal: the result stays true
    EXPECT_TRUE(wait.GetResult());
}

TEST_F(SignalAwaiterTest, CancelBeforeAnyWaitOnlyUnsubscribesAndCancelEndsAWaitWithFalse) {
    Utils::SignalAwaiter<Ready> awaiter(bus);
    awaiter.Cancel();
    auto wait = awaiter.AwaitSignal();
    awaiter.Cancel();
    EXPECT_FALSE(wait.GetResult());
    EXPECT_EQ(bus->SubscriberCount<Ready>(), 0u);
}

TEST_F(SignalAwaiterTest, DestroyDropsTheSubscriptionAndLeavesTheWaitPending) {
    Utils::SignalAwaiter<Ready> awaiter(bus);
    auto wait = awaiter.AwaitSignal();
    // Nothing will complete this wait any more, so code awaiting it would not resume.
    awaiter.Destroy();
    bus->Fire(Ready{});
    EXPECT_FALSE(wait.IsCompleted());
}

TEST_F(SignalAwaiterTest, TwoSignalFormFirstSignalDecidesAndNoSubscriptionRemains) {
    struct Case {
        bool cancelFirst;
        bool expected;
    };
    // Both signals are fired in both orders and only the first counts: Closed first gives false,
    // Ready first gives true. The second one must find both subscriptions gone already.
    for (Case c : {Case{true, false}, Case{false, true}}) {
        Utils::SignalAwaiter<Ready, Closed> awaiter(bus);
        auto wait = awaiter.AwaitSignal();
        if (c.cancelFirst) {
            bus->Fire(Closed{});
            bus->Fire(Ready{});
        } else {
            bus->Fire(Ready{});
            bus->Fire(Closed{});
        }
        EXPECT_EQ(wait.GetResult(), c.expected);
        EXPECT_EQ(bus->SubscriberCount<Ready>(), 0u);
        EXPECT_EQ(bus->SubscriberCount<Closed>(), 0u);
    }
}
