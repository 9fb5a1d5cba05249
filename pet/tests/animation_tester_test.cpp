// The testers' animation menu, tapped on the 1000 x 1000 test screen: hidden until its hot spot is
// tapped, triggers fired on every animator, the menu out of the way while a one-shot plays, and
// "Stop" ending a loop.
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/objects/destroy.h"
#include "engine/rendering/screen_overlay.h"
#include "engine/testing/ui_world.h"
#include "pet/debug/animation_tester.h"

namespace {

using Game::Mooble::Debug::AnimationTester;

// Wave lasts 1 s and Blink 0.5 s; both are entered from any state by their trigger and return to
// Idle at the end. Loop is declared but no transition reads it, so setting it does not keep a
// state running. Wave stands before Blink on purpose for the test of the order.
constexpr const char* kController = R"({
  "name": "Tester",
  "parameters": [{"name": "Wave", "type": "Trigger"}, {"name": "Blink", "type": "Trigger"},
                 {"name": "Loop", "type": "Bool", "default": false}, {"name": "Mood", "type": "Int"}],
  "clips": {"Idle": {"length": 2, "curves": []}, "Wave": {"length": 1, "curves": []},
            "Blink": {"length": 0.5, "curves": []}},
  "layers": [{"name": "Base", "defaultState": "Idle", "states": [
    {"name": "Idle", "clip": "Idle", "loop": true, "transitions": []},
    {"name": "Wave", "clip": "Wave", "transitions": [{"to": "Idle", "exitTime": 1}]},
    {"name": "Blink", "clip": "Blink", "transitions": [{"to": "Idle", "exitTime": 1}]}],
    "anyStateTransitions": [
      {"to": "Wave", "canTransitionToSelf": false, "conditions": [{"parameter": "Wave", "mode": "If"}]},
      {"to": "Blink", "canTransitionToSelf": false, "conditions": [{"parameter": "Blink", "mode": "If"}]}]}]
})";

// Puts the tester on a pet with two animators of the same controller, so that a trigger sent to
// just one of them would be noticed.
class AnimationTesterTest : public UiTest::UiWorld {
  protected:
    AnimationTesterTest() {
        auto pet = Engine::GameObject::Create("Pet");
        for (int i = 0; i < 2; ++i) {
            auto holder = Engine::GameObject::Create("Animator", pet->Transform());
            auto animator = holder->AddComponent<Engine::Animator>();
            animator->SetRuntimeAnimatorController(Engine::AnimatorController::Parse(kController, "Tester"));
            animators.push_back(animator);
        }
        tester = pet->AddComponent<AnimationTester>();
        tester->animators = animators;
        // The list is filled by hand after the animators are set, because the trigger names come
        // from the first of them.
        tester->FillTriggers();
        root = pet;
        loop.RunFrame();
    }
    ~AnimationTesterTest() override {
        // The pet is destroyed and a frame run while the loop and the test world still exist, so
        // the tester leaves before they do.
        Engine::Destroy(*root);
        loop.RunFrame();
    }

    // At s = 1000 / 375: buttons 320 x 80, 26.7 apart, the first row 133.3 from the top.
    void TapGui(float x, float y) {
        // The menu measures y down from the top and the tap counts it up from the bottom, so row 0
        // at 173 is tapped at 1000 - 173 = 827.
        ui.TapAt({x, 1000 - y});
        loop.RunFrame();
    }
    void TapHotSpot() { TapGui(500, 173); }
    // The column stands at the right edge: 1000 - 26.7 - 160 gives a centre of about 813. Rows are
    // 80 + 26.7 = 106.7 apart from a first centre of 133.3 + 40, so row 3 lies at about 493.
    void TapColumnRow(int row) { TapGui(813, 173 + static_cast<float>(row) * 106.7f); }

    // Looks at the second animator, since the first is the one the menu takes its triggers from.
    bool In(const char* state) const { return animators[1]->GetCurrentAnimatorStateInfo(0).IsName(state); }

    std::vector<Engine::Ref<Engine::Animator>> animators;
    Engine::Ref<AnimationTester> tester;
    Engine::Ref<Engine::GameObject> root;
};

// The names come out sorted, not in the controller's order, and the Bool and Int parameters are
// left out. The row numbers used by the other tests rest on this order.
TEST_F(AnimationTesterTest, OffersTheFirstAnimatorsTriggersByName) {
    EXPECT_EQ(tester->triggers, (std::vector<std::string>{"Blink", "Wave"}));
}

TEST_F(AnimationTesterTest, DrawsNothingUnlessShownInTheBuild) {
    // showInBuild has not been set here, so even the tap that would open the menu must have no
    // effect.
    TapHotSpot();
    EXPECT_FALSE(tester->Active());
    EXPECT_TRUE(Engine::ScreenOverlay::Draws().empty());
}

TEST_F(AnimationTesterTest, AOneShotTriggerPlaysOnEveryAnimatorWithTheMenuOutOfTheWay) {
    tester->showInBuild = true;
    TapHotSpot();
    ASSERT_TRUE(tester->Active());
    TapColumnRow(3);  // "Wave", below "<< Hide", "Loop Anim" and "Blink"
    loop.RunFrame();
    EXPECT_TRUE(In("Wave"));
    EXPECT_TRUE(animators[0]->GetCurrentAnimatorStateInfo(0).IsName("Wave"));
    EXPECT_TRUE(tester->Locked());
    // The same tap that hides an open menu. While the tester is locked there is no button under
    // it, so Active stays true.
    TapColumnRow(0);
    EXPECT_TRUE(tester->Active()) << "no menu to hide while the animation plays";
    // Wave takes 1 s, so after 1.2 s the animator has returned to Idle and the lock is released.
    loop.RunFor(1.2);
    EXPECT_FALSE(tester->Locked());
    TapColumnRow(0);
    EXPECT_FALSE(tester->Active()) << "\"<< Hide\" closes it";
}

TEST_F(AnimationTesterTest, ALoopRunsUntilStopThenPlaysOut) {
    tester->showInBuild = true;
    TapHotSpot();
    TapColumnRow(1);  // "Loop Anim"
    EXPECT_TRUE(tester->Looping());
    EXPECT_TRUE(animators[0]->GetBool("Loop"));
    TapColumnRow(2);  // "Blink"
    // Blink is over after 0.5 s, so a lock still held at 2 s comes from the loop switch and not
    // from the clip.
    loop.RunFor(2);
    EXPECT_TRUE(tester->Locked()) << "a loop stays until stopped";
    // Row 1 held the loop toggle; while locked it holds the stop button, and the same tap now ends
    // the loop.
    TapColumnRow(1);  // "Stop" in the toggle's place
    EXPECT_FALSE(tester->Looping());
    EXPECT_FALSE(animators[1]->GetBool("Loop"));
    EXPECT_TRUE(tester->Locked()) << "until the state now playing is over";
    loop.RunFor(2.2);  // this controller does not loop on "Loop": it is back in "Idle", 2 s long
    EXPECT_FALSE(tester->Locked());
}

}  // namespace
