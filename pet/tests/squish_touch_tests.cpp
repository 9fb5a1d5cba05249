#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/raycaster.h"
#include "engine/ui/screen.h"
#include "squish_test_support.h"

namespace {

using namespace SquishTesting;
using SoftBodyTesting::LargestDisplacement;

class SquishTouchTest : public SquishStage {
  protected:
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    int ends = 0;
};

// A child drags a finger across the pet's belly: the belly dents where the finger went down (the
// drag does not move the dent), springs back when the finger is lifted, and the simulation stops
// three seconds later.
TEST_F(SquishTouchTest, AScriptedDragSquishesThePetAndItSpringsBack) {
    Compose();
    bubbleGum->OnSquishingEnd = [this] { ++ends; };
    const auto before = Picture();
    EXPECT_TRUE(RenderTest::MatchesReference(before, "squish_before"));

    const Vector2 at = Belly();
    script->Press(0, at).NextFrame();
    for (int i = 1; i <= 12; ++i) script->Move(0, {at.x + 2.0f * i, at.y}).NextFrame();
    Frames(14);
    ASSERT_TRUE(body->IsUpdating());
    const float dent = LargestDisplacement(*body);
    EXPECT_GT(dent, 0.2f) << "the belly is pressed in";
    const auto during = Picture();
    EXPECT_TRUE(RenderTest::MatchesReference(during, "squish_during"));

    script->Release(0, {at.x + 24, at.y}).NextFrame();
    Frames(2);
    EXPECT_EQ(ends, 1);
    // 3 s of scaled time after the release the loop ends; until then it springs back.
    Frames(145);
    EXPECT_TRUE(body->IsUpdating());
    Frames(10);
    EXPECT_FALSE(body->IsUpdating());
    EXPECT_LT(LargestDisplacement(*body), 0.02f) << "back at rest";
    EXPECT_TRUE(RenderTest::MatchesReference(Picture(), "squish_after"));
}

TEST_F(SquishTouchTest, TwoFingersHoldTheBodyUntilTheLastIsLiftedAndANewTouchCancelsTheStop) {
    Compose();
    bubbleGum->OnSquishingEnd = [this] { ++ends; };
    const Vector2 left = ScreenOf({0.4f, 0.9f, 0.85f}), right = ScreenOf({-0.4f, 0.9f, 0.85f});
    script->Press(0, left).NextFrame().Press(1, right).NextFrame();
    Frames(10);
    script->Release(0, left).NextFrame();
    Frames(200);
    EXPECT_EQ(ends, 1) << "raised for each finger lifted";
    EXPECT_TRUE(body->IsUpdating()) << "the second finger still holds the body";
    EXPECT_GT(LargestDisplacement(*body), 0.2f);

    script->Release(1, right).NextFrame();
    Frames(100);
    EXPECT_EQ(ends, 2);
    script->Press(0, left).NextFrame();
    Frames(100);
    EXPECT_TRUE(body->IsUpdating()) << "the new touch cancelled the pending stop";
    script->Release(0, left).NextFrame();
    Frames(160);
    EXPECT_FALSE(body->IsUpdating());
}

// Touches that must not squish: beside the body, on the floor-fixed bottom and over the UI. None
// starts the simulation, and their releases do nothing.
TEST_F(SquishTouchTest, TouchesBesideTheBodyOnItsFixedBottomOrOnTheUiDoNothing) {
    Engine::Screen::SetSize(kWidth, kHeight);
    auto canvasObject = Engine::GameObject::Create("canvas");
    canvasObject->AddComponent<Engine::RectTransform>();
    canvasObject->AddComponent<Engine::UI::Canvas>();
    canvasObject->AddComponent<Engine::UI::GraphicRaycaster>();
    auto button = Engine::GameObject::CreateRect("button", canvasObject->Transform());
    auto rect = button->GetComponent<Engine::RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetPivot({0, 0});
    const Vector2 onButton = ScreenOf({-0.3f, 1.2f, 0.8f});
    rect->SetSizeDelta({20, 20});
    rect->SetAnchoredPosition({onButton.x - 10, onButton.y - 10});
    button->AddComponent<Engine::UI::Image>();
    Compose();
    bubbleGum->OnSquishingEnd = [this] { ++ends; };

    const Vector2 beside = ScreenOf({1.5f, 0.9f, 0}), bottom = ScreenOf({0, 0.02f, 0.9f});
    for (Vector2 at : {beside, bottom, onButton}) {
        script->Press(0, at).NextFrame().Release(0, at).NextFrame();
        Frames(3);
        EXPECT_FALSE(body->IsUpdating()) << at.x << ", " << at.y;
    }
    EXPECT_EQ(ends, 0);
    Engine::Screen::Reset();
}

TEST_F(SquishTouchTest, ARayAlongTheDragPlaneMeetsItAtItsOrigin) {
    Compose();
    auto raycaster = scene->Container().Resolve<Game::Squishing::ManualSquishingRaycaster>();
    // The plane faces the body's forward axis (+z) at the plane distance.
    const Engine::Ray along({1, 2, 3}, {1, 0, 0});
    const Vector3 met = raycaster->RaycastPlane(along);
    EXPECT_EQ(met, Vector3(1, 2, 3));
    const Engine::Ray behind({0, 1, 5}, {0, 0, 1});
    EXPECT_NEAR(raycaster->RaycastPlane(behind).z, kPlaneDistance, 1e-5f) << "a crossing behind the origin";
}

// Taking the squishing away while a finger holds the body puts the body back at rest and ends its
// simulation; the finger's release then finds nothing to free.
TEST_F(SquishTouchTest, DestroyingTheSquishingInstallerPutsTheBodyBackAtRest) {
    Compose();
    script->Press(0, Belly()).NextFrame();
    Frames(10);
    ASSERT_GT(LargestDisplacement(*body), 0.2f);
    Engine::Destroy(squishing);
    Frames(3);
    EXPECT_FALSE(body->IsUpdating());
    EXPECT_EQ(LargestDisplacement(*body), 0.0f);
    script->Release(0, Belly()).NextFrame();
    Frames(2);
}

}  // namespace
