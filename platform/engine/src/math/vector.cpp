/*
 * Holds the non-trivial arithmetic of the two, three and four component vectors. Templates in the
 * unnamed namespace carry the parts that do not depend on dimension (angle, damping, stepping,
 * length limiting), and the class methods forward to them. Indexing goes through tables of member
 * pointers. Nothing is kept between calls; SmoothDamp carries its state in the velocity that the
 * caller passes back each time.
 */
#include <array>
#include <ostream>

#include "engine/exceptions.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"
#include "engine/time.h"
#include "format.h"

namespace Engine {

namespace {

// Maps an index to a pointer to member, which both the const and the mutable operator[] apply to
// their own object. The type name is used just for the exception text.
template <class V, std::size_t N>
float V::*Member(const std::array<float V::*, N>& members, int index, const char* typeName) {
    // The negative test comes first, as the cast would turn -1 into a huge unsigned value.
    if (index < 0 || static_cast<std::size_t>(index) >= N)
        throw System::IndexOutOfRangeException(std::string("Invalid ") + typeName + " index!");
    return members[static_cast<std::size_t>(index)];
}

// The order in these tables is the meaning of the index: 0 is x, 1 is y and so on.
constexpr std::array<float Vector2::*, 2> kVector2Members{&Vector2::x, &Vector2::y};
constexpr std::array<float Vector3::*, 3> kVector3Members{&Vector3::x, &Vector3::y, &Vector3::z};
constexpr std::array<float Vector4::*, 4> kVector4Members{&Vector4::x, &Vector4::y, &Vector4::z, &Vector4::w};

// Unsigned angle between two vectors of any dimension, given their dot product and squared lengths.
float AngleFromDot(float dot, float sqrA, float sqrB) {
    float denominator = Mathf::Sqrt(sqrA * sqrB);
    // A vector of zero length has no direction, so the angle is 0 and the division below is
    // skipped.
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can leave the quotient just outside -1 to 1, where an arc cosine is undefined,
    // hence the clamp.
    return Mathf::Acos(Mathf::Clamp(dot / denominator, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

// Critically damped approach for vectors: the same spring as Mathf::SmoothDamp with the speed limit
// applied to the length of the change.
template <class V>
V SmoothDampVector(V current, V target, V& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    // The floor keeps omega finite when smoothTime is zero or negative.
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const V goal = target;
    V change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    const float sqrLength = change.SqrMagnitude();
    // Shortens the change but keeps its direction, so the limit is the same along diagonals as
    // along an axis.
    if (sqrLength > maxChange * maxChange) change = change / Mathf::Sqrt(sqrLength) * maxChange;
    // The spring aims at a point no further away than maxChange; goal keeps the real target for
    // the overshoot test.
    target = current - change;
    const V temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    V output = target + (change + temp) * decay;
    // A positive dot product means the output lies beyond the goal as seen from the start. It then
    // lands on the goal and the velocity is cleared, so the next call does not swing past.
    if (V::Dot(goal - current, output - goal) > 0) {
        output = goal;
        velocity = V::Zero();
    }
    return output;
}

template <class V>
V MoveTowardsVector(V current, V target, float maxDistanceDelta) {
    const V toTarget = target - current;
    const float sqrDistance = toTarget.SqrMagnitude();
    // The zero test guards the division below. A negative step skips the arrival test and moves
    // away: from 0 towards 10 with a step of -2 gives -2.
    if (sqrDistance == 0 || (maxDistanceDelta >= 0 && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + toTarget / Mathf::Sqrt(sqrDistance) * maxDistanceDelta;
}

template <class V>
V ClampMagnitudeVector(V v, float maxLength) {
    const float sqrLength = v.SqrMagnitude();
    // Compares squares so that the root is taken just when shortening. (3, 4) limited to 2 has 25
    // > 4 and becomes (1.2, 1.6).
    return sqrLength > maxLength * maxLength ? v / Mathf::Sqrt(sqrLength) * maxLength : v;
}

}  // namespace

// Vector2

float& Vector2::operator[](int index) {
    return this->*Member(kVector2Members, index, "Vector2");
}
float Vector2::operator[](int index) const {
    return this->*Member(kVector2Members, index, "Vector2");
}

Vector2 Vector2::Normalized() const {
    float length = Magnitude();
    // Vectors too short to have a dependable direction become zero instead of being divided by
    // almost nothing.
    return length > kEpsilon ? *this / length : Zero();
}

float Vector2::Distance(Vector2 a, Vector2 b) {
    return (a - b).Magnitude();
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    return AngleFromDot(Dot(from, to), from.SqrMagnitude(), to.SqrMagnitude());
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    // The sign comes from the 2D cross product: from (1, 0) to (0, 1) it is 1, so
    // counter-clockwise with y up is positive.
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    return MoveTowardsVector(current, target, maxDistanceDelta);
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    return ClampMagnitudeVector(v, maxLength);
}

Vector2 Vector2::Reflect(Vector2 direction, Vector2 normal) {
    // Expects a unit normal, as its length is not divided out. (1, -1) against (0, 1) has dot -1
    // and gives (1, 1).
    return direction - 2.0f * Dot(normal, direction) * normal;
}

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, Time::DeltaTime());
}
Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    return SmoothDampVector(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

std::string Vector2::ToString() const {
    return MathFormat::Tuple({x, y}, 2);
}
std::ostream& operator<<(std::ostream& out, const Vector2& v) {
    return out << v.ToString();
}

// Vector3

float& Vector3::operator[](int index) {
    return this->*Member(kVector3Members, index, "Vector3");
}
float Vector3::operator[](int index) const {
    return this->*Member(kVector3Members, index, "Vector3");
}

Vector3 Vector3::Normalize(Vector3 v) {
    float length = v.Magnitude();
    return length > kEpsilon ? v / length : Zero();
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    return AngleFromDot(Dot(from, to), from.SqrMagnitude(), to.SqrMagnitude());
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    // The axis just picks the sign; the size is still the angle between the two vectors, not one
    // measured around the axis.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::Clamp01(t);
    float lengthA = a.Magnitude();
    float lengthB = b.Magnitude();
    // Without two usable directions there is nothing to rotate between, so this falls back to a
    // straight blend.
    if (lengthA <= kEpsilon || lengthB <= kEpsilon) return LerpUnclamped(a, b, t);
    Vector3 dirA = a / lengthA;
    Vector3 dirB = b / lengthB;
    Quaternion full = Quaternion::FromToRotation(dirA, dirB);
    // Turns the first direction by the fraction t of the full rotation; the length is blended
    // separately below.
    Vector3 direction = Quaternion::SlerpUnclamped(Quaternion::Identity(), full, t) * dirA;
    return direction * Mathf::LerpUnclamped(lengthA, lengthB, t);
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    return MoveTowardsVector(current, target, maxDistanceDelta);
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    return ClampMagnitudeVector(v, maxLength);
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    float sqrLength = onNormal.SqrMagnitude();
    // A normal of almost no length would divide by nearly zero. ProjectOnPlane then gets zero back
    // and returns its vector unchanged.
    if (sqrLength < Mathf::Epsilon) return Zero();
    // Dividing by the squared length lets onNormal have other lengths than 1: (2, 3, 0) onto (0,
    // 2, 0) scales by 6 / 4 and gives (0, 3, 0).
    return onNormal * (Dot(v, onNormal) / sqrLength);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    return v - Project(v, planeNormal);
}

Vector3 Vector3::Reflect(Vector3 direction, Vector3 normal) {
    return direction - 2.0f * Dot(normal, direction) * normal;
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, Time::DeltaTime());
}
Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    return SmoothDampVector(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

std::string Vector3::ToString() const {
    return MathFormat::Tuple({x, y, z}, 2);
}
std::ostream& operator<<(std::ostream& out, const Vector3& v) {
    return out << v.ToString();
}

// Vector4

float& Vector4::operator[](int index) {
    return this->*Member(kVector4Members, index, "Vector4");
}
float Vector4::operator[](int index) const {
    return this->*Member(kVector4Members, index, "Vector4");
}

Vector4 Vector4::Normalized() const {
    float length = Magnitude();
    return length > kEpsilon ? *this / length : Zero();
}

std::string Vector4::ToString() const {
    return MathFormat::Tuple({x, y, z, w}, 2);
}
std::ostream& operator<<(std::ostream& out, const Vector4& v) {
    return out << v.ToString();
}

}  // namespace Engine
