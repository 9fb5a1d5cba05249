/*
 * Checks how the scale, fade and offset animations start, finish, stop and run backwards, on a
 * simulated clock that a test advances frame by frame. The usual path is to build an inactive
 * object, add an animation and set its fields, activate the object so that the animation starts,
 * then run frames and read scale, alpha or position. The order matters because enabling is what
 * reads the fields and puts the element in its start state. The timings rest on a default duration
 * of 0.3 s. A parameterised suite at the end puts one animation of each kind through the same
 * entrance and exit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "engine/objects/destroy.h"
#include "engine/objects/game_object.h"
#include "engine/objects/scene_registry.h"
#include "engine/testing/virtual_loop.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "ui/components/animations/component_animations.h"

using namespace UI::Animations;

namespace {
class ComponentAnimationsTest : public ::testing::Test {
  protected:
    // The members, the scene registry among them, are already built when this body runs. The first
    // frame is spent here so that the frames of a test advance time.
    ComponentAnimationsTest() { loop.RunFrame(); }

    // An inactive object, so that fields can be set before the first enable.
    template <class T>
    Engine::Ref<T> Make(Engine::Ref<Engine::GameObject>& object) {
        // The caller's reference is an out parameter and is overwritten; the return value is the
        // component, so a test holds both.
        object = Engine::GameObject::Create("Element");
        object->SetActive(false);
        return object->AddComponent<T>();
    }
    float ScaleX(const Engine::Ref<Engine::GameObject>& object) { return object->Transform().LocalScale().x; }

    Engine::Testing::VirtualLoop loop;
    // Takes a pointer into loop, so it must be declared after it: it is then built later and
    // destroyed earlier.
    Engine::SceneRegistry scenes{&loop.Loop()};
};
}  // namespace

TEST_F(ComponentAnimationsTest, DefaultsPopScaleOvershootingFadeInAndLeaveOffsetInPlace) {
    Engine::Ref<Engine::GameObject> popped, faded, offset;
    Make<ComponentScaleAnimation>(popped);
    faded = Engine::GameObject::Create("Faded");
    faded->SetActive(false);
    auto group = faded->AddComponent<Engine::UI::CanvasGroup>();
    faded->AddComponent<ComponentFadeAnimation>();
    Make<ComponentOffsetAnimation>(offset);
    // The resting position is set while the object is inactive. With the default offset the
    // animation must leave exactly this position, both on enable and at the end.
    offset->Transform().SetLocalPosition({3, 4, 0});
    popped->SetActive(true);
    faded->SetActive(true);
    offset->SetActive(true);
    EXPECT_FLOAT_EQ(ScaleX(popped), 0);
    EXPECT_FLOAT_EQ(group->Alpha(), 0);
    float peak = 0;
    for (int i = 0; i < 30; ++i) {
        // 30 frames of 0.01 s make 0.3 s, the whole default duration. The peak is sampled on each
        // frame because the overshoot has gone again by the last one.
        loop.RunFrame(0.01);
        peak = std::max(peak, ScaleX(popped));
    }
    EXPECT_GT(peak, 1.01f);  // OutBack overshoots before settling
    EXPECT_FLOAT_EQ(ScaleX(popped), 1);
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    EXPECT_EQ(offset->Transform().LocalPosition(), Engine::Vector3(3, 4, 0));
}

TEST_F(ComponentAnimationsTest, EveryEnableRestartsFromTheStartAndDisableKillsWhereItStands) {
    Engine::Ref<Engine::GameObject> object;
    auto animation = Make<ComponentOffsetAnimation>(object);
    animation->fromOffset = {100, 0, 0};
    animation->ease = Tween::Ease::Linear;
    object->SetActive(true);
    EXPECT_FLOAT_EQ(object->Transform().LocalPosition().x, 100);
    // 0.15 s is half of the duration, so a linear move from 100 to 0 stands near 50. One frame
    // moves about 3.3 units, so the tolerance of 1 is less than a frame.
    loop.RunFrames(15, 0.01);
    float midway = object->Transform().LocalPosition().x;
    EXPECT_NEAR(midway, 50, 1);
    object->SetActive(false);
    // Longer than the 0.15 s that were left, so a sequence that was still running would have
    // reached 0 by now.
    loop.RunFrames(30, 0.01);
    EXPECT_FLOAT_EQ(object->Transform().LocalPosition().x, midway);
    animation->PlayBackwards();  // the sequence was killed: nothing moves
    loop.RunFrames(10, 0.01);
    EXPECT_FLOAT_EQ(object->Transform().LocalPosition().x, midway);
    object->SetActive(true);
    // Exactly 100, not midway plus 100: the offset is counted from the original resting place, not
    // from where the disable left the element.
    EXPECT_FLOAT_EQ(object->Transform().LocalPosition().x, 100);
}

TEST_F(ComponentAnimationsTest, PlayBackwardsAsyncWaitsDelayPlusDurationWhateverTheSequenceDoes) {
    Engine::Ref<Engine::GameObject> object;
    auto animation = Make<ComponentScaleAnimation>(object);
    animation->delay = 0.1f;
    animation->loops = -1;  // never ends by itself
    object->SetActive(true);
    // 0.5 s is more than the delay and one pass (0.1 + 0.3), so the endless sequence is already
    // past its first loop.
    loop.RunFrames(10, 0.05);
    auto wait = animation->PlayBackwardsAsync();
    // The wait is 0.1 + 0.3 = 0.4 s: seven frames give 0.35 s and fall short, two more give 0.45
    // s. Waiting for the sequence itself would not end with endless loops.
    loop.RunFrames(7, 0.05);  // 0.35 s
    EXPECT_FALSE(wait.IsCompleted());
    loop.RunFrames(2, 0.05);
    EXPECT_TRUE(wait.IsCompleted());
}

TEST_F(ComponentAnimationsTest, PlayAsyncEndsWithTheSequence) {
    Engine::Ref<Engine::GameObject> object;
    auto animation = Make<ComponentScaleAnimation>(object);
    animation->activateOnEnable = false;
    object->SetActive(true);
    EXPECT_FLOAT_EQ(ScaleX(object), 1);  // no play without activateOnEnable
    auto played = animation->PlayAsync();
    // 0.2 s is inside the 0.3 s pass; the next 15 frames bring the total to 0.35 s, just beyond
    // it.
    loop.RunFrames(20, 0.01);
    EXPECT_FALSE(played.IsCompleted());
    loop.RunFrames(15, 0.01);
    EXPECT_TRUE(played.IsCompleted());
}

TEST_F(ComponentAnimationsTest, ButtonClickRestartsItsScaleAnimation) {
    auto object = Engine::GameObject::Create("Button");
    object->SetActive(false);
    object->AddComponent<Engine::UI::Button>();
    auto animation = object->AddComponent<ButtonScaleAnimation>();
    animation->activateOnEnable = false;
    // Activated after the flag is cleared, so enabling plays nothing and the click is what starts
    // the animation.
    object->SetActive(true);
    object->GetComponent<Engine::UI::Button>()->OnClick().Invoke();
    loop.RunFrames(20, 0.01);
    EXPECT_GT(ScaleX(object), 0.5f);
    object->GetComponent<Engine::UI::Button>()->OnClick().Invoke();
    // Read without running a frame: the second click puts the scale back to 0 at once instead of
    // letting the first run go on.
    EXPECT_FLOAT_EQ(ScaleX(object), 0);
    Engine::DestroyImmediate(object);
}

namespace {

// One exit animation of each kind: where the element stands when the sequence has run out
// forwards, and where it started.
struct BackwardsCase {
    const char* name;
    // Adds the animation, and whatever it needs, to a still inactive object. The common base type
    // lets the test set the delay and play backwards without knowing the kind.
    std::function<Engine::Ref<BaseComponentAnimation>(Engine::GameObject&)> add;
    std::function<float(Engine::GameObject&)> read;
    float start;
    float end;
    // GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
    // raw bytes of the struct.
    friend void PrintTo(const BackwardsCase& c, std::ostream* os) { *os << c.name; }
};

class ComponentAnimationsBackwards : public ComponentAnimationsTest,
                                     public ::testing::WithParamInterface<BackwardsCase> {};

}  // namespace

// Screens leave by playing their elements' animations backwards once they have finished: each
// element must come back to its start state, not stay where the entrance left it.
TEST_P(ComponentAnimationsBackwards, AFinishedAnimationPlayedBackwardsEndsWhereItStarted) {
    const auto& c = GetParam();
    auto object = Engine::GameObject::Create("Element");
    object->SetActive(false);
    // A resting x other than 0 shows that the offset is added to the position: the Offset case
    // starts at 10 - 200 = -190 and ends at 10.
    object->Transform().SetLocalPosition({10, 0, 0});
    auto animation = c.add(*object);
    animation->delay = 0.1f;
    object->SetActive(true);
    // Read before a frame has run, so the start state must already show while the delay of 0.1 s
    // is pending.
    EXPECT_FLOAT_EQ(c.read(*object), c.start);
    loop.RunFor(1);
    // Stops the test on failure, since a return to the start proves nothing if the element never
    // left it.
    ASSERT_FLOAT_EQ(c.read(*object), c.end) << "the entrance has finished";

    auto left = animation->PlayBackwardsAsync();
    loop.RunUntil([&] { return left.IsCompleted(); });
    // Runs a little past the end of the wait, so the element must have arrived and must also stay
    // at its start.
    loop.RunFor(0.1);
    EXPECT_FLOAT_EQ(c.read(*object), c.start);
}

INSTANTIATE_TEST_SUITE_P(
    ExitAnimations, ComponentAnimationsBackwards,
    ::testing::Values(
        BackwardsCase{
            "Fade",
            [](Engine::GameObject& o) -> Engine::Ref<BaseComponentAnimation> {
                o.AddComponent<Engine::UI::CanvasGroup>();
                return o.AddComponent<ComponentFadeAnimation>();
            },
            [](Engine::GameObject& o) { return o.GetComponent<Engine::UI::CanvasGroup>()->Alpha(); }, 0, 1},
        BackwardsCase{"Offset",
                      [](Engine::GameObject& o) -> Engine::Ref<BaseComponentAnimation> {
                          auto offset = o.AddComponent<ComponentOffsetAnimation>();
                          offset->fromOffset = {-200, 0, 0};
                          return offset;
                      },
                      [](Engine::GameObject& o) { return o.Transform().LocalPosition().x; }, -190, 10},
        BackwardsCase{"Scale",
                      [](Engine::GameObject& o) -> Engine::Ref<BaseComponentAnimation> {
                          return o.AddComponent<ComponentScaleAnimation>();
                      },
                      [](Engine::GameObject& o) { return o.Transform().LocalScale().x; }, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });
