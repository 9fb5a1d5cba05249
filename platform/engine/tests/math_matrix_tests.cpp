/*
 * Checks Matrix4x4 against results worked out by hand or built from Quaternion and Vector3, so the
 * matrix and rotation code must agree on their conventions. Vectors are columns: in a product the
 * rightmost matrix acts first, and the translation sits in column 3. Most comparisons use Near,
 * because the products gather rounding error.
 */
#include <gtest/gtest.h>

#include "math_test_support.h"

using namespace Engine;
using MathTest::Near;

namespace {
// The second TRS has a negative x scale and so mirrors, while the projections and the last matrix
// are not affine, which an inverse that handles only TRS matrices would get wrong.
const Matrix4x4 kSamples[] = {
    Matrix4x4::Identity(),
    Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4}),
    Matrix4x4::TRS({-5, 0, 7}, Quaternion::Euler(90, 45, 0), {-1, 0.5f, 2}),
    Matrix4x4::Perspective(60, 1.5f, 0.3f, 1000),
    Matrix4x4::Ortho(-4, 4, -3, 3, 0.1f, 50),
    Matrix4x4({1, 2, 0, 1}, {0, 1, 3, 0}, {4, 0, 1, 2}, {1, 1, 1, 1}),
};
}

TEST(Matrix4x4Test, InverseUndoesTheMatrix) {
    for (const auto& m : kSamples) {
        SCOPED_TRACE(m.ToString());
        EXPECT_TRUE(Near(m * m.Inverse(), Matrix4x4::Identity(), 1e-3f));
        EXPECT_TRUE(Near(m.Inverse() * m, Matrix4x4::Identity(), 1e-3f));
    }
    // Flattening y makes the determinant 0, so there is no inverse, and the zero matrix is the
    // answer.
    EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).Inverse(), Matrix4x4::Zero());
    EXPECT_FLOAT_EQ(Matrix4x4::Scale({2, 3, 4}).Determinant(), 24.0f);
}

TEST(Matrix4x4Test, TrsScalesThenRotatesThenTranslates) {
    Vector3 t{1, 2, 3}, s{2, 3, 4};
    Quaternion r = Quaternion::Euler(10, 20, 30);
    Matrix4x4 m = Matrix4x4::TRS(t, r, s);
    Vector3 p{0.5f, -1, 2};
    // The scaled point is (1, -3, 8), which is then rotated and moved. MultiplyPoint agrees
    // because w stays 1 for a TRS, and MultiplyVector leaves out the translation.
    EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), t + r * Vector3::Scale(s, p)));
    EXPECT_TRUE(Near(m.MultiplyPoint(p), m.MultiplyPoint3x4(p)));
    EXPECT_TRUE(Near(m.MultiplyVector(p), r * Vector3::Scale(s, p)));
    EXPECT_TRUE(Near(m, Matrix4x4::Translate(t) * Matrix4x4::Rotate(r) * Matrix4x4::Scale(s)));
    EXPECT_TRUE(Near(m.GetPosition(), t));
    EXPECT_TRUE(Near(m.LossyScale(), s));
    EXPECT_TRUE(MathTest::SameRotation(m.Rotation(), r));
    EXPECT_TRUE(Near(m.Transpose().Transpose(), m));
}

TEST(Matrix4x4Test, IndexingIsRowColumnOverColumnStorage) {
    Matrix4x4 m = Matrix4x4::Translate({7, 8, 9});
    EXPECT_EQ(m(0, 3), 7.0f);
    // Storage runs column by column: 13 = 3 * 4 + 1 is column 3, row 1, the y translation.
    EXPECT_EQ(m[13], 8.0f);
    EXPECT_EQ(m.GetColumn(3), (Vector4{7, 8, 9, 1}));
    EXPECT_EQ(m.GetRow(2), (Vector4{0, 0, 1, 9}));
    EXPECT_THROW(m(4, 0), System::IndexOutOfRangeException);
    EXPECT_THROW(m[16], System::IndexOutOfRangeException);
}

TEST(Matrix4x4Test, ProjectionsMapTheViewVolumeToClipSpace) {
    struct Case {
        Vector3 view;
        Vector3 ndc;
    };
    // View space looks along -z.
    Matrix4x4 perspective = Matrix4x4::Perspective(90, 2, 1, 100);
    // At 90 degrees the half height equals the distance, and aspect 2 doubles the width, so (2, 1,
    // -1) is a near corner. Depth is not linear: at distance 10 it is 101/99 - 200/990, about
    // 0.818.
    const Case perspectiveCases[] = {
        {{0, 0, -1}, {0, 0, -1}},
        {{0, 0, -100}, {0, 0, 1}},
        {{2, 1, -1}, {1, 1, -1}},
        {{-20, -10, -10}, {-1, -1, 0.8181818f}},
    };
    for (const auto& c : perspectiveCases) EXPECT_TRUE(Near(perspective.MultiplyPoint(c.view), c.ndc));

    Matrix4x4 ortho = Matrix4x4::Ortho(-4, 4, -3, 3, 1, 11);
    // Orthographic depth is linear: 6 is halfway between 1 and 11 and gives 0.
    const Case orthoCases[] = {
        {{0, 0, -1}, {0, 0, -1}}, {{4, 3, -11}, {1, 1, 1}}, {{-2, 1.5f, -6}, {-0.5f, 0.5f, 0}}};
    for (const auto& c : orthoCases) EXPECT_TRUE(Near(ortho.MultiplyPoint(c.view), c.ndc));
}

TEST(Matrix4x4Test, LookAtPlacesAndOrients) {
    // The result places an object at the first point with its +z towards the target, so the local
    // point 10 ahead lands on the origin.
    Matrix4x4 m = Matrix4x4::LookAt({0, 0, -10}, Vector3::Zero(), Vector3::Up());
    EXPECT_TRUE(Near(m.MultiplyPoint3x4({0, 0, 10}), Vector3::Zero()));
    EXPECT_TRUE(Near(m.MultiplyVector(Vector3::Right()), Vector3::Right()));
}
