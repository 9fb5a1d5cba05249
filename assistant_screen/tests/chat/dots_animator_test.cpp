// The thinking dots: each dot swells in turn, the cycle repeats without end, and killing it (or
// cancelling its token) hides the dots with their sizes back.
#include <gtest/gtest.h>

#include <vector>

#include "assistant_screen/chat/dots_animator.h"
#include "async/cancellation.h"
#include "engine/objects/objects.h"
#include "engine/testing/virtual_loop.h"

namespace {

using UI::Navigation::Scenes::Main::Screens::AssistantScreen::DotsAnimator;

class Dots : public ::testing::Test {
  protected:
    static constexpr float kAnimationTime = 0.5f, kDelay = 1;

    Dots() {
        loop.RunFrame();
        auto holder = Engine::GameObject::Create("Dots");
        for (int i = 0; i < 3; ++i) {
            auto dot = Engine::GameObject::Create("Dot" + std::to_string(i));
            dot->Transform().SetParent(&holder->Transform(), false);
            dot->Transform().SetLocalScale({1, 1, 1});
        }
        holder->SetActive(false);
        dots = holder->AddComponent<DotsAnimator>();
        dots->SetDotsContainer(Engine::Ref<Engine::Transform>(&holder->Transform()));
        dots->SetTimes(kAnimationTime, kDelay);
    }
    // Which dots are swollen at this moment.
    std::vector<bool> Swollen() const {
        std::vector<bool> swollen;
        for (int i = 0; i < 3; ++i) swollen.push_back(dots->Transform().GetChild(i).LocalScale().x > 1.5f);
        return swollen;
    }
    bool AllAtRest() const {
        for (int i = 0; i < 3; ++i)
            if (dots->Transform().GetChild(i).LocalScale() != Engine::Vector3{1, 1, 1}) return false;
        return true;
    }

    Engine::Testing::VirtualLoop loop;
    Engine::SceneRegistry scenes{&loop.Loop()};
    Engine::Ref<DotsAnimator> dots;
};

TEST_F(Dots, EachDotSwellsInTurnAndTheCycleRepeats) {
    dots->AnimateDots({});
    EXPECT_TRUE(dots->GameObject().ActiveSelf());
    // A cycle lasts delay x 3 + 2 x animation time = 4 s; dot i is at its largest at i + 0.5 s.
    for (double cycle : {0.0, 4.0}) {
        loop.RunFor(cycle == 0 ? 0.5 : 2.0);
        EXPECT_EQ(Swollen(), (std::vector<bool>{true, false, false})) << cycle;
        loop.RunFor(1);
        EXPECT_EQ(Swollen(), (std::vector<bool>{false, true, false})) << cycle;
        loop.RunFor(1);
        EXPECT_EQ(Swollen(), (std::vector<bool>{false, false, true})) << cycle;
    }
    EXPECT_TRUE(dots->IsAnimating());
}

TEST_F(Dots, KillingOrCancellingHidesThemAtRest) {
    for (bool byToken : {false, true}) {
        Async::CancellationTokenSource thinking;
        dots->AnimateDots(thinking.Token());
        loop.RunFor(0.5);
        ASSERT_FALSE(AllAtRest());
        if (byToken)
            thinking.Cancel();
        else
            dots->KillSequence();
        EXPECT_FALSE(dots->GameObject().ActiveSelf());
        EXPECT_FALSE(dots->IsAnimating());
        EXPECT_TRUE(AllAtRest());
        loop.RunFor(2);
        EXPECT_TRUE(AllAtRest());
    }
}

}  // namespace
