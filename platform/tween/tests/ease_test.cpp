/*
 * Checks the easing functions as pure functions from progress to eased value. Every curve has to
 * meet its ends exactly and approach them without a visible jump. Sample values then pin down the
 * formulas, a symmetry test covers the in-out curves, and the last tests cover shape parameters
 * and the default.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tween/ease.h"

using Tween::Ease;

namespace {

// Kept by hand: a new curve is covered by the end point and continuity tests only once it is
// listed here.
constexpr Ease kAll[] = {
    Ease::Linear,       Ease::InSine,  Ease::OutSine,  Ease::InOutSine,  Ease::InQuad,    Ease::OutQuad,
    Ease::InOutQuad,    Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,
    Ease::InOutQuart,   Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, Ease::InExpo,    Ease::OutExpo,
    Ease::InOutExpo,    Ease::InCirc,  Ease::OutCirc,  Ease::InOutCirc,  Ease::InElastic, Ease::OutElastic,
    Ease::InOutElastic, Ease::InBack,  Ease::OutBack,  Ease::InOutBack,  Ease::InBounce,  Ease::OutBounce,
    Ease::InOutBounce,
};

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    for (Ease ease : kAll) {
        SCOPED_TRACE(Tween::ToString(ease));
        EXPECT_EQ(Tween::Evaluate(ease, 0), 0.0f);
        // Compared exactly, not nearly, so that a finished tween can land on its end value without
        // rounding error.
        EXPECT_EQ(Tween::Evaluate(ease, 1), 1.0f);
        // Outside the unit range the curve holds its ends.
        EXPECT_EQ(Tween::Evaluate(ease, -0.5f), 0.0f);
        EXPECT_EQ(Tween::Evaluate(ease, 1.5f), 1.0f);
        // NaN fails every ordered comparison, so simple range checks would let it through into the
        // result.
        EXPECT_EQ(Tween::Evaluate(ease, NAN), 0.0f);
    }
}

TEST(Ease, EveryCurveIsContinuousNearItsEnds) {
    for (Ease ease : kAll) {
        SCOPED_TRACE(Tween::ToString(ease));
        // The tolerance leaves room for steep starts: a circular ease-out at 1e-6 is already about
        // sqrt(2e-6), or 0.0014, and an exponential ease-in about 2^-10.
        EXPECT_NEAR(Tween::Evaluate(ease, 1e-6f), 0.0f, 0.01f);
        EXPECT_NEAR(Tween::Evaluate(ease, 1 - 1e-6f), 1.0f, 0.01f);
    }
}

struct Point {
    Ease ease;
    float t;
    float expected;
};

TEST(Ease, KnownValues) {
    // Most points sit at 0.5, where results are easy to work out: InExpo gives 2^-5 = 0.03125, and
    // InOutQuad at 0.25 gives 2 * 0.25 * 0.25 = 0.125. Back and elastic curves may leave the range
    // 0 to 1, so results must not be clamped.
    const std::vector<Point> points = {
        {Ease::Linear, 0.25f, 0.25f},        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},    {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},      {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},     {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},    {Ease::InSine, 0.5f, 0.29289322f},
        {Ease::OutSine, 0.5f, 0.70710678f},  {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},     {Ease::InCirc, 0.5f, 0.1339746f},
        {Ease::OutCirc, 0.5f, 0.8660254f},   {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},   {Ease::InOutBack, 0.25f, -0.0996818f},
        {Ease::OutBounce, 0.5f, 0.765625f},  {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutElastic, 0.5f, 1.015625f}, {Ease::InElastic, 0.5f, -0.015625f},
    };
    for (const auto& p : points) {
        SCOPED_TRACE(std::string(Tween::ToString(p.ease)) + " at " + std::to_string(p.t));
        EXPECT_NEAR(Tween::Evaluate(p.ease, p.t), p.expected, 1e-5f);
    }
}

TEST(Ease, InOutCurvesPassTheMiddleAndMirrorTheirHalves) {
    const Ease inOut[] = {Ease::InOutSine,  Ease::InOutQuad,  Ease::InOutCubic, Ease::InOutQuart,
                          Ease::InOutQuint, Ease::InOutExpo,  Ease::InOutCirc,  Ease::InOutElastic,
                          Ease::InOutBack,  Ease::InOutBounce};
    for (Ease ease : inOut) {
        SCOPED_TRACE(Tween::ToString(ease));
        EXPECT_NEAR(Tween::Evaluate(ease, 0.5f), 0.5f, 1e-6f);
        // The second half is the first one turned around the middle. InOutQuad at 0.1 gives 0.02
        // and at 0.9 gives 0.98, and these add up to 1.
        for (float t : {0.1f, 0.2f, 0.3f, 0.45f})
            EXPECT_NEAR(Tween::Evaluate(ease, t), 1 - Tween::Evaluate(ease, 1 - t), 1e-5f);
    }
}

TEST(Ease, BackOvershootAndElasticShapeFollowTheirParameters) {
    // With no overshoot the back formula shrinks to the cubic one, 0.875 at this point.
    EXPECT_EQ(Tween::Evaluate(Ease::OutBack, 0.5f, 0.0f), Tween::Evaluate(Ease::OutCubic, 0.5f));
    EXPECT_GT(Tween::Evaluate(Ease::OutBack, 0.5f, 3.0f), Tween::Evaluate(Ease::OutBack, 0.5f));
    // The overshoot stays at its default, so the difference comes from the two arguments after it.
    EXPECT_NE(Tween::Evaluate(Ease::OutElastic, 0.3f, Tween::DefaultOvershoot, 1, 0.6f),
              Tween::Evaluate(Ease::OutElastic, 0.3f));
}

TEST(Ease, DefaultIsOutQuad) {
    EXPECT_EQ(Tween::DefaultEase, Ease::OutQuad);
}

}  // namespace
