/*
 * Stores a box as centre and half-size and computes corners and full size on demand, so moving the
 * centre keeps the size. Growing to cover a point or another box goes through the corners and
 * back.
 */
#pragma once
// Axis-aligned 3D box given by its centre and half-size.
#include <iosfwd>
#include <string>

#include "engine/math/vector3.h"

namespace Engine {

struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    // Takes the full size, not the half-size: a size of 4 on an axis stores an extent of 2.
    constexpr Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}

    constexpr Vector3 Center() const { return center; }
    constexpr Vector3 Extents() const { return extents; }
    constexpr Vector3 Size() const { return extents * 2.0f; }
    constexpr Vector3 Min() const { return center - extents; }
    constexpr Vector3 Max() const { return center + extents; }
    void SetCenter(Vector3 c) { center = c; }
    void SetSize(Vector3 s) { extents = s * 0.5f; }
    // The centre uses the extents just computed, so the order matters: min 2 and max 6 give extent
    // 2, then centre 4.
    void SetMinMax(Vector3 min, Vector3 max) {
        extents = (max - min) * 0.5f;
        center = min + extents;
    }

    void Encapsulate(Vector3 point) { SetMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point)); }
    void Encapsulate(const Bounds& b) {
        Encapsulate(b.Min());
        Encapsulate(b.Max());
    }
    // Adds to the full size, so each face moves by half the amount: Expand(2) turns size 4 into 6.
    void Expand(float amount) { extents += Vector3{amount, amount, amount} * 0.5f; }
    // Faces count as inside.
    constexpr bool Contains(Vector3 p) const {
        const Vector3 lo = Min(), hi = Max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    // Boxes must overlap on all three axes; touching faces count.
    constexpr bool Intersects(const Bounds& b) const {
        const Vector3 lo = Min(), hi = Max(), blo = b.Min(), bhi = b.Max();
        return lo.x <= bhi.x && hi.x >= blo.x && lo.y <= bhi.y && hi.y >= blo.y && lo.z <= bhi.z &&
               hi.z >= blo.z;
    }

    friend constexpr bool operator==(const Bounds& a, const Bounds& b) {
        return a.center == b.center && a.extents == b.extents;
    }

    // "Center: (x, y, z), Extents: (x, y, z)"
    std::string ToString() const;
};

std::ostream& operator<<(std::ostream& out, const Bounds& b);

}  // namespace Engine
