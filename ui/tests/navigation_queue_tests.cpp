// Queue navigator: arrival order, hidden waiting screens, parameters fixed at enqueue time, and
// removing a given screen instance.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "navigation_test_support.h"

namespace NavigationTest {
namespace {

using ::testing::ElementsAre;

// Drives a queue navigator with three recorded screens and checks both the log and the screens'
// active state. The head is the one screen showing; removing it brings up the next within the same
// call, while removing a waiting screen leaves the head in place. Screens get their parameters
// during the enqueue call, long before they may show. The fixture's member initializer builds the
// navigator before the constructor body attaches the event recording, so the first enqueue is
// already in the log.
class Queue : public World {
  protected:
    Queue() { RecordEvents(*queue); }

    std::shared_ptr<QueueNavigator> queue =
        MakeQueue({Template<QueueA>(), Template<QueueB>(), Template<QueueC>()});
};

TEST_F(Queue, ScreensShowOneAtATimeInArrivalOrder) {
    auto a = queue->Enqueue<QueueA>();
    auto b = queue->Enqueue<QueueB>();
    auto c = queue->Enqueue<QueueC>();
    // The size includes the screen that is showing, so three enqueued screens count as 3 with two
    // of them hidden.
    EXPECT_EQ(queue->QueueSize(), 3);
    EXPECT_TRUE(a->GameObject().ActiveSelf());
    EXPECT_FALSE(b->GameObject().ActiveSelf());
    EXPECT_FALSE(c->GameObject().ActiveSelf());

    for (int i = 0; i < 3; ++i) queue->Dequeue();
    // "event:none" appears once, after the last screen has gone; between screens the event names
    // the next one directly.
    EXPECT_THAT(recorder->log, ElementsAre("event:A", "A.OnAppear", "A.OnBecameActive",  //
                                           "A.OnDisappear", "A.OnBecameInactive", "event:B", "B.OnAppear",
                                           "B.OnBecameActive", "B.OnDisappear", "B.OnBecameInactive",
                                           "event:C", "C.OnAppear", "C.OnBecameActive", "C.OnDisappear",
                                           "C.OnBecameInactive", "event:none"));
    // Without an argument an empty queue throws, whereas removing a given instance that is no
    // longer queued returns false.
    EXPECT_THROW(queue->Dequeue(), System::InvalidOperationException);
    EXPECT_EQ(recorder->log.size(), 16u) << "an empty queue fires nothing";
}

TEST_F(Queue, AWaitingScreenHasItsParametersFromTheMomentItWasEnqueued) {
    queue->Enqueue<QueueA>(BindLabel("first"));
    std::string label = "at enqueue";
    // The label is captured by reference on purpose: a decorator run when the screen reaches the
    // head would read "later" instead of "at enqueue".
    auto b = queue->Enqueue<QueueB>([&label](Di::Container& container) {
        container.Bind<std::string>().WithId("Recording/Label").FromValue(label);
    });
    label = "later";
    EXPECT_EQ(b.As<QueueB>()->Label(), "at enqueue");
    auto c = queue->Enqueue<QueueC>();
    // C falls back to its own letter although B, ahead of it, has a label bound. Stack screens
    // behave differently and do see bindings from the screen below.
    EXPECT_EQ(c.As<QueueC>()->Label(), "C") << "queued screens do not inherit from each other";
    queue->Dequeue();
    EXPECT_EQ(recorder->log.back(), "at enqueue.OnBecameActive");
}

// Two alerts queued by different flows: each flow removes its own, whichever is showing.
class QueuedAlerts : public Queue, public ::testing::WithParamInterface<bool> {};

// The parameter decides whether the loader is showing or waiting when it is removed. Both orders
// must end in the same state, so the checks after the set-up are shared.
TEST_P(QueuedAlerts, EachFlowRemovesItsOwnAlert) {
    const bool loaderFirst = GetParam();
    Engine::Ref<QueueScreen> loader, networkAlert;
    if (loaderFirst) {
        loader = queue->Enqueue<QueueA>(BindLabel("loader"));
        networkAlert = queue->Enqueue<QueueB>(BindLabel("no network"));
    } else {
        networkAlert = queue->Enqueue<QueueB>(BindLabel("no network"));
        loader = queue->Enqueue<QueueA>(BindLabel("loader"));
    }

    // The start-up flow is done with its loader.
    EXPECT_TRUE(queue->Dequeue(loader));
    EXPECT_EQ(queue->QueueSize(), 1);
    // With the loader first, its removal promotes the alert; with the loader behind, the alert was
    // the head all along.
    EXPECT_EQ(queue->Current().Identity(), networkAlert.Identity());
    EXPECT_TRUE(networkAlert->GameObject().ActiveSelf());
    // Asked before the frame runs, while the loader may still exist, so the answer comes from the
    // queue's contents and not from the object being dead.
    EXPECT_FALSE(queue->Dequeue(loader)) << "removing it again changes nothing";
    loop.RunFrame();
    EXPECT_FALSE(loader.IsAlive());

    // The network flow closes its alert.
    EXPECT_TRUE(queue->Dequeue(networkAlert));
    EXPECT_EQ(queue->QueueSize(), 0);
    EXPECT_FALSE(queue->Dequeue(networkAlert));
    // The refused second removal added nothing after the event for the emptied queue.
    EXPECT_EQ(recorder->log.back(), "event:none");
}

INSTANTIATE_TEST_SUITE_P(Queue, QueuedAlerts, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "LoaderShowing" : "LoaderWaiting"; });

TEST_F(Queue, ACloseRequestForAWaitingScreenClosesItAsItReachesTheHead) {
    auto a = queue->Enqueue<QueueA>();
    auto b = queue->Enqueue<QueueB>();
    // B is still behind A, so the request has to wait for B to become the head.
    auto request = queue->CreateCloseRequest(b);
    EXPECT_FALSE(request.IsCompleted());
    queue->Dequeue();
    // No frame is run in between: the request completes inside the Dequeue call that moved B up.
    EXPECT_TRUE(request.IsCompleted());
    EXPECT_EQ(queue->QueueSize(), 0);
    // B logs OnDisappear and OnBecameInactive without a preceding OnAppear, because the request
    // removes it during "event:B", before the navigator goes on to show it.
    EXPECT_THAT(recorder->log, ElementsAre("event:A", "A.OnAppear", "A.OnBecameActive", "A.OnDisappear",
                                           "A.OnBecameInactive", "event:B", "B.OnDisappear",
                                           "B.OnBecameInactive", "event:none"))
        << "a screen removed inside the event that named it is not shown afterwards";
    EXPECT_FALSE(b->GameObject().ActiveSelf());
}

}  // namespace
}  // namespace NavigationTest
