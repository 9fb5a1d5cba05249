#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "async/completion_source.h"
#include "engine/log.h"
#include "engine/testing/virtual_loop.h"
#include "pet/view/customization/visualizers/addressable_load_queue.h"

namespace {

using Game::Mooble::View::Customization::Visualizers::AddressableLoadQueue;

// Loads that end when the test says so, recording which ones were started.
class LoadQueueTest : public ::testing::Test {
  protected:
    AddressableLoadQueue::LoadFunction Load(const std::string& name) {
        return [this, name]() -> Async::Task<> {
            started.push_back(name);
            return gates[name].Task();
        };
    }
    AddressableLoadQueue::LoadFunction Throwing(const std::string& name) {
        return [this, name]() -> Async::Task<> {
            started.push_back(name);
            throw std::runtime_error(name + " is broken");
        };
    }
    void Finish(const std::string& name) {
        gates[name].TrySetResult();
        loop.RunFrames(2);
    }
    bool Idle() const {
        return !queue->QueueRunning() && queue->TaskCompletionSource()->Task().IsCompleted();
    }

    Engine::LogCapture log;
    Engine::Testing::VirtualLoop loop;
    std::shared_ptr<AddressableLoadQueue> queue = std::make_shared<AddressableLoadQueue>(0);
    std::map<std::string, Async::CompletionSource<>> gates;
    std::vector<std::string> started;
};

TEST_F(LoadQueueTest, OnlyTheLatestPendingRequestRunsAndOneSourceCoversTheWholeStretch) {
    EXPECT_FALSE(queue->TaskCompletionSource()) << "no source before the first run";
    queue->EnqueueLoadReference(Load("A"));
    EXPECT_EQ(started, std::vector<std::string>{"A"}) << "started at once";
    ASSERT_TRUE(queue->TaskCompletionSource());
    const auto waiter = queue->TaskCompletionSource()->Task();
    for (const char* name : {"B", "C", "D"}) queue->EnqueueLoadReference(Load(name));
    Finish("A");
    EXPECT_EQ(started, (std::vector<std::string>{"A", "D"}));
    EXPECT_FALSE(waiter.IsCompleted()) << "D still loads";
    EXPECT_TRUE(queue->QueueRunning());
    Finish("D");
    EXPECT_TRUE(waiter.IsCompleted());
    EXPECT_TRUE(Idle());
    EXPECT_EQ(started, (std::vector<std::string>{"A", "D"})) << "B and C never start";
}

TEST_F(LoadQueueTest, ARequestDuringTheDelayAfterALoadIsPending) {
    queue->EnqueueLoadReference(Load("A"));
    const auto waiter = queue->TaskCompletionSource()->Task();
    gates["A"].TrySetResult();
    // A has ended; the frame-long delay after it has not.
    queue->EnqueueLoadReference(Load("B"));
    EXPECT_EQ(started, std::vector<std::string>{"A"});
    loop.RunFrames(2);
    EXPECT_EQ(started, (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(waiter.IsCompleted());
    Finish("B");
    EXPECT_TRUE(waiter.IsCompleted()) << "the same source spans both runs";
}

TEST_F(LoadQueueTest, AFailedLoadEndsItsRunAndIsLogged) {
    queue->EnqueueLoadReference(Load("A"));
    const auto waiter = queue->TaskCompletionSource()->Task();
    queue->EnqueueLoadReference(Throwing("B"));
    queue->EnqueueLoadReference(Throwing("C"));
    Finish("A");
    EXPECT_EQ(started, (std::vector<std::string>{"A", "C"}));
    loop.RunFrames(2);
    EXPECT_TRUE(waiter.IsCompleted());
    EXPECT_TRUE(Idle());
    const auto errors = log.Messages(Engine::LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("C is broken"), std::string::npos) << errors[0];

    // The target loads again afterwards.
    queue->EnqueueLoadReference(Load("D"));
    EXPECT_EQ(started.back(), "D");
    Finish("D");
    EXPECT_TRUE(Idle());
}

}  // namespace

namespace {

// A waiter that holds the queue while it waits, as a visualiser's view update does.
Async::Task<> WaitHoldingTheQueue(std::shared_ptr<AddressableLoadQueue> queue) {
    auto idle = queue->TaskCompletionSource()->Task();
    co_await idle;
}

// A load that can never end (what it awaited is gone with its loop) must not leave the queue and
// its waiters holding each other for good.
TEST_F(LoadQueueTest, ALoadThatCanNeverEndLetsGoOfItsWaiters) {
    queue->EnqueueLoadReference(Load("A"));
    std::weak_ptr<AddressableLoadQueue> weak = queue;
    auto waiting = WaitHoldingTheQueue(queue);
    queue.reset();
    gates.erase("A");  // nothing can complete A any more
    EXPECT_TRUE(weak.expired());
}

}  // namespace
