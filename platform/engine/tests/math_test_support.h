/*
 * Turns comparisons of the math types into gtest assertion results, so that a failed check prints
 * the values it compared. Vectors are judged by the distance between them, rotations by the angle
 * between them, and matrices element by element.
 */
#pragma once
// Tolerant comparisons for the math types, with readable failure messages.
#include <gtest/gtest.h>

#include "engine/exceptions.h"
#include "engine/math/math.h"

namespace MathTest {

inline ::testing::AssertionResult Near(const Engine::Vector3& a, const Engine::Vector3& b,
                                       float tolerance = 1e-4f) {
    // A distance equal to the tolerance still passes. A NaN distance compares false here and falls
    // through to the failure.
    if ((a - b).Magnitude() <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << a.ToString() << " is not within " << tolerance << " of " << b.ToString();
}

inline ::testing::AssertionResult Near(const Engine::Vector2& a, const Engine::Vector2& b,
                                       float tolerance = 1e-4f) {
    if ((a - b).Magnitude() <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << a.ToString() << " is not within " << tolerance << " of " << b.ToString();
}

// The same rotation (q and -q are equal).
inline ::testing::AssertionResult SameRotation(const Engine::Quaternion& a, const Engine::Quaternion& b,
                                               float degrees = 0.01f) {
    // The limit is in degrees, and the measured angle goes into the message to show how far off
    // the result was.
    float angle = Engine::Quaternion::Angle(a, b);
    if (angle <= degrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << a.ToString() << " and " << b.ToString() << " differ by " << angle << " degrees";
}

inline ::testing::AssertionResult Near(const Engine::Matrix4x4& a, const Engine::Matrix4x4& b,
                                       float tolerance = 1e-4f) {
    // Stops at the first of the 16 elements that is off by more than the tolerance, so the message
    // names one index even when more differ.
    for (int i = 0; i < 16; ++i)
        if (Engine::Mathf::Abs(a[i] - b[i]) > tolerance)
            return ::testing::AssertionFailure() << "element " << i << " differs:\n"
                                                 << a.ToString() << "vs\n"
                                                 << b.ToString();
    return ::testing::AssertionSuccess();
}

}  // namespace MathTest
