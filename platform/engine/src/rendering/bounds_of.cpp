/*
 * Computes axis-aligned boxes around points, moves boxes through a matrix and tests them against a
 * view volume.
 */
#include "rendering/bounds_of.h"

namespace Engine::Rendering {

Bounds BoundsOf(const std::vector<Vector3>& points) {
    if (points.empty()) return {};
    Vector3 lo = points[0], hi = points[0];
    for (const Vector3& p : points) {
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    Bounds bounds;
    bounds.SetMinMax(lo, hi);
    return bounds;
}

Bounds Transformed(const Bounds& bounds, const Matrix4x4& matrix) {
    const Vector3 lo = bounds.Min(), hi = bounds.Max();
    std::vector<Vector3> corners;
    corners.reserve(8);
    // The bits of i pick the corner: 5 takes hi.x, lo.y and hi.z. The new box encloses the turned
    // one and may be larger than its contents need.
    for (int i = 0; i < 8; ++i)
        corners.push_back(
            matrix.MultiplyPoint3x4({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z}));
    return BoundsOf(corners);
}

bool Visible(const Bounds& world, const Matrix4x4& viewProjection) {
    const Vector3 lo = world.Min(), hi = world.Max();
    Vector4 clip[8];
    for (int i = 0; i < 8; ++i)
        clip[i] = viewProjection * Vector4(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z, 1);
    // Each side of the volume is -w <= x, y, z <= w.
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            bool allOutside = true;
            // A box is rejected only when all corners lie beyond the same plane, so one outside
            // near an edge of the volume may still count as visible.
            for (const Vector4& c : clip) allOutside = allOutside && side * c[axis] > c.w;
            if (allOutside) return false;
        }
    }
    return true;
}

}  // namespace Engine::Rendering
