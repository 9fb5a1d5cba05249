/*
 * Implements a 4x4 transform matrix stored column by column in one array of 16 floats, applied to
 * column vectors. Builders produce placement and projection matrices; the remaining methods
 * combine, invert, decompose and apply them. In a product the right-hand matrix acts first.
 * Checked access goes through the two Index helpers, while the arithmetic reads the array directly
 * and so depends on the storage order.
 */
#include "engine/math/matrix4x4.h"

#include <cstdio>
#include <ostream>

#include "engine/exceptions.h"

namespace Engine {

namespace {
std::size_t Index(int row, int column) {
    // Both parts are checked separately because a bad pair such as row 5, column 0 would still
    // land inside the array.
    if (row < 0 || row > 3 || column < 0 || column > 3)
        throw System::IndexOutOfRangeException("Invalid matrix index!");
    // Columns are contiguous, so row 1 of column 3 is element 13.
    return static_cast<std::size_t>(column * 4 + row);
}
std::size_t Index(int index) {
    if (index < 0 || index > 15) throw System::IndexOutOfRangeException("Invalid matrix index!");
    return static_cast<std::size_t>(index);
}
}  // namespace

float& Matrix4x4::operator()(int row, int column) {
    return _m[Index(row, column)];
}
float Matrix4x4::operator()(int row, int column) const {
    return _m[Index(row, column)];
}
float& Matrix4x4::operator[](int index) {
    return _m[Index(index)];
}
float Matrix4x4::operator[](int index) const {
    return _m[Index(index)];
}

Vector4 Matrix4x4::GetColumn(int index) const {
    // Asking for row 0 validates the column and gives the position of its first element.
    std::size_t c = Index(0, index);
    return {_m[c], _m[c + 1], _m[c + 2], _m[c + 3]};
}
Vector4 Matrix4x4::GetRow(int index) const {
    return {(*this)(index, 0), (*this)(index, 1), (*this)(index, 2), (*this)(index, 3)};
}
void Matrix4x4::SetColumn(int index, Vector4 column) {
    // A bad index throws on the first pass, before any element has been written.
    for (int r = 0; r < 4; ++r) (*this)(r, index) = column[r];
}
void Matrix4x4::SetRow(int index, Vector4 row) {
    for (int c = 0; c < 4; ++c) (*this)(index, c) = row[c];
}

Matrix4x4 Matrix4x4::Translate(Vector3 v) {
    // Each inner brace is a column, which puts the translation in elements 12 to 14.
    return {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {v.x, v.y, v.z, 1}};
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    return TRS(Vector3::Zero(), q, Vector3::One());
}

Matrix4x4 Matrix4x4::Scale(Vector3 v) {
    return {{v.x, 0, 0, 0}, {0, v.y, 0, 0}, {0, 0, v.z, 0}, {0, 0, 0, 1}};
}

// Points are scaled first, then rotated, then moved, so each scale factor multiplies a whole
// rotation column. The rotation formula assumes a unit quaternion; it is not normalised here, and
// another length would distort the result.
Matrix4x4 Matrix4x4::TRS(Vector3 translation, Quaternion rotation, Vector3 scale) {
    const Quaternion& q = rotation;
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    // The first three columns are the images of the local axes. For 90 degrees about y, yy and wy
    // are both 0.5, so the x axis maps to (0, 0, -1) and the z axis to (1, 0, 0).
    return {{(1 - 2 * (yy + zz)) * scale.x, 2 * (xy + wz) * scale.x, 2 * (xz - wy) * scale.x, 0},
            {2 * (xy - wz) * scale.y, (1 - 2 * (xx + zz)) * scale.y, 2 * (yz + wx) * scale.y, 0},
            {2 * (xz + wy) * scale.z, 2 * (yz - wx) * scale.z, (1 - 2 * (xx + yy)) * scale.z, 0},
            {translation.x, translation.y, translation.z, 1}};
}

Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
    // The result places an object at from with its z axis towards to. It maps local space to world
    // space, so it must be inverted to bring world points into that frame.
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::One());
}

Matrix4x4 Matrix4x4::Perspective(float fieldOfView, float aspect, float zNear, float zFar) {
    // The cotangent of half the vertical angle: 90 degrees gives 1, and a narrower view magnifies
    // more.
    const float f = 1.0f / Mathf::Tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 m;
    m(0, 0) = f / aspect;
    m(1, 1) = f;
    // The view looks along negative z, and w becomes -z for the later divide. Depth then runs from
    // -1 at zNear to 1 at zFar: with planes 1 and 3 the terms are -2 and -3, so z = -1 gives -1 /
    // 1 and z = -3 gives 3 / 3.
    m(2, 2) = (zFar + zNear) / (zNear - zFar);
    m(2, 3) = 2.0f * zFar * zNear / (zNear - zFar);
    m(3, 2) = -1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 m = Identity();
    m(0, 0) = 2.0f / (right - left);
    m(1, 1) = 2.0f / (top - bottom);
    // The minus sign again suits a view along negative z, mapping -zNear to -1 and -zFar to 1.
    // Equal opposite bounds would divide by zero.
    m(2, 2) = -2.0f / (zFar - zNear);
    m(0, 3) = -(right + left) / (right - left);
    m(1, 3) = -(top + bottom) / (top - bottom);
    m(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return m;
}

namespace {
// The 2x2 minors of the first two and of the last two columns, from which the determinant and the
// inverse are expanded.
struct Minors {
    // The a values come from columns 0 and 1, the b values from columns 2 and 3. Suffixes 0 to 5
    // stand for the row pairs 01, 02, 03, 12, 13 and 23.
    float a0, a1, a2, a3, a4, a5;
    float b0, b1, b2, b3, b4, b5;

    explicit Minors(const std::array<float, 16>& m)
        : a0(m[0] * m[5] - m[1] * m[4]),
          a1(m[0] * m[6] - m[2] * m[4]),
          a2(m[0] * m[7] - m[3] * m[4]),
          a3(m[1] * m[6] - m[2] * m[5]),
          a4(m[1] * m[7] - m[3] * m[5]),
          a5(m[2] * m[7] - m[3] * m[6]),
          b0(m[8] * m[13] - m[9] * m[12]),
          b1(m[8] * m[14] - m[10] * m[12]),
          b2(m[8] * m[15] - m[11] * m[12]),
          b3(m[9] * m[14] - m[10] * m[13]),
          b4(m[9] * m[15] - m[11] * m[13]),
          b5(m[10] * m[15] - m[11] * m[14]) {}

    // Each a is paired with the b of the two remaining rows, so a0 for rows 0 and 1 meets b5 for
    // rows 2 and 3.
    float Determinant() const { return a0 * b5 - a1 * b4 + a2 * b3 + a3 * b2 - a4 * b1 + a5 * b0; }
};
}  // namespace

float Matrix4x4::Determinant() const {
    return Minors(_m).Determinant();
}

Matrix4x4 Matrix4x4::Inverse() const {
    const auto& m = _m;
    const Minors minors(m);
    // The names bind by declaration order, so reordering the fields of Minors would silently
    // corrupt the inverse.
    const auto [a0, a1, a2, a3, a4, a5, b0, b1, b2, b3, b4, b5] = minors;
    const float det = minors.Determinant();
    // A singular matrix yields all zeros instead of infinities. The test is exact, so a nearly
    // singular matrix is still inverted and may give very large values.
    if (det == 0) return Zero();
    const float inv = 1.0f / det;
    Matrix4x4 r;
    auto& o = r._m;
    // Each element is a signed 3x3 cofactor, taken from the transposed position and divided by the
    // determinant; the shared minors save recomputing the 2x2 parts. For a scale of (2, 1, 1) the
    // determinant is 2 and this element becomes 0.5.
    o[0] = (m[5] * b5 - m[6] * b4 + m[7] * b3) * inv;
    o[1] = (-m[1] * b5 + m[2] * b4 - m[3] * b3) * inv;
    o[2] = (m[13] * a5 - m[14] * a4 + m[15] * a3) * inv;
    o[3] = (-m[9] * a5 + m[10] * a4 - m[11] * a3) * inv;
    o[4] = (-m[4] * b5 + m[6] * b2 - m[7] * b1) * inv;
    o[5] = (m[0] * b5 - m[2] * b2 + m[3] * b1) * inv;
    o[6] = (-m[12] * a5 + m[14] * a2 - m[15] * a1) * inv;
    o[7] = (m[8] * a5 - m[10] * a2 + m[11] * a1) * inv;
    o[8] = (m[4] * b4 - m[5] * b2 + m[7] * b0) * inv;
    o[9] = (-m[0] * b4 + m[1] * b2 - m[3] * b0) * inv;
    o[10] = (m[12] * a4 - m[13] * a2 + m[15] * a0) * inv;
    o[11] = (-m[8] * a4 + m[9] * a2 - m[11] * a0) * inv;
    o[12] = (-m[4] * b3 + m[5] * b1 - m[6] * b0) * inv;
    o[13] = (m[0] * b3 - m[1] * b1 + m[2] * b0) * inv;
    o[14] = (-m[12] * a3 + m[13] * a1 - m[14] * a0) * inv;
    o[15] = (m[8] * a3 - m[9] * a1 + m[10] * a0) * inv;
    return r;
}

Matrix4x4 Matrix4x4::Transpose() const {
    Matrix4x4 t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) t(c, r) = (*this)(r, c);
    return t;
}

bool Matrix4x4::IsIdentity() const {
    return *this == Identity();
}

Vector3 Matrix4x4::LossyScale() const {
    Vector3 scale{Vector3(GetColumn(0)).Magnitude(), Vector3(GetColumn(1)).Magnitude(),
                  Vector3(GetColumn(2)).Magnitude()};
    // Column lengths lose their sign. A negative determinant reveals a mirroring but not its axis,
    // so x takes the sign by convention: a scale of (1, -2, 1) is reported as (-1, 2, 1).
    if (Determinant() < 0) scale.x = -scale.x;
    return scale;
}

Quaternion Matrix4x4::Rotation() const {
    Vector3 scale = LossyScale();
    Vector3 forward = Vector3(GetColumn(2));
    Vector3 up = Vector3(GetColumn(1));
    // Zero scale is skipped to avoid dividing by zero. The x column is not needed, since
    // LookRotation rebuilds the right axis from the other two.
    if (scale.z != 0) forward = forward / scale.z;
    if (scale.y != 0) up = up / scale.y;
    return Quaternion::LookRotation(forward, up);
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    const auto& m = _m;
    const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    const float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    // Dividing by w completes a perspective projection. When w is zero there is no finite point,
    // and the origin is returned.
    const float inv = w != 0 ? 1.0f / w : 0.0f;
    return {x * inv, y * inv, z * inv};
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    const auto& m = _m;
    // Leaves out the bottom row and the divide, so it agrees with MultiplyPoint only where w comes
    // out as 1, as it does for TRS matrices.
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    const auto& m = _m;
    // Directions have no position, so the translation column is left out; scale still changes
    // their length.
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    const auto& x = a._m;
    const auto& y = b._m;
    // Here c is the start of a result column, which is a applied to the matching column of b.
    // Writing into a separate matrix keeps the operands intact.
    for (std::size_t c = 0; c < 16; c += 4) {
        for (std::size_t row = 0; row < 4; ++row)
            r._m[c + row] =
                x[row] * y[c] + x[4 + row] * y[c + 1] + x[8 + row] * y[c + 2] + x[12 + row] * y[c + 3];
    }
    return r;
}

Vector4 operator*(const Matrix4x4& m, Vector4 v) {
    const auto& a = m._m;
    return {a[0] * v.x + a[4] * v.y + a[8] * v.z + a[12] * v.w,
            a[1] * v.x + a[5] * v.y + a[9] * v.z + a[13] * v.w,
            a[2] * v.x + a[6] * v.y + a[10] * v.z + a[14] * v.w,
            a[3] * v.x + a[7] * v.y + a[11] * v.z + a[15] * v.w};
}

std::string Matrix4x4::ToString() const {
    std::string text;
    char buffer[32];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            std::snprintf(buffer, sizeof buffer, "%.5f", static_cast<double>((*this)(r, c)));
            text += buffer;
            text += c < 3 ? '\t' : '\n';
        }
    }
    return text;
}

std::ostream& operator<<(std::ostream& out, const Matrix4x4& m) {
    return out << m.ToString();
}

}  // namespace Engine
