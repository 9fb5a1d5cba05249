#include <gtest/gtest.h>

#include "async/async.h"
#include "objects_test_support.h"

using namespace Engine;
using namespace ObjectsTest;

namespace {

class Blinker : public Behaviour {
  public:
    int blinks = 0;

    // A member flow: keeps its object's memory while it runs and ends with the object.
    Async::Task<> BlinkForever() {
        auto self = StrongRef(this);
        const auto token = DestroyCancellationToken();
        while (true) {
            co_await Async::DelayFrame(1, Async::PlayerLoopTiming::Update, token);
            ++blinks;
        }
    }
};

}  // namespace

using DestroyTokenTest = LoopTest;

TEST_F(DestroyTokenTest, EndsTheObjectsFlowsWhenItIsDestroyed) {
    auto object = Make("pet");
    auto blinker = object->AddComponent<Blinker>();
    Async::Task<> flow = blinker->BlinkForever();
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(blinker->blinks, 3);

    std::weak_ptr<Blinker> memory = blinker.Lock();
    Engine::Destroy(object);
    EXPECT_FALSE(flow.IsCompleted());
    Frame();  // destroyed at the end of this frame, after its last blink
    EXPECT_EQ(flow.Status(), Async::TaskStatus::Canceled);
    EXPECT_FALSE(blinker);
    Frame();
    EXPECT_TRUE(memory.expired());  // the flow let go of it
}

TEST_F(DestroyTokenTest, IsAlreadyCancelledWhenAskedAfterDestruction) {
    auto object = Make("pet");
    auto blinker = object->AddComponent<Blinker>();
    auto strong = blinker.Lock();
    EXPECT_FALSE(strong->DestroyCancellationToken().IsCancellationRequested());
    Engine::DestroyImmediate(object);
    EXPECT_TRUE(strong->DestroyCancellationToken().IsCancellationRequested());

    auto other = Make("other")->AddComponent<Blinker>().Lock();
    Engine::DestroyImmediate(other->GameObject());
    EXPECT_TRUE(other->DestroyCancellationToken().IsCancellationRequested());
}
