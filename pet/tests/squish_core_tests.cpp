/*
 * Tests the squish code below the touch layer, from bookkeeping up to simulated time. The
 * controller cases swap in a recording pinner, so ids, offsets and events can be checked without a
 * body or a running frame. The pinner cases use a real soft ball, where a hold shows only as
 * vertices moving over stepped frames, so the release case pins, steps and then measures. The last
 * case counts frames against clip lengths to check when a trigger wait ends.
 */
#include <gtest/gtest.h>

#include <vector>

#include "async/cancellation.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/exceptions.h"
#include "pet/squish/bubble_gum_instance.h"
#include "pet/squish/squishing_controller.h"
#include "pet/squish/vertices_pinner.h"
#include "render_scene_support.h"
#include "soft_body_support.h"

namespace {

using namespace Game::Squishing;
using Engine::Vector3;

// Records what the controller asks of it; new ids count up from 0.
class RecordingPinner final : public IVerticesPinner {
  public:
    // An id of -1 asks for a new group; another value is handed back unchanged and leaves the
    // counter alone. The vertices and the offset are dropped here, so what a test reads back of
    // them comes from the controller's own records.
    int PinGroup(const std::vector<int>&, Vector3, int groupId) override {
        return groupId == -1 ? next++ : groupId;
    }
    void UpdateGroupOffset(int groupId, Vector3 offset) override { updates.push_back({groupId, offset}); }
    void UnpinGroup(int groupId) override { unpinned.push_back(groupId); }

    int next = 0;
    std::vector<std::pair<int, Vector3>> updates;
    std::vector<int> unpinned;
};

struct Recorded {
    std::vector<SquishingEvent> starts, moves, ends;
};

TEST(SquishingController, EachGroupStartsMovesAndEndsWithItsOffsets) {
    auto pinner = std::make_shared<RecordingPinner>();
    SquishingController controller(pinner);
    Recorded seen;
    controller.OnSquishingStart().AddListener([&](SquishingEvent e) { seen.starts.push_back(e); });
    controller.OnSquishing().AddListener([&](SquishingEvent e) { seen.moves.push_back(e); });
    controller.OnSquishingEnd().AddListener([&](SquishingEvent e) { seen.ends.push_back(e); });

    const int first = controller.PinGroup({4, 5}, {0, 0, 1});
    const int second = controller.PinGroup({7}, {1, 0, 0});
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(controller.GetVerticesGroup(first), (std::vector<int>{4, 5}));
    controller.UpdateGroupOffset(first, {0, 0, 3});
    controller.UnpinGroup(first);

    ASSERT_EQ(seen.starts.size(), 2u);
    EXPECT_EQ(seen.starts[0].offset, Vector3(0, 0, 1));
    EXPECT_EQ(seen.starts[0].offsetDelta, Vector3::Zero());
    ASSERT_EQ(seen.moves.size(), 1u);
    // The delta is taken from the offset before: (0, 0, 3) less (0, 0, 1) gives (0, 0, 2).
    EXPECT_EQ(seen.moves[0].offsetDelta, Vector3(0, 0, 2));
    ASSERT_EQ(seen.ends.size(), 1u);
    EXPECT_EQ(seen.ends[0].verticesGroupId, first);
    EXPECT_EQ(seen.ends[0].offset, Vector3(0, 0, 3)) << "the offset the group was last given";
    EXPECT_EQ(seen.ends[0].offsetDelta, Vector3::Zero());
    EXPECT_EQ(pinner->unpinned, std::vector<int>{first});

    // The recording pinner accepts any id, so these exceptions have to come from the controller's
    // own lookup.
    EXPECT_THROW(controller.UpdateGroupOffset(99, {}), System::KeyNotFoundException);
    EXPECT_THROW(controller.UnpinGroup(99), System::KeyNotFoundException);
    EXPECT_THROW(controller.GetVerticesGroup(99), System::KeyNotFoundException);
}

TEST(SquishingController, UnpinningWithoutAMoveEndsWithThePinnedOffset) {
    SquishingController controller(std::make_shared<RecordingPinner>());
    std::vector<SquishingEvent> ends;
    controller.OnSquishingEnd().AddListener([&](SquishingEvent e) { ends.push_back(e); });
    // The id goes straight from the pin to the release, so the only offset the end event can carry
    // is the one given at pinning.
    controller.UnpinGroup(controller.PinGroup({1}, {0.5f, 0, 0}));
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].offset, Vector3(0.5f, 0, 0));
    EXPECT_EQ(ends[0].offsetDelta, Vector3::Zero());
}

// A ball on its own soft body, its loop running so that pins take effect.
class VerticesPinnerTest : public ::testing::Test {
  protected:
    // The order matters: the body starts in the first frame after it is added, so a step runs
    // before its vertex count is read to size the updater. The bake keeps at most eight springs a
    // vertex and gives the whole ball the same staticity.
    VerticesPinnerTest() {
        auto mesh = RenderTest::Sphere(8, 12);
        body = world.AddBody(mesh, SoftBodyTesting::BakeEdges(*mesh, 8, [](Vector3) { return 0.0f; }));
        world.Step();
        updater = SoftBodyTesting::MakeUpdater(body->VerticesCount());
        body->AddMeshUpdater(updater);
        body->StartUpdateMesh();
    }

    // Declared first, so the world is built before the body and the updater and destroyed after
    // them.
    SoftBodyTesting::SoftBodyWorld world;
    Engine::Ref<UpdateableMesh> body;
    std::shared_ptr<SquishableMeshUpdater> updater;
};

TEST_F(VerticesPinnerTest, NewIdsRunThroughAThousandAndTwentyFourAndExplicitIdsDoNotCount) {
    VerticesPinner pinner(updater);
    const std::vector<int> group{3};
    EXPECT_EQ(pinner.PinGroup(group, {}, 50), 50);
    EXPECT_EQ(pinner.PinGroup(group, {}, -1), 0) << "an explicit id leaves the counter";
    // Zero is taken, so this hands out 1 to 1023 and the next call wraps to 0. Nothing is released
    // in between: 50 comes up again although it was pinned explicitly, so the counter does not
    // skip ids in use. The assert stops at the first wrong id instead of reporting each one after
    // it.
    for (int id = 1; id < VerticesPinner::kGroupIdCount; ++id) ASSERT_EQ(pinner.PinGroup(group, {}, -1), id);
    EXPECT_EQ(pinner.PinGroup(group, {}, -1), 0) << "the 1025th new id";
}

// A group moved to a new offset is still one hold: a single release frees it and the ball
// springs back to rest.
TEST_F(VerticesPinnerTest, AMovedGroupIsFreedByOneRelease) {
    VerticesPinner pinner(updater);
    const int id = pinner.PinGroup({5, 6}, {0, 0, -0.3f}, -1);
    world.Step(10);
    pinner.UpdateGroupOffset(id, {0, 0.2f, -0.3f});
    world.Step(10);
    // The moved offset (0, 0.2, -0.3) is about 0.36 long, so a displacement above 0.2 shows that
    // the group is still held out after the move.
    EXPECT_GT(SoftBodyTesting::LargestDisplacement(*body), 0.2f);
    pinner.UnpinGroup(id);
    pinner.UnpinGroup(id);  // ignored: no longer held
    // An update must not bring a released group back: an offset about 1.7 long would keep the ball
    // far from rest after the 300 steps, which are 6 s.
    pinner.UpdateGroupOffset(id, {1, 1, 1});
    world.Step(300);
    EXPECT_LT(SoftBodyTesting::LargestDisplacement(*body), 0.01f);
}

// The body's animator in its 2 s idle state, with a 1 s state the trigger leads to.
constexpr char kController[] = R"({
  "name": "Body",
  "parameters": [{"name": "Jump", "type": "Trigger"}, {"name": "Loop", "type": "Bool", "default": false}],
  "clips": {"Idle": {"length": 2, "curves": []}, "Jump": {"length": 1, "curves": []}},
  "layers": [{"name": "Base", "defaultState": "Idle", "states": [
    {"name": "Idle", "clip": "Idle", "loop": true,
     "transitions": [{"to": "Jump", "conditions": [{"parameter": "Jump", "mode": "If"}]}]},
    {"name": "Jump", "clip": "Jump", "loop": false, "transitions": []}]}]
})";

// A trigger is waited for as long as the state being left runs; a cancelled wait just ends.
TEST(BubbleGumInstance, PlayTriggerWaitsTheCurrentStateAndEndsQuietlyWhenCancelled) {
    SoftBodyTesting::SoftBodyWorld world;
    auto object = Engine::GameObject::Create("Body");
    auto animator = object->AddComponent<Engine::Animator>();
    animator->SetRuntimeAnimatorController(Engine::AnimatorController::Parse(kController, "Body"));
    auto gum = object->AddComponent<BubbleGumInstance>();
    gum->animator = animator;
    world.Step();
    const int jump = Engine::Animator::StringToHash("Jump");

    auto played = gum->PlayTrigger(jump, Async::CancellationToken::None(), true);
    EXPECT_TRUE(animator->GetBool("Loop"));
    // At 0.02 s a frame the 2 s idle state lasts 100 frames. The wait must still be open after 95
    // (1.9 s) and over after 105 (2.1 s), a margin of five frames either way.
    world.Step(95);
    EXPECT_FALSE(played.IsCompleted()) << "the idle state's 2 s";
    world.Step(10);
    EXPECT_TRUE(played.IsCompleted());

    Async::CancellationTokenSource cancel;
    auto cancelled = gum->PlayTrigger(jump, cancel.Token(), false);
    // Two frames are 0.04 s, far short of either clip, so it is the cancellation that ends this
    // wait. The step after it gives the wait a frame to notice.
    world.Step(2);
    cancel.Cancel();
    world.Step();
    ASSERT_TRUE(cancelled.IsCompleted());
    // Reading the result must not throw either: the cancellation does not reach the caller as an
    // exception.
    EXPECT_NO_THROW(cancelled.GetResult());
}

}  // namespace
