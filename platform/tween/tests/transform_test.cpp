/*
 * Runs tweens on live scene transforms one virtual frame at a time and compares the transform with
 * values worked out by hand. A test starts its tweens, calls Step to let the loop advance them,
 * then reads position, scale, rotation or rect size back from the object. Linear easing is set
 * where a halfway value is compared, since that makes it plain arithmetic. Tweens are found again
 * by their target, which is what the kill and destroy tests lean on.
 */
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/objects/objects.h"
#include "tween/transform_tweens.h"
#include "tween/tween.h"
#include "tween_fixture.h"

using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;
using Tween::Ease;

namespace {

class TransformTweens : public TweenTest {
  protected:
    // Declared above the objects, so it is constructed before them and destroyed after them.
    Engine::SceneRegistry registry{&Loop().Loop()};
    Engine::Ref<Engine::GameObject> object = Engine::GameObject::Create("Tweened");
    Engine::Transform& transform = object->Transform();
    Engine::Ref<Engine::GameObject> canvas = Engine::GameObject::Create("Canvas");
    Engine::Ref<Engine::GameObject> panel = Engine::GameObject::CreateRect("Panel", canvas->Transform());
    // The cast is unchecked; it holds because CreateRect gives panel a RectTransform.
    Engine::RectTransform& rect = static_cast<Engine::RectTransform&>(panel->Transform());
};

TEST_F(TransformTweens, MovesAndScalesReachTheirEnds) {
    transform.SetLocalScale(Vector3(2, 2, 2));
    Tween::DOMove(&transform, Vector3(4, 0, 0), 1)->SetEase(Ease::Linear);
    // Only y is driven: 2 + (4 - 2) * 0.5 = 3 at half time, while x and z must stay 2.
    Tween::DOScaleY(&transform, 4, 1)->SetEase(Ease::Linear);
    Step(0.5);
    EXPECT_EQ(transform.Position(), Vector3(2, 0, 0));
    EXPECT_EQ(transform.LocalScale(), Vector3(2, 3, 2));
    Step(0.5);
    EXPECT_EQ(transform.Position().x, 4);
    EXPECT_EQ(transform.LocalScale().y, 4);

    Tween::DOLocalMoveZ(&transform, -1, 0.5f);
    Tween::DOScale(&transform, 1, 0.5f);
    Step(0.5);
    EXPECT_EQ(transform.LocalPosition(), Vector3(4, 0, -1));
    EXPECT_EQ(transform.LocalScale(), Vector3(1, 1, 1));
}

TEST_F(TransformTweens, PopInFromZeroOvershootsThenPlaysBackToZero) {
    // An element that pops in after a short pause and can be sent back the same way.
    auto sequence =
        Tween::NewSequence()
            ->AppendInterval(0.1f)
            ->Append(Tween::DOScale(&transform, 1, 0.3f)->SetEase(Ease::OutBack)->From(Vector3(0, 0, 0)))
            ->SetAutoKill(false);
    // From writes the start value at once, although the scale tween waits behind the 0.1 s
    // interval.
    EXPECT_EQ(transform.LocalScale(), Vector3(0, 0, 0));
    Step(0.1);
    EXPECT_EQ(transform.LocalScale(), Vector3(0, 0, 0));
    float peak = 0;
    // Thirty frames of 0.01 s span the 0.3 s tween. The peak is gathered along the way because
    // OutBack passes 1 and then settles on it, so the end alone would not show the overshoot.
    for (int i = 0; i < 30; ++i) {
        Step(0.01);
        peak = std::max(peak, transform.LocalScale().x);
    }
    EXPECT_GT(peak, 1.05f);
    EXPECT_EQ(transform.LocalScale(), Vector3(1, 1, 1));
    EXPECT_TRUE(sequence->IsComplete());
    // Possible only because SetAutoKill(false) keeps the finished sequence. Going back takes the
    // full 0.4 s, pause included.
    sequence->PlayBackwards();
    Step(0.4);
    EXPECT_EQ(transform.LocalScale(), Vector3(0, 0, 0));
}

TEST_F(TransformTweens, RotationsTakeTheShortWayOrTheWholeTurn) {
    transform.SetEulerAngles(Vector3(0, 0, 350));
    // From 350 to 10 the short way is 20 degrees through 0, so half time gives 0; plain
    // interpolation of the numbers would give 180.
    Tween::DORotate(&transform, Vector3(0, 0, 10), 1)->SetEase(Ease::Linear);
    Step(0.5);
    EXPECT_NEAR(transform.EulerAngles().z, 0, 1e-3f);
    Step(0.5);
    EXPECT_EQ(transform.Rotation(), Quaternion::Euler(0, 0, 10));

    transform.SetLocalEulerAngles(Vector3(0, 0, 0));
    // 0 and 360 are the same orientation, so a shortest-arc turn would not move at all.
    // FastBeyond360 keeps the whole turn, which is at 180 halfway.
    Tween::DOLocalRotate(&transform, Vector3(0, 360, 0), 1, Tween::RotateMode::FastBeyond360)
        ->SetEase(Ease::Linear);
    Step(0.5);
    EXPECT_NEAR(transform.LocalEulerAngles().y, 180, 1e-3f);

    // Ends the half-finished turn, which would otherwise keep writing the rotation alongside the
    // next tween.
    Tween::Kill(&transform);
    Tween::DORotateQuaternion(&transform, Quaternion::Euler(90, 0, 0), 0.5f);
    Step(0.5);
    EXPECT_EQ(transform.Rotation(), Quaternion::Euler(90, 0, 0));
}

TEST_F(TransformTweens, RectTweensMoveAnchorsAndSizes) {
    rect.SetSizeDelta(Vector2(100, 50));
    Tween::DOAnchorPosX(&rect, 30, 1)->SetEase(Ease::Linear);
    // The x and y tweens share one anchored position, so each must leave the other's component
    // alone. Halfway they give 15 and -5.
    Tween::DOAnchorPosY(&rect, -10, 1)->SetEase(Ease::Linear);
    Tween::DOWidth(&rect, 200, 1)->SetEase(Ease::Linear);
    Step(0.5);
    EXPECT_EQ(rect.AnchoredPosition(), Vector2(15, -5));
    EXPECT_FLOAT_EQ(rect.Width(), 150);
    EXPECT_FLOAT_EQ(rect.Height(), 50);
    Step(0.5);
    EXPECT_EQ(rect.AnchoredPosition(), Vector2(30, -10));
    EXPECT_FLOAT_EQ(rect.Width(), 200);

    // Without fading the offset keeps its strength, so it still shows at half time. The shake then
    // returns to the position it started from.
    auto shake = Tween::DOShakeAnchorPos(&rect, 0.6f, Vector2(8, 8), {.vibrato = 12, .fadeOut = false});
    Step(0.3);
    EXPECT_FALSE(rect.AnchoredPosition() == Vector2(30, -10));
    Step(0.3);
    EXPECT_EQ(rect.AnchoredPosition(), Vector2(30, -10));
}

TEST_F(TransformTweens, EveryHandleOfAnObjectNamesTheSameTarget) {
    Tween::DOScale(&rect, 2, 1);
    // The tweens are made through a raw pointer and a Ref, then queried and killed through
    // base-class handles. A kill count of 2 shows they share one target.
    Tween::DOAnchorPos(Engine::Ref<Engine::RectTransform>(&rect), Vector2(1, 1), 1);
    EXPECT_TRUE(Tween::IsTweening(Engine::Ref<Engine::Transform>(&rect)));
    EXPECT_EQ(Tween::Kill(&panel->Transform()), 2);
    EXPECT_FALSE(Tween::IsTweening(&rect));
}

TEST_F(TransformTweens, ADestroyedObjectIsLeftAloneAndItsTweensEnd) {
    Engine::LogCapture log;
    int completes = 0;
    auto move = Tween::DOMove(&transform, Vector3(10, 0, 0), 1)->OnComplete([&] { ++completes; });
    auto path = Tween::DOPath(&transform, {Vector3(1, 1, 0), Vector3(2, 0, 0)}, 1);
    Step(0.5);
    // Destroyed halfway, so the next frame finds both tweens without a target. They must end
    // without completing and without logging anything.
    Engine::DestroyImmediate(object);
    Step(0.5);
    EXPECT_FALSE(move->IsActive());
    EXPECT_FALSE(path->IsActive());
    EXPECT_EQ(completes, 0);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_THROW(Tween::DOMove(Engine::Ref<Engine::Transform>(), Vector3(), 1),
                 System::ArgumentNullException);
}

TEST_F(TransformTweens, PathsAndShakesEndWhereTheyShould) {
    transform.SetPosition(Vector3(0, 0, 0));
    auto path = Tween::DOPath(&transform, {Vector3(1, 2, 0), Vector3(3, 0, 0)}, 1);
    Step(0.5);
    // A straight line to (3, 0, 0) would keep y at 0, so this height shows the path bends towards
    // its first waypoint.
    EXPECT_GT(transform.Position().y, 0.5f);
    Step(0.5);
    EXPECT_EQ(transform.Position(), Vector3(3, 0, 0));

    Tween::DOShakePosition(&transform, 0.6f, 8, {.vibrato = 12, .randomness = 90, .fadeOut = false});
    Step(0.2);
    EXPECT_FALSE(transform.Position() == Vector3(3, 0, 0));
    // The offset may be no longer than the strength of 8; the small factor allows for float
    // rounding.
    EXPECT_LE(Vector3::Distance(transform.Position(), Vector3(3, 0, 0)), 8 * 1.0001f);
    Step(0.4);
    EXPECT_EQ(transform.Position(), Vector3(3, 0, 0));
}

}  // namespace
