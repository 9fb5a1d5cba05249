/*
 * Builds, combines, interpolates and applies rotations held as quaternions, with angles in degrees
 * at the interface. Most constructions end in Normalize, which absorbs rounding and turns a zero
 * length into the identity. Because q and -q are the same rotation, the comparison and blending
 * code handles the sign first in order to follow the shorter arc. Inputs without a usable
 * direction fall back to the identity.
 */
#include "engine/math/quaternion.h"

#include <ostream>

#include "format.h"

namespace Engine {

namespace {

// The rotation whose matrix has the given orthonormal columns.
Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward) {
    const float m00 = right.x, m01 = up.x, m02 = forward.x;
    const float m10 = right.y, m11 = up.y, m12 = forward.y;
    const float m20 = right.z, m21 = up.z, m22 = forward.z;
    // The trace equals 4w² - 1. Each branch solves first for a component that is well away from
    // zero, so the divisions by s stay accurate.
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0) {
        // Here s is 4w: the identity has trace 3, so s is 4 and w is 1.
        float s = Mathf::Sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        // Here s is 4x instead. A half turn about x has diagonal 1, -1, -1, where w is 0 and could
        // not be divided by; s is 4 and x is 1.
        float s = Mathf::Sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = Mathf::Sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = Mathf::Sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Quaternion::Normalize(q);
}

float NormalizeAngle(float degrees) {
    float a = Mathf::Repeat(degrees, 360.0f);
    // A tiny negative angle can round to exactly 360 when wrapped, so that value is folded to 0.
    return a >= 360.0f ? 0.0f : a;
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    const float hx = x * Mathf::Deg2Rad * 0.5f, hy = y * Mathf::Deg2Rad * 0.5f,
                hz = z * Mathf::Deg2Rad * 0.5f;
    Quaternion qx{Mathf::Sin(hx), 0, 0, Mathf::Cos(hx)};
    Quaternion qy{0, Mathf::Sin(hy), 0, Mathf::Cos(hy)};
    Quaternion qz{0, 0, Mathf::Sin(hz), Mathf::Cos(hz)};
    // The rightmost factor acts first, so the turn goes about z, then x, then y. EulerAngles
    // relies on this same order.
    return qy * qx * qz;
}

Vector3 Quaternion::EulerAngles() const {
    // Rotation matrix entries of R = Ry * Rx * Rz that the extraction needs.
    const Quaternion q = Normalize(*this);
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    const float m00 = 1 - 2 * (yy + zz);
    const float m02 = 2 * (xz + wy);
    const float m10 = 2 * (xy + wz);
    const float m11 = 1 - 2 * (xx + zz);
    const float m12 = 2 * (yz - wx);
    const float m20 = 2 * (xz - wy);
    const float m22 = 1 - 2 * (xx + yy);

    // Rounding can push the value slightly past 1, where Asin would give NaN.
    const float sinX = Mathf::Clamp(-m12, -1.0f, 1.0f);
    float ex, ey, ez;
    if (Mathf::Abs(sinX) < 0.999999f) {
        ex = Mathf::Asin(sinX);
        ey = Mathf::Atan2(m02, m22);
        ez = Mathf::Atan2(m10, m11);
    } else {
        // Gimbal lock: y and z turn about the same axis.
        ex = sinX > 0 ? Mathf::PI * 0.5f : -Mathf::PI * 0.5f;
        // With cos x near zero, the entries used in the normal case vanish. Fixing z at 0 lets y
        // carry the whole combined turn.
        ey = Mathf::Atan2(-m20, m00);
        ez = 0;
    }
    return {NormalizeAngle(ex * Mathf::Rad2Deg), NormalizeAngle(ey * Mathf::Rad2Deg),
            NormalizeAngle(ez * Mathf::Rad2Deg)};
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
    Vector3 n = axis.Normalized();
    if (n.SqrMagnitude() == 0) return Identity();
    const float half = angle * Mathf::Deg2Rad * 0.5f;
    const float s = Mathf::Sin(half);
    return {n.x * s, n.y * s, n.z * s, Mathf::Cos(half)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    Quaternion q = Normalize(*this);
    // Choosing the sign with w not negative keeps the angle within 0 to 180: 270 degrees about y
    // is reported as 90 about -y.
    if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
    angle = 2.0f * Mathf::Acos(Mathf::Clamp(q.w, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    const float s = Mathf::Sqrt(Mathf::Max(0.0f, 1.0f - q.w * q.w));
    // For almost no rotation the axis is mostly rounding noise, so a fixed one is returned.
    axis = s > 0.0001f ? Vector3{q.x / s, q.y / s, q.z / s} : Vector3::Right();
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.Normalized();
    Vector3 b = to.Normalized();
    if (a.SqrMagnitude() == 0 || b.SqrMagnitude() == 0) return Identity();
    const float dot = Vector3::Dot(a, b);
    if (dot >= 1.0f - kEpsilon) return Identity();
    if (dot <= -1.0f + kEpsilon) {
        // Opposite vectors have no unique axis, and their cross product vanishes. Any
        // perpendicular axis will do, with up replacing right when a lies along right.
        Vector3 axis = Vector3::Cross(Vector3::Right(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product with 1 + dot is the half-angle quaternion up to scale, so no trigonometry
    // is needed. Perpendicular vectors give w = 1 and a vector part of length 1, which normalises
    // to 90 degrees.
    return Normalize({c.x, c.y, c.z, 1.0f + dot});
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0) return Identity();
    Vector3 right = Vector3::Cross(upwards, f).Normalized();
    // Reached when upwards is zero or parallel to the view direction, so roll is undefined and the
    // shortest turn is used.
    if (right.SqrMagnitude() == 0) return FromToRotation(Vector3::Forward(), f);
    Vector3 up = Vector3::Cross(f, right);
    return FromBasis(right, up, f);
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The absolute value treats q and -q as equal, and the cap keeps Acos in its domain.
    const float dot = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
    return dot > 1.0f - kEpsilon ? 0.0f : Mathf::Acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Inverse(Quaternion q) {
    const float sqrLength = Dot(q, q);
    if (sqrLength <= 0) return Identity();
    // Dividing by the squared length gives a true inverse even when q is not a unit quaternion.
    return {-q.x / sqrLength, -q.y / sqrLength, -q.z / sqrLength, q.w / sqrLength};
}

Quaternion Quaternion::Normalize(Quaternion q) {
    const float length = Mathf::Sqrt(Dot(q, q));
    if (length < Mathf::Epsilon) return Identity();
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float dot = Dot(a, b);
    if (dot < 0) {
        // Negating one end keeps its rotation but makes the blend take the shorter way round.
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    float wa, wb;
    // This branch also avoids dividing by a sine close to zero.
    if (dot > 0.9995f) {
        // Nearly the same rotation: the arc is a line.
        wa = 1.0f - t;
        wb = t;
    } else {
        const float theta = Mathf::Acos(Mathf::Min(dot, 1.0f));
        const float sinTheta = Mathf::Sin(theta);
        wa = Mathf::Sin((1.0f - t) * theta) / sinTheta;
        wb = Mathf::Sin(t * theta) / sinTheta;
    }
    return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    const float sign = Dot(a, b) < 0 ? -1.0f : 1.0f;
    const float u = 1.0f - t;
    return Normalize({a.x * u + b.x * sign * t, a.y * u + b.y * sign * t, a.z * u + b.z * sign * t,
                      a.w * u + b.w * sign * t});
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    // Angle reports 0 for nearly equal rotations, which would make the division below fail.
    if (angle == 0) return to;
    // For rotations 90 degrees apart and a step of 30, t is 1/3. A negative step is not capped and
    // turns away from the target.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Vector3 operator*(Quaternion q, Vector3 v) {
    // v' = v + 2w(u x v) + 2u x (u x v), u the vector part.
    const Vector3 u{q.x, q.y, q.z};
    // Holds for unit quaternions only, as the length is not divided out. For 90 degrees about y
    // and v = (0, 0, 1), t is about (1.414, 0, 0) and the result is (1, 0, 0).
    const Vector3 t = 2.0f * Vector3::Cross(u, v);
    return v + q.w * t + Vector3::Cross(u, t);
}

std::string Quaternion::ToString() const {
    return MathFormat::Tuple({x, y, z, w}, 5);
}
std::ostream& operator<<(std::ostream& out, const Quaternion& q) {
    return out << q.ToString();
}

}  // namespace Engine
