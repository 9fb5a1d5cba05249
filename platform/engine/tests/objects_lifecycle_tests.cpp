/*
 * Checks which hooks a behaviour hears, in what order, and when a destroyed object really goes.
 * Recorders write each hook to a shared journal, Frame advances the loop by a given time, and Take
 * reads and empties the journal between steps. Many tests run one frame first and discard its
 * entries, so that Awake and Start are out of the way. Passing 0.0 to Frame leaves out the physics
 * step and keeps the expected lists short. A test steps in during a frame by setting onUpdate on a
 * recorder.
 */
#include <gmock/gmock.h>

#include "engine/log.h"
#include "objects_test_support.h"

using namespace Engine;
using namespace ObjectsTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using LifecycleTest = LoopTest;

TEST_F(LifecycleTest, HooksRunInEngineOrderThroughFrames) {
    Frame();  // the first frame has no elapsed time, so no physics step
    auto object = Make("a");
    auto a = Record(object, "a");
    // On an active object Awake and OnEnable run as soon as the behaviour is added, while Start
    // waits for the next frame.
    EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.OnEnable"));

    Frame();
    EXPECT_THAT(Take(), ElementsAre("a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"));
    Frame(0.0);
    EXPECT_THAT(Take(), ElementsAre("a.Update", "a.LateUpdate"));
    // Physics runs in fixed steps: twice the frame time gives two FixedUpdate calls, but still one
    // Update and one LateUpdate.
    Frame(2 * kFrame);
    EXPECT_THAT(Take(), ElementsAre("a.FixedUpdate", "a.FixedUpdate", "a.Update", "a.LateUpdate"));

    a->onUpdate = [](Recorder& self) { Engine::Destroy(self.GameObject()); };
    Frame(0.0);
    // Deferred: the object lives through the frame and goes at its end.
    EXPECT_THAT(Take(), ElementsAre("a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"));
    EXPECT_FALSE(object);
    Frame();
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(LifecycleTest, AwakeWaitsForTheFirstActivationAndRunsForDisabledBehaviours) {
    auto object = Make("a");
    object->SetActive(false);
    auto a = Record(object, "a");
    auto b = Record(object, "b");
    b->SetEnabled(false);
    Frame();
    EXPECT_THAT(Take(), IsEmpty());

    object->SetActive(true);
    // Awake depends on the object being active and OnEnable on the behaviour being enabled too, so
    // b wakes without being enabled.
    EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.OnEnable", "b.Awake"));
    object->SetActive(false);
    object->SetActive(true);
    // The second activation does not repeat Awake, and the disabled b hears nothing of the
    // switching.
    EXPECT_THAT(Take(), ElementsAre("a.OnDisable", "a.OnEnable"));

    Frame();
    EXPECT_THAT(Take(), ElementsAre("a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"));
    b->SetEnabled(true);
    Frame(0.0);
    // Enabling calls OnEnable at once, before the frame begins; Start then comes ahead of the
    // frame's Update pass.
    EXPECT_THAT(Take(),
                ElementsAre("b.OnEnable", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"));
}

TEST_F(LifecycleTest, StartRunsOnceAndOnlyWhileEnabled) {
    auto object = Make("a");
    auto a = Record(object, "a");
    // By now Awake and OnEnable have already run, but Start has not. It stays pending through both
    // frames until the behaviour is enabled again.
    a->SetEnabled(false);
    Frame();
    Frame();
    EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.OnEnable", "a.OnDisable"));
    a->SetEnabled(true);
    Frame(0.0);
    // Switching off and on after Start repeats OnDisable and OnEnable, but not Start.
    a->SetEnabled(false);
    a->SetEnabled(true);
    Frame(0.0);
    EXPECT_THAT(Take(), ElementsAre("a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.OnDisable",
                                    "a.OnEnable", "a.Update", "a.LateUpdate"));
}

TEST_F(LifecycleTest, DeactivationDuringUpdateStopsTheRestOfTheFrame) {
    auto first = Make("first");
    auto second = Make("second");
    auto a = Record(first, "a");
    auto b = Record(second, "b");
    Frame();
    Take();

    // The recorder a was added first and updates first, so b is disabled before its turn and
    // misses both Update and LateUpdate of this frame.
    a->onUpdate = [second](Recorder&) { second->SetActive(false); };
    Frame(0.0);
    EXPECT_THAT(Take(), ElementsAre("a.Update", "b.OnDisable", "a.LateUpdate"));

    // An object that switches itself off in Update misses its LateUpdate.
    a->onUpdate = [](Recorder& self) { self.GameObject().SetActive(false); };
    Frame(0.0);
    EXPECT_THAT(Take(), ElementsAre("a.Update", "a.OnDisable"));
}

TEST_F(LifecycleTest, BehaviourAddedDuringUpdateJoinsFromTheNextPass) {
    auto object = Make("a");
    auto a = Record(object, "a");
    Frame();
    Take();
    a->onUpdate = [this](Recorder& self) {
        self.onUpdate = nullptr;
        Record(Make("late"), "late");
    };
    Frame(0.0);
    // The newcomer misses the Update pass already under way, yet it gets its Start and LateUpdate
    // within the same frame.
    EXPECT_THAT(Take(), ElementsAre("a.Update", "late.Awake", "late.OnEnable", "late.Start", "a.LateUpdate",
                                    "late.LateUpdate"));
    Frame(0.0);
    EXPECT_THAT(Take(), ElementsAre("a.Update", "late.Update", "a.LateUpdate", "late.LateUpdate"));
}

TEST_F(LifecycleTest, DestroyingATreeDisablesThenDestroysParentsFirst) {
    auto parent = Make("parent");
    auto child = Make("child", &parent->Transform());
    auto sleeper = Make("sleeper", &child->Transform());
    sleeper->SetActive(false);
    Record(parent, "p");
    Record(child, "c");
    Record(sleeper, "s");  // never awoke: no OnDestroy
    Frame();
    Take();

    Engine::Destroy(parent);
    EXPECT_TRUE(parent);
    EXPECT_THAT(Take(), IsEmpty());
    Frame(0.0);
    // A destroyed tree still runs its full last frame. Then the whole tree is disabled before the
    // first OnDestroy, so no OnDestroy runs while another part of the tree is still enabled.
    EXPECT_THAT(Take(), ElementsAre("p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate", "p.OnDisable",
                                    "c.OnDisable", "p.OnDestroy", "c.OnDestroy"));
    EXPECT_FALSE(parent);
    EXPECT_FALSE(child);
    EXPECT_FALSE(sleeper);
    EXPECT_EQ(registry.ActiveScene().RootCount(), 0);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    auto object = Make("a");
    auto a = Record(object, "a");
    auto b = Record(object, "b");
    Frame();
    Take();
    Engine::Destroy(a);
    EXPECT_EQ(object->GetComponent<Recorder>(), a);  // still there until the frame ends
    Frame(0.0);
    EXPECT_THAT(Take(), ElementsAre("a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "a.OnDisable",
                                    "a.OnDestroy"));
    EXPECT_FALSE(a);
    EXPECT_TRUE(object);
    // With the first recorder gone, the lookup by type moves on to the next one.
    EXPECT_EQ(object->GetComponent<Recorder>(), b);
    // A transform cannot be destroyed apart from its object.
    EXPECT_THROW(Engine::Destroy(object->Transform()), System::InvalidOperationException);
}

TEST_F(LifecycleTest, DestroyImmediateFromInsideUpdateIsSafe) {
    auto object = Make("a");
    auto a = Record(object, "a");
    auto other = Make("b");
    auto b = Record(other, "b");
    Frame();
    Take();
    a->onUpdate = [other](Recorder& self) {
        Engine::DestroyImmediate(other);
        Engine::DestroyImmediate(self.GameObject());
    };
    Frame(0.0);
    // Unlike Destroy, the hooks run inside the call: b goes before its turn to update, and a goes
    // during its own Update, so neither reaches LateUpdate.
    EXPECT_THAT(Take(), ElementsAre("a.Update", "b.OnDisable", "b.OnDestroy", "a.OnDisable", "a.OnDestroy"));
    Frame(0.0);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(LifecycleTest, AHookThatThrowsIsLoggedAndTheFrameGoesOn) {
    Engine::LogCapture log;
    auto a = Record(Make("a"), "a");
    auto b = Record(Make("b"), "b");
    Frame();
    Take();
    a->onUpdate = [](Recorder&) { throw std::runtime_error("broken update"); };
    Frame(0.0);
    // The throw ends only that one hook call: b still updates, and a itself stays enabled and gets
    // its LateUpdate.
    EXPECT_THAT(Take(), ElementsAre("a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"));
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_NE(log.Entries()[0].message.find("broken update"), std::string::npos);
}

TEST_F(LifecycleTest, DestroyedObjectsNotifyTheirListenersOnce) {
    auto object = Make("a");
    int notified = 0;
    bool aliveWhenNotified = false;
    object->WhenDestroyed().Add([&] {
        ++notified;
        // Listeners run before the object counts as destroyed, so they can still use it.
        aliveWhenNotified = !object->IsDestroyed();
    });
    Engine::Destroy(object);
    // A second request for an object already waiting to be destroyed must not lead to a second
    // notification.
    Engine::Destroy(object);
    Frame();
    Frame();
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(aliveWhenNotified);
}

TEST_F(LifecycleTest, TheRegistryDestroysWhatItHoldsWhenItGoes) {
    Journal local;
    auto clock2 = std::make_shared<Engine::VirtualClock>();
    Engine::PlayerLoop loop2(clock2);
    Ref<GameObject> object;
    {
        // While it lives, inner is the current registry, so Create places the object there and not
        // in the fixture's registry. Leaving the block destroys it together with everything it
        // holds.
        Engine::SceneRegistry inner(&loop2);
        object = Engine::GameObject::Create("a");
        object->AddComponent<Recorder>(local, "a");
        loop2.Step(kFrame);
    }
    EXPECT_FALSE(object);
    EXPECT_THAT(local, ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate",
                                   "a.OnDisable", "a.OnDestroy"));
    // The registry that was current before takes over again, so nested registries have to end in
    // reverse order.
    EXPECT_EQ(Engine::SceneRegistry::Current(), &registry);
    // The loop outlives inner, so this step would call into a dead registry if inner had left
    // callbacks behind.
    loop2.Step(kFrame);
}
