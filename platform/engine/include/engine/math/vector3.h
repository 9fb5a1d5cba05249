/*
 * Holds x, y and z and offers much the same arithmetic as Vector2, plus the operations that need a
 * third dimension, such as Cross. Most operations take and return copies; the compound
 * assignments, Set and the member Normalize modify the vector in place. Both Normalized and the
 * member Normalize pass through the static Normalize, so the rule for very short vectors lives in
 * one place. A Vector2 can stand wherever a Vector3 is expected, but not the other way round.
 */
#pragma once
// Three-component single-precision vector in a left-handed, y-up space (+z forward, +x right).
// Equality is approximate (difference shorter than 1e-5).
#include <iosfwd>
#include <string>

#include "engine/math/mathf.h"
#include "engine/math/vector2.h"

namespace Engine {

struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    static constexpr float kEpsilon = 0.00001f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // A two-component vector widens with z = 0.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    // Explicit because it drops z: narrowing has to be written as a cast, while widening from
    // Vector2 loses nothing and happens by itself.
    explicit constexpr operator Vector2() const { return {x, y}; }

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Down() { return {0, -1, 0}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Back() { return {0, 0, -1}; }
    static constexpr Vector3 PositiveInfinity() {
        return {Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
    }
    static constexpr Vector3 NegativeInfinity() {
        return {Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity};
    }

    // Throws System::IndexOutOfRangeException outside 0..2.
    float& operator[](int index);
    float operator[](int index) const;

    void Set(float newX, float newY, float newZ) {
        x = newX;
        y = newY;
        z = newZ;
    }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return Mathf::Sqrt(SqrMagnitude()); }
    // Unit length, or zero when the length is not above 1e-5.
    Vector3 Normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }

    static Vector3 Normalize(Vector3 v);
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Cross(Up, Forward) == Right.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        // Swapping the operands flips the sign, so their order matters: Cross(Forward, Up) is (-1,
        // 0, 0), which is Left. Parallel vectors, or a zero one, give zero, so check the length
        // before using the result as an axis.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Magnitude(Vector3 v) { return v.Magnitude(); }
    static constexpr float SqrMagnitude(Vector3 v) { return v.SqrMagnitude(); }
    // For a plain nearer-or-farther test, SqrMagnitude of the difference gives the same order
    // without the root.
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    // Unsigned angle in degrees, 0 when either vector is (nearly) zero.
    static float Angle(Vector3 from, Vector3 to);
    // The angle's sign is that of Dot(axis, Cross(from, to)); a zero dot counts as positive.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
    // The way to multiply component by component here, since this type, unlike Vector2, has no
    // operator* for two vectors.
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Each component is chosen separately, so the result may be neither input: (1, 5, 2) and (3,
    // 4, 9) give (1, 4, 2). Comparisons with NaN are false, so a NaN in either operand selects the
    // component of b.
    static constexpr Vector3 Min(Vector3 a, Vector3 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3 Max(Vector3 a, Vector3 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t);
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t);
    // Rotates from the direction of `a` to that of `b` and interpolates the length linearly.
    static Vector3 Slerp(Vector3 a, Vector3 b, float t);
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
    static Vector3 ClampMagnitude(Vector3 v, float maxLength);
    static Vector3 Project(Vector3 v, Vector3 onNormal);
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
    static Vector3 Reflect(Vector3 direction, Vector3 normal);
    // Calls with four or five arguments choose this overload; passing deltaTime as the sixth
    // chooses the next one. The velocity is passed by reference, so keep a separate variable for
    // each value being smoothed and hand the same one in on every step.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                              float maxSpeed = Mathf::Infinity);
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);

    constexpr Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    // Dividing by v.x itself works because s is a copy: (2, 4, 6) becomes (1, 2, 3). Zero is not
    // checked for and yields infinities or NaN under IEEE arithmetic.
    constexpr Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vector3 operator*(float s, Vector3 a) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    // A Vector2 operand widens first, so (1, 2) equals (1, 2, 0). Any NaN component makes the
    // comparison false.
    friend constexpr bool operator==(Vector3 a, Vector3 b) {
        return (a - b).SqrMagnitude() < kEpsilon * kEpsilon;
    }

    // "(x, y, z)" with two decimals.
    std::string ToString() const;
};

// Values of t outside 0..1 extrapolate: from zero to (2, 4, 6), t = -0.5 gives (-1, -2, -3). At t
// = 1 the result is b only up to rounding, since b - a is rounded before a is added back.
constexpr Vector3 Vector3::LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
// A NaN t passes through the clamp, because both of its comparisons are false, and makes the
// result NaN.
constexpr Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

std::ostream& operator<<(std::ostream& out, const Vector3& v);

}  // namespace Engine
