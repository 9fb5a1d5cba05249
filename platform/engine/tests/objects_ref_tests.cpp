/*
 * Checks what an object handle reports when it is unset, when its object is alive and when that
 * object is destroyed. Make and Record supply the objects, and DestroyImmediate ends them without
 * running a frame. Unset and destroyed handles both compare equal to nullptr, so the tests tell
 * them apart by IsAssigned and by the exception type.
 */
#include <gmock/gmock.h>

#include "objects_test_support.h"

using namespace Engine;
using namespace ObjectsTest;

using RefTest = LoopTest;

TEST_F(RefTest, ReadsAbsentAndThrowsOnceDestroyed) {
    auto object = Make("a");
    Ref<Transform> transform = object->Transform();
    auto recorder = Record(object, "a");
    ASSERT_TRUE(object && transform && recorder);
    EXPECT_TRUE(object.IsAlive());

    Engine::DestroyImmediate(object);
    for (bool alive : {object.IsAlive(), transform.IsAlive(), recorder.IsAlive()}) EXPECT_FALSE(alive);
    EXPECT_TRUE(object == nullptr);
    // Destruction does not clear the handle: it still counts as assigned, which is why access
    // throws MissingReferenceException and not UnassignedReferenceException.
    EXPECT_TRUE(object.IsAssigned());
    EXPECT_EQ(object.Lock(), nullptr);

    try {
        object->SetActive(true);
        FAIL() << "no exception";
    } catch (const MissingReferenceException& e) {
        EXPECT_STREQ(
            e.what(),
            "The object of type 'GameObject' has been destroyed but you are still trying to access it.");
    }
    EXPECT_THROW(*transform, MissingReferenceException);
    EXPECT_THROW(recorder.Get(), MissingReferenceException);
    try {
        recorder.Get();
    } catch (const MissingReferenceException& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("'Recorder'"));
    }
}

TEST_F(RefTest, AnUnsetHandleIsAbsentAndSaysSo) {
    Ref<Recorder> none;
    EXPECT_FALSE(none);
    EXPECT_FALSE(none.IsAssigned());
    EXPECT_TRUE(none == nullptr);
    EXPECT_THROW(none->Label(), UnassignedReferenceException);
    // The object has no Recorder, so the lookup gives an unset handle, not a destroyed one.
    EXPECT_FALSE(Make("a")->GetComponent<Recorder>().IsAssigned());
}

TEST_F(RefTest, AStrongReferenceKeepsMemoryButNotTheObject) {
    auto object = Make("a");
    auto recorder = Record(object, "a");
    std::shared_ptr<Recorder> strong = StrongRef(recorder.Get());
    Engine::DestroyImmediate(object);
    // The memory is still there and plain data reads fine; the object is gone.
    EXPECT_EQ(strong->Label(), "a");
    EXPECT_TRUE(strong->IsDestroyed());
    EXPECT_FALSE(recorder);
    // These accessors check for destruction themselves, so going round the handle with a plain
    // pointer still throws.
    EXPECT_THROW(strong->GameObject(), MissingReferenceException);
    EXPECT_THROW(strong->Transform(), MissingReferenceException);
}

TEST_F(RefTest, EqualityFollowsIdentityAndConversionsKeepIt) {
    auto object = Make("a");
    auto recorder = Record(object, "a");
    Ref<Behaviour> asBehaviour = recorder;
    Ref<Component> asComponent = asBehaviour;
    EXPECT_EQ(asComponent, recorder);
    EXPECT_EQ(asComponent.As<Recorder>(), recorder);
    EXPECT_FALSE(asComponent.As<Transform>().IsAssigned());
    // Both components sit on the same object, yet differ: equality compares the component, not its
    // owner.
    EXPECT_NE(Ref<Component>(object->Transform()), asComponent);

    auto other = Make("b");
    Engine::DestroyImmediate(object);
    Engine::DestroyImmediate(other);
    // Destroyed objects all read as none.
    EXPECT_EQ(object, other);
}
