/*
 * Pins down the rotation conventions and the edge cases of the quaternion and vector angle
 * functions. Expected values come from turning the axis vectors or from an equivalent chain of
 * simpler rotations. SameRotation compares rotations rather than components, since one rotation
 * has two quaternions of opposite sign. Angles are in degrees throughout, and degenerate input
 * such as a zero vector has a defined result, often the identity.
 */
#include <gtest/gtest.h>

#include "math_test_support.h"

using namespace Engine;
using MathTest::Near;
using MathTest::SameRotation;

TEST(QuaternionEuler, AppliesZThenXThenY) {
    // +x -> (z 90) +y -> (x 90) +z; any other order ends elsewhere.
    EXPECT_TRUE(Near(Quaternion::Euler(90, 0, 90) * Vector3::Right(), Vector3::Forward()));
    // Left-handed yaw: +90 about y turns forward to the right.
    EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right()));
    // Positive pitch turns forward downwards.
    EXPECT_TRUE(Near(Quaternion::Euler(90, 0, 0) * Vector3::Forward(), Vector3::Down()));
    // A product applies its right factor first, so this chain turns about z by 30, then x by 10,
    // then y by 20.
    EXPECT_TRUE(SameRotation(
        Quaternion::Euler(10, 20, 30),
        Quaternion::Euler(0, 20, 0) * Quaternion::Euler(10, 0, 0) * Quaternion::Euler(0, 0, 30)));
}

TEST(QuaternionEuler, RoundTripsIntoZeroTo360) {
    struct Case {
        Vector3 in;
        Vector3 out;
    };
    // Angles return wrapped, so -10 becomes 350 and 725 becomes 5. A pitch past vertical has a
    // second form: 100 about x is the same rotation as pitch 80 with yaw and roll both turned by
    // 180, and that form is the one returned.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},           {{10, 20, 30}, {10, 20, 30}},  {{-10, -20, -30}, {350, 340, 330}},
        {{45, 180, 270}, {45, 180, 270}}, {{80, 359, 1}, {80, 359, 1}},  {{370, 725, -45}, {10, 5, 315}},
        {{271, 0, 0}, {271, 0, 0}},       {{100, 0, 0}, {80, 180, 180}}, {{0, 0, 180}, {0, 0, 180}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.ToString());
        Vector3 euler = Quaternion::Euler(c.in).EulerAngles();
        EXPECT_TRUE(Near(euler, c.out, 0.01f));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(euler[i], 0.0f);
            EXPECT_LT(euler[i], 360.0f);
        }
        // This holds even where the angles differ from the input, as they do for pitch 100.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(euler), Quaternion::Euler(c.in)));
    }
}

TEST(QuaternionEuler, GimbalLockKeepsTheRotation) {
    for (float pitch : {90.0f, -90.0f}) {
        // At pitch 90 or -90, yaw and roll turn about the same line, so only their combination can
        // be recovered. Roll is reported as 0 and yaw takes it all: 30 - 40 = -10 for pitch 90,
        // and 30 + 40 = 70 for pitch -90.
        Quaternion q = Quaternion::Euler(pitch, 30, 40);
        Vector3 euler = q.EulerAngles();
        EXPECT_NEAR(euler.z, 0.0f, 0.01f);
        EXPECT_TRUE(SameRotation(Quaternion::Euler(euler), q, 0.05f));
    }
}

TEST(QuaternionAngleAxis, RotatesByTheRightHandRuleOfTheAxisComponents) {
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90, Vector3::Forward()) * Vector3::Right(), Vector3::Up()));
    // The length of the axis does not change the angle.
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90, {0, 0, 5}) * Vector3::Right(), Vector3::Up()));
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(37, Vector3::Up()), Quaternion::Euler(0, 37, 0)));
    // A zero axis gives no direction to turn about, so the angle is ignored.
    EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::Zero()), Quaternion::Identity());

    float angle = 0;
    Vector3 axis;
    Quaternion::AngleAxis(120, Vector3{1, 1, 0}).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 120.0f, 0.01f);
    // The axis comes back with unit length, although (1, 1, 0) went in.
    EXPECT_TRUE(Near(axis, Vector3{1, 1, 0}.Normalized()));
}

TEST(QuaternionFromToRotation, MapsTheFirstDirectionOntoTheSecond) {
    struct Case {
        Vector3 from;
        Vector3 to;
    };
    // Opposite directions have a zero cross product, so the axis cannot come from it, and any
    // perpendicular one is valid. That is why the checks look at where the direction lands and at
    // the angle, not at the quaternion itself. The lengths 3 and 2 show that the inputs need not
    // be normalized.
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {0, 0, 1}},  {{0, 0, 1}, {0, 0, -1}},    {{1, 0, 0}, {-1, 0, 0}},
        {{0, 3, 0}, {0, -2, 0}}, {{1, 2, 3}, {-3, 1, 2}}, {{0, 0, 1}, {1, 0, 1e-4f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from.ToString() + " -> " + c.to.ToString());
        Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_TRUE(Near(q * c.from.Normalized(), c.to.Normalized()));
        // The turn is no larger than the angle between the directions, which rules out an added
        // twist about them.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), Vector3::Angle(c.from, c.to), 0.05f);
    }
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::Zero(), Vector3::Up()), Quaternion::Identity());
}

TEST(QuaternionLookRotation, BuildsTheBasisFromForwardAndUp) {
    Quaternion q = Quaternion::LookRotation(Vector3::Right(), Vector3::Up());
    EXPECT_TRUE(Near(q * Vector3::Forward(), Vector3::Right()));
    EXPECT_TRUE(Near(q * Vector3::Up(), Vector3::Up()));
    EXPECT_TRUE(SameRotation(q, Quaternion::Euler(0, 90, 0)));

    // The up axis stays as close to the requested up as the forward allows.
    Quaternion tilted = Quaternion::LookRotation({0, 1, 1}, Vector3::Up());
    EXPECT_TRUE(Near(tilted * Vector3::Forward(), Vector3{0, 1, 1}.Normalized()));
    // Taking the part along forward out of up leaves (0, 1, 0) - (0, 0.5, 0.5) = (0, 0.5, -0.5),
    // which is then normalized.
    EXPECT_TRUE(Near(tilted * Vector3::Up(), Vector3{0, 1, -1}.Normalized()));

    // Degenerate inputs.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
    // Forward parallel to up leaves the sideways axis undefined, so only the forward direction is
    // checked.
    EXPECT_TRUE(
        Near(Quaternion::LookRotation(Vector3::Up(), Vector3::Up()) * Vector3::Forward(), Vector3::Up()));
}

TEST(QuaternionInterpolation, SlerpFollowsTheShorterArc) {
    Quaternion a = Quaternion::Euler(0, 10, 0);
    Quaternion b = Quaternion::Euler(0, 350, 0);
    // Yaws 10 and 350 are 20 degrees apart through 0, so the midpoint is 0. The longer way round
    // would pass through 180.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Identity()));
    // A factor of 2 is clamped to 1 and ends at b, while the unclamped form carries on past its
    // end: 1.5 * 40 = 60.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));
    EXPECT_TRUE(
        SameRotation(Quaternion::SlerpUnclamped(Quaternion::Identity(), Quaternion::Euler(0, 40, 0), 1.5f),
                     Quaternion::Euler(0, 60, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Identity()));
    EXPECT_TRUE(
        SameRotation(Quaternion::RotateTowards(Quaternion::Identity(), Quaternion::Euler(0, 90, 0), 30),
                     Quaternion::Euler(0, 30, 0)));
    // There is no angle left to cover here, so a step fraction would divide by zero.
    EXPECT_EQ(Quaternion::RotateTowards(a, a, 5), a);
}

TEST(QuaternionAlgebra, InverseAndComposition) {
    Quaternion q = Quaternion::Euler(30, 60, 90);
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::Identity()));
    Vector3 v{1, 2, 3};
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));
    // q and -q are one rotation.
    EXPECT_EQ(q, (Quaternion{-q.x, -q.y, -q.z, -q.w}));
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 0, 0), Quaternion::Euler(0, 0, 120)), 120.0f, 0.01f);
    // A zero quaternion has no length to divide by and becomes the identity.
    EXPECT_EQ(Quaternion::Normalize({0, 0, 0, 0}), Quaternion::Identity());
}

TEST(VectorAngles, UnsignedAndSigned) {
    struct Case {
        Vector3 from;
        Vector3 to;
        Vector3 axis;
        float expected;
    };
    // The sign follows the axis against the cross product of from and to. For +x to +z that
    // product is (0, -1, 0), opposed to +y, hence -90. Reversing the axis reverses the sign, and a
    // zero vector gives 0.
    const Case cases[] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, -90},  // left-handed: +x to +z is a negative turn about +y
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 90},
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 90},
        {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}, -90},
        {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, 180},  // a zero cross product counts as positive
        {{1, 0, 0}, {1, 1, 0}, {0, 0, 1}, 45},
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from.ToString() + " -> " + c.to.ToString());
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, c.axis), c.expected, 0.01f);
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), Mathf::Abs(c.expected), 0.01f);
    }
    // In two dimensions the turn from +x to +y is the positive one.
    EXPECT_NEAR(Vector2::SignedAngle({1, 0}, {0, 1}), 90.0f, 0.01f);
    EXPECT_NEAR(Vector2::SignedAngle({1, 0}, {0, -1}), -90.0f, 0.01f);
    // Rounding must not push the cosine past 1.
    EXPECT_EQ(Vector3::Angle({0.1f, 0.2f, 0.3f}, {0.1f, 0.2f, 0.3f}), 0.0f);
}

TEST(VectorProducts, CrossIsLeftHandedOnTheAxes) {
    EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
    EXPECT_EQ(Vector3::Cross(Vector3::Forward(), Vector3::Right()), Vector3::Up());
    EXPECT_EQ(Vector3::Dot({1, 2, 3}, {4, -5, 6}), 12.0f);
    // The direction's length of 10 cancels out: 30 / 100 * 10 = 3. ProjectOnPlane returns the
    // rest, so the two add up to the input.
    EXPECT_TRUE(Near(Vector3::Project({2, 3, 4}, {0, 10, 0}), {0, 3, 0}));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane({2, 3, 4}, {0, 10, 0}), {2, 0, 4}));
    EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, Vector3::Up()), {1, 1, 0}));
    // Direction and length are blended separately: lengths 2 and 4 give 3, along the direction
    // halfway between x and z.
    EXPECT_TRUE(Near(Vector3::Slerp({2, 0, 0}, {0, 0, 4}, 0.5f), Vector3{1, 0, 1}.Normalized() * 3.0f));
}
