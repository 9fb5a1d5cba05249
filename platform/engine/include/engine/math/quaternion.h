#pragma once
// Rotation as a unit quaternion (x, y, z, w). Angles are in degrees. Euler angles (x, y, z) mean
// the rotation about z by z, then about x by x, then about y by y; rotating +x by 90 about +z
// gives +y. Equality means "the same rotation": |dot| within 1e-6 of 1, so q == -q.
#include <iosfwd>
#include <string>

#include "engine/math/vector3.h"

namespace Engine {

struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    static constexpr float kEpsilon = 0.000001f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }

    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 euler) { return Euler(euler.x, euler.y, euler.z); }
    // Each angle in [0, 360). Near the poles (x = ±90) the whole yaw is given to y and z is 0.
    Vector3 EulerAngles() const;
    void SetEulerAngles(Vector3 euler) { *this = Euler(euler); }

    // `angle` degrees about `axis` (need not be unit length); a zero axis gives the identity.
    static Quaternion AngleAxis(float angle, Vector3 axis);
    void ToAngleAxis(float& angle, Vector3& axis) const;
    // The shortest rotation taking the direction `from` to `to` (a half turn about some
    // perpendicular axis when they are opposite).
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    // Maps +z onto `forward` and keeps +y as close to `upwards` as possible. A zero forward gives
    // the identity; an `upwards` parallel to `forward` falls back to the shortest turn of +z.
    static Quaternion LookRotation(Vector3 forward, Vector3 upwards = Vector3::Up());

    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // The angle in degrees between two rotations.
    static float Angle(Quaternion a, Quaternion b);
    static Quaternion Inverse(Quaternion q);
    static Quaternion Normalize(Quaternion q);
    Quaternion Normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }

    // Along the shorter arc; t clamped to [0, 1].
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // Normalised linear interpolation along the shorter arc.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

    // a * b rotates by b first, then by a.
    friend constexpr Quaternion operator*(Quaternion a, Quaternion b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    friend Vector3 operator*(Quaternion q, Vector3 v);
    friend constexpr bool operator==(Quaternion a, Quaternion b) {
        return Mathf::Abs(Dot(a, b)) > 1.0f - kEpsilon;
    }

    // "(x, y, z, w)" with five decimals.
    std::string ToString() const;
};

std::ostream& operator<<(std::ostream& out, const Quaternion& q);

}  // namespace Engine
