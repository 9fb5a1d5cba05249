/*
 * Checks how different value types are interpolated, and the shake and path generators that feed
 * vector tweens. Simple types go through the Linear helper, which ties a local variable to a
 * linear tween, so a quarter of the time means a quarter of the way. Shake offsets and path curves
 * are also examined directly, without frames, before or beside the tweens that play them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "tween/tween.h"
#include "tween_fixture.h"

using Engine::Color;
using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;
using Tween::Ease;

namespace {

class Values : public TweenTest {};

template <class T>
std::shared_ptr<Tween::ValueTweener<T>> Linear(T& slot, T end, float duration) {
    // slot is captured by reference, so the variable must outlive the frames run on the tween.
    return Tween::To([&slot] { return slot; }, [&slot](T v) { slot = v; }, end, duration)
        ->SetEase(Ease::Linear);
}

TEST_F(Values, VectorsAndColoursMoveComponentWise) {
    Vector2 v2(0, 10);
    Vector3 v3(1, 1, 1);
    Color color(0, 0, 0, 1);
    Linear(v2, Vector2(10, 0), 1);
    Linear(v3, Vector3(3, -1, 1), 1);
    Linear(color, Color(1, 0.5f, 0, 0), 1);
    Step(0.25);
    // Components move independently: x goes from 0 to 10 and y from 10 to 0, giving 2.5 and 7.5 at
    // a quarter.
    EXPECT_EQ(v2, Vector2(2.5f, 7.5f));
    EXPECT_EQ(v3, Vector3(1.5f, 0.5f, 1));
    EXPECT_EQ(color, Color(0.25f, 0.125f, 0, 0.75f));
    Step(0.75);
    EXPECT_EQ(color.a, 0);
    EXPECT_EQ(v3.x, 3);
}

TEST_F(Values, RotationsTurnAlongTheShorterArc) {
    Quaternion q = Quaternion::Euler(0, 0, 350);
    // The short arc from 350 to 30 is 40 degrees; half of it ends at 370, which is 10.
    Linear(q, Quaternion::Euler(0, 0, 30), 1);
    Step(0.5);
    EXPECT_NEAR(q.EulerAngles().z, 10, 1e-3f);  // through 0, not back round 180
    Step(0.5);
    EXPECT_EQ(q, Quaternion::Euler(0, 0, 30));
}

TEST_F(Values, RelativeAndIncrementalRotationsAddTurns) {
    Quaternion q = Quaternion::Euler(0, 90, 0);
    Linear(q, Quaternion::Euler(0, 0, 40), 1)->SetRelative()->SetLoops(3, Tween::LoopType::Incremental);
    Step(1.5);
    // One and a half loops of 40 degrees make 60. The turn is multiplied on the right of the start
    // rotation, and the order matters because rotations do not commute.
    EXPECT_EQ(q, Quaternion::Euler(0, 90, 0) * Quaternion::Euler(0, 0, 60));
    Step(1.5);
    EXPECT_EQ(q, Quaternion::Euler(0, 90, 0) * Quaternion::Euler(0, 0, 120));
}

TEST_F(Values, ShakeStaysWithinItsStrengthAndEndsWhereItBegan) {
    Vector3 position(5, 5, 0);
    auto shake = Tween::Shake([&] { return position; }, [&](Vector3 v) { position = v; }, 0.6f,
                              Vector3(8, 8, 0), {.vibrato = 12, .randomness = 90, .fadeOut = false});
    int moves = 0;
    Vector3 last = position;
    // 35 frames of 1/60 s are about 0.583 s, just short of the 0.6 s shake, so it is still running
    // throughout the loop.
    for (int i = 0; i < 35; ++i) {
        Step(1.0 / 60);
        EXPECT_LE((position - Vector3(5, 5, 0)).Magnitude(), 8 * 1.0001f);
        // The strength on z is 0, so that axis must not move at all.
        EXPECT_EQ(position.z, 0);
        if (!(position == last)) ++moves;
        last = position;
    }
    EXPECT_GT(moves, 20);
    Step(0.1);
    EXPECT_EQ(position, Vector3(5, 5, 0));
    EXPECT_FALSE(shake->IsActive());
}

TEST_F(Values, ShakeOffsetsTurnBackAndFade) {
    // A vibrato of 10 over 1 s gives ten offsets plus a closing zero that brings the value home.
    const auto offsets = Tween::ShakeOffsets(1, Vector3(1, 1, 1), {.vibrato = 10, .randomness = 0}, 7);
    ASSERT_EQ(offsets.size(), 11u);
    EXPECT_EQ(offsets.back(), Vector3::Zero());
    // Stops before the last entry, since a zero vector has no direction to compare.
    for (std::size_t i = 1; i + 1 < offsets.size(); ++i) {
        // With no randomness each offset points straight back, a little weaker.
        EXPECT_LT(Vector3::Dot(offsets[i].Normalized(), offsets[i - 1].Normalized()), -0.999f);
        EXPECT_LT(offsets[i].Magnitude(), offsets[i - 1].Magnitude());
    }
    // Equal arguments must give equal offsets, so a shake can be reproduced.
    EXPECT_EQ(Tween::ShakeOffsets(1, Vector3(1, 1, 1), {}, 3),
              Tween::ShakeOffsets(1, Vector3(1, 1, 1), {}, 3));
}

TEST_F(Values, PathsPassEveryWaypointAtAnEvenSpeed) {
    Tween::PathCurve line(Vector3(0, 0, 0), {Vector3(1, 0, 0), Vector3(1, 3, 0)}, Tween::PathType::Linear,
                          10);
    // The legs are 1 and 3 long. At takes a fraction of that length: 0.25 is 1 unit, the first
    // waypoint, and 0.5 is 2 units, one up the second leg.
    EXPECT_FLOAT_EQ(line.Length(), 4);
    EXPECT_EQ(line.At(0.25f), Vector3(1, 0, 0));
    EXPECT_EQ(line.At(0.5f), Vector3(1, 1, 0));

    const std::vector<Vector3> points = {Vector3(2, 2, 0), Vector3(4, 0, 0), Vector3(6, 2, 1)};
    Tween::PathCurve smooth(Vector3(0, 0, 0), points, Tween::PathType::CatmullRom, 10);
    // The right side is the sum of the straight distances between the points; a curve through them
    // must be longer.
    EXPECT_GT(smooth.Length(), 2 * std::sqrt(8.0f) + 3);
    for (const Vector3& p : points) {
        float best = 1e9f;
        // Samples need not land exactly on a waypoint, so the nearest of 1001 is taken and a small
        // gap allowed.
        for (int i = 0; i <= 1000; ++i) best = std::min(best, Vector3::Distance(smooth.At(i / 1000.0f), p));
        EXPECT_LT(best, 0.02f);
    }
    // Even speed: equal steps of fraction cover about equal distances.
    float first = Vector3::Distance(smooth.At(0.1f), smooth.At(0.2f));
    float later = Vector3::Distance(smooth.At(0.7f), smooth.At(0.8f));
    EXPECT_NEAR(first, later, 0.05f * first);

    Vector3 position(0, 0, 0);
    auto path = Tween::Path([&] { return position; }, [&](Vector3 v) { position = v; }, points, 1.5f);
    Step(0.75);
    EXPECT_FALSE(position == Vector3(0, 0, 0));
    Step(0.75);
    EXPECT_EQ(position, Vector3(6, 2, 1));
    // A path without waypoints is refused when it is made.
    EXPECT_THROW(Tween::Path([&] { return position; }, [&](Vector3 v) { position = v; }, {}, 1),
                 System::ArgumentException);
}

}  // namespace
