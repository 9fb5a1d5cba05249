#pragma once
// 4x4 single-precision matrix acting on column vectors (M * v), stored column by column.
// Projections follow the OpenGL clip convention: view space looks along -z and clip z runs from
// -w (near) to +w (far).
#include <array>
#include <iosfwd>
#include <string>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"

namespace Engine {

class Matrix4x4 {
  public:
    // The zero matrix.
    constexpr Matrix4x4() = default;
    // From four columns.
    constexpr Matrix4x4(Vector4 c0, Vector4 c1, Vector4 c2, Vector4 c3)
        : _m{c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w, c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w} {
    }

    static constexpr Matrix4x4 Identity() { return {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}; }
    static constexpr Matrix4x4 Zero() { return {}; }

    static Matrix4x4 Translate(Vector3 v);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 v);
    // Scale first, then rotation, then translation.
    static Matrix4x4 TRS(Vector3 translation, Quaternion rotation, Vector3 scale);
    // Places an object at `from` with its +z towards `to`.
    static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up);
    // Vertical field of view in degrees.
    static Matrix4x4 Perspective(float fieldOfView, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    // Row and column from 0; throws System::IndexOutOfRangeException outside 0..3.
    float& operator()(int row, int column);
    float operator()(int row, int column) const;
    // Column-major index 0..15.
    float& operator[](int index);
    float operator[](int index) const;

    Vector4 GetColumn(int index) const;
    Vector4 GetRow(int index) const;
    void SetColumn(int index, Vector4 column);
    void SetRow(int index, Vector4 row);
    Vector3 GetPosition() const { return {_m[12], _m[13], _m[14]}; }

    float Determinant() const;
    // The zero matrix when this one is singular.
    Matrix4x4 Inverse() const;
    static Matrix4x4 Inverse(const Matrix4x4& m) { return m.Inverse(); }
    Matrix4x4 Transpose() const;
    bool IsIdentity() const;
    // Rotation and scale of a matrix built by TRS (without shear).
    Quaternion Rotation() const;
    Vector3 LossyScale() const;

    // Full projective transform (divides by w).
    Vector3 MultiplyPoint(Vector3 point) const;
    // Affine transform: the bottom row is taken as (0, 0, 0, 1).
    Vector3 MultiplyPoint3x4(Vector3 point) const;
    // Direction transform: no translation.
    Vector3 MultiplyVector(Vector3 vector) const;

    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
    friend Vector4 operator*(const Matrix4x4& m, Vector4 v);
    friend bool operator==(const Matrix4x4& a, const Matrix4x4& b) { return a._m == b._m; }

    // Four tab-separated rows of five-decimal values.
    std::string ToString() const;

  private:
    std::array<float, 16> _m{};
};

std::ostream& operator<<(std::ostream& out, const Matrix4x4& m);

}  // namespace Engine
