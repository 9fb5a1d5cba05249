/*
 * Takes pools of scene components through creation, spawning and delayed return on a virtual loop,
 * where time moves as the tests run frames. A pool is put together from a creator that copies a
 * template, a spawner that places and activates the copy, and a despawner that deactivates it at
 * once or after a delay. An instance is free for the next Spawn when its deactivation finishes,
 * not when Despawn is called, and the delay tests work in that gap.
 */
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "di/di.h"
#include "di/scene_loader.h"
#include "engine/log.h"
#include "engine/objects/objects.h"
#include "engine/testing/virtual_loop.h"
#include "engine/time.h"
#include "foundation/utils/pools/mono_creators.h"
#include "foundation/utils/pools/mono_despawner.h"
#include "foundation/utils/pools/mono_objects_pool.h"
#include "foundation/utils/pools/mono_spawner.h"

namespace {

using namespace Utils::ObjectsPools;
using namespace Utils::ObjectsPools::Generic::Mono;
using Engine::Quaternion;
using Engine::Vector3;

// A pooled bubble that takes a name from the container and notes its returns.
class Bubble : public Engine::Behaviour,
               public Di::IInjectable,
               public Interfaces::IPoolObjectDespawnHandler {
  public:
    // The fallback keeps three outcomes apart: "not injected" when this was not called, "none"
    // when the container has no such binding, and the bound text otherwise.
    void Inject(Di::Container& container) override { skin = container.ValueOr<std::string>("skin", "none"); }
    void OnDespawn() override { ++despawns; }
    std::string skin = "not injected";
    int despawns = 0;
};

Engine::Template BubbleTemplate() {
    return Engine::Template("Pools/Bubble", [] {
        auto bubble = Engine::GameObject::Create("Bubble");
        bubble->AddComponent<Bubble>();
        return bubble;
    });
}

class MonoPoolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        loop.RunFrame();
        // The id has to match the one Bubble asks for in Inject, or the skin would read "none".
        container->Bind<std::string>().WithId("skin").FromValue("pink");
    }

    // The creator is the one part that varies between tests, with or without the container;
    // spawner and despawner are new for each pool.
    MonoObjectsPool<Bubble> MakePool(
        std::shared_ptr<Base::PoolObjectCreator<Bubble, MonoObjectParams>> creator) {
        return MonoObjectsPool<Bubble>(std::move(creator), std::make_shared<Spawners::MonoSpawner<Bubble>>(),
                                       std::make_shared<Despawners::MonoDespawner<Bubble>>());
    }
    // Returned by value with a new template each time, so a test can swap the prefab in its own
    // copy. All copies go under the shared parent.
    MonoObjectParams Params() {
        return {BubbleTemplate(),
                Engine::Ref<Engine::Transform>(parent->Transform()),
                {1, 2, 3},
                Quaternion::Euler(0, 90, 0)};
    }

    // Members are built in this order and destroyed in reverse. The registry takes the loop's
    // address, so the loop has to come first and outlive it.
    Engine::Testing::VirtualLoop loop;
    Engine::SceneRegistry registry{&loop.Loop()};
    std::shared_ptr<Di::Container> container = Di::Container::Create();
    Engine::Ref<Engine::GameObject> parent = Engine::GameObject::Create("Bubbles");
};

TEST_F(MonoPoolTest, CreatorsCopyTheTemplateInPlaceWithOrWithoutInjection) {
    // Moving the parent separates world from local placement: {1, 2, 3} taken as a local position
    // would end up at {11, 2, 3}.
    parent->Transform().SetPosition({10, 0, 0});
    Creators::MonoByDiContainerCreator<Bubble> injecting(container);
    auto injected = injecting.Create(Params());
    EXPECT_EQ(injected->skin, "pink");
    EXPECT_EQ(injected->Transform().Parent().Get(), &parent->Transform());
    EXPECT_TRUE(Vector3::Distance(injected->Transform().Position(), {1, 2, 3}) < 1e-4f)
        << "placed in world space";

    Creators::MonoByInstantiateCreator<Bubble> plain;
    EXPECT_EQ(plain.Create(Params())->skin, "not injected");

    MonoObjectParams withoutBubble = Params();
    withoutBubble.prefab =
        Engine::Template("Pools/Empty", [] { return Engine::GameObject::Create("Empty"); });
    // The two creators treat a template without the component differently: the injecting one
    // throws, the plain one returns null and leaves the refusal to its caller.
    EXPECT_THROW(injecting.Create(withoutBubble), Di::DiException);
    EXPECT_EQ(plain.Create(withoutBubble), nullptr);
    // In a pool the missing component is refused; the copy stays in the scene.
    auto pool = MakePool(std::make_shared<Creators::MonoByInstantiateCreator<Bubble>>());
    // Counted just before the spawn, since the creators used above have already put copies under
    // this parent.
    const int before = parent->Transform().ChildCount();
    EXPECT_THROW(pool.Spawn({}, withoutBubble), System::ArgumentNullException);
    EXPECT_EQ(parent->Transform().ChildCount(), before + 1);
}

TEST_F(MonoPoolTest, TheSpawnerReparentsOnlyWhenAskedThenPlacesAndActivates) {
    auto other = Engine::GameObject::Create("Other");
    other->Transform().SetPosition({0, 5, 0});
    // One row for each way to treat the parent. A null expectedParent means the scene root.
    struct Case {
        const char* what;
        bool unparent;
        bool toOther;
        Engine::Transform* expectedParent;
    };
    const Case cases[] = {
        {"stays", false, false, &parent->Transform()},
        {"to the root", true, false, nullptr},
        {"to another parent", false, true, &other->Transform()},
    };
    Creators::MonoByInstantiateCreator<Bubble> creator;
    Spawners::MonoSpawner<Bubble> spawner;
    for (const auto& c : cases) {
        auto bubble = creator.Create(Params());
        // Switched off first, so the ActiveSelf check below shows that the spawner turns the
        // object on.
        bubble->GameObject().SetActive(false);
        MonoSpawnParams spawn{
            {4, 5, 6},
            Quaternion::Identity(),
            c.unparent,
            c.toOther ? Engine::Ref<Engine::Transform>(other->Transform()) : Engine::Ref<Engine::Transform>(),
            false};
        auto same = spawner.Spawn(bubble, spawn);
        EXPECT_EQ(same, bubble) << c.what;
        EXPECT_EQ(bubble->Transform().Parent().Identity(), c.expectedParent) << c.what;
        // This too is a world position: under the other parent at {0, 5, 0}, a local placement
        // would give {4, 10, 6}.
        EXPECT_TRUE(Vector3::Distance(bubble->Transform().Position(), {4, 5, 6}) < 1e-4f) << c.what;
        EXPECT_TRUE(bubble->GameObject().ActiveSelf()) << c.what;
    }
}

TEST_F(MonoPoolTest, WithoutDelayAReturnedBubbleIsFreeWhenDespawnReturns) {
    auto pool = MakePool(std::make_shared<Creators::MonoByDiContainerCreator<Bubble>>(container));
    auto bubble = pool.Spawn({}, Params());
    pool.Despawn(bubble);
    EXPECT_FALSE(bubble->GameObject().ActiveSelf());
    EXPECT_EQ(bubble->despawns, 1);
    // No creation parameters are needed here because a free instance is waiting and nothing has to
    // be made.
    EXPECT_EQ(pool.Spawn(), bubble);
    EXPECT_TRUE(bubble->GameObject().ActiveSelf());
}

TEST_F(MonoPoolTest, ADelayRunsInWholeMillisecondsOfScaledTime) {
    auto pool = MakePool(std::make_shared<Creators::MonoByInstantiateCreator<Bubble>>());
    auto bubble = pool.Spawn({}, Params());
    pool.Despawn(bubble, {0.0019f});  // 1 ms
    loop.RunFrame(0.0005);
    EXPECT_TRUE(bubble->GameObject().ActiveSelf());
    // The total is now 1.1 ms, past the 1 ms that 0.0019 s is cut down to but short of the full
    // 1.9 ms. Rounding up to 2 ms would leave the bubble active here.
    loop.RunFrame(0.0006);
    EXPECT_FALSE(bubble->GameObject().ActiveSelf());
    EXPECT_EQ(pool.Spawn(), bubble) << "free once deactivated";

    Engine::Time::SetTimeScale(0);
    pool.Despawn(bubble, {0.5f});
    loop.RunFrames(120);
    EXPECT_TRUE(bubble->GameObject().ActiveSelf()) << "scaled time stands still";
    // Lets the halted delay run on, and restores a global setting that later tests share.
    Engine::Time::SetTimeScale(1);
    loop.RunFor(0.6);
    EXPECT_FALSE(bubble->GameObject().ActiveSelf());
}

TEST_F(MonoPoolTest, ALateDeactivationCatchesTheInstanceHandedOutAgain) {
    auto pool = MakePool(std::make_shared<Creators::MonoByInstantiateCreator<Bubble>>());
    auto bubble = pool.Spawn({}, Params());
    pool.Despawn(bubble, {1.0f});
    // This second return has no delay and frees the bubble at once, while the first is still
    // counting down. Neither this return nor the next Spawn cancels the first.
    pool.Despawn(bubble);
    EXPECT_EQ(pool.Spawn(), bubble);
    loop.RunFor(1.1);
    EXPECT_FALSE(bubble->GameObject().ActiveSelf()) << "the first return still deactivates it";
    EXPECT_EQ(pool.Spawn(), bubble) << "and marks it free";
}

TEST_F(MonoPoolTest, ABubbleDestroyedDuringItsDelayStaysInUseAndTheFailureIsLogged) {
    Engine::LogCapture log;
    auto pool = MakePool(std::make_shared<Creators::MonoByInstantiateCreator<Bubble>>());
    auto bubble = pool.Spawn({}, Params());
    pool.Despawn(bubble, {0.2f});
    // Destroys the scene object while the despawner still waits to deactivate it.
    Engine::DestroyImmediate(bubble->GameObject());
    loop.RunFor(0.3);
    // The component can still be read through this pointer after its scene object is destroyed.
    // Its handler did not run, because the deactivation failed first.
    EXPECT_EQ(bubble->despawns, 0);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "MissingReferenceException"));
    // The failed deactivation did not report completion, so the pool makes a new bubble, which is
    // why creation parameters are passed.
    EXPECT_NE(pool.Spawn({}, Params()), bubble) << "still in use";
}

}  // namespace
