/*
 * Measures rectangles in the space of another transform. Both calculations take the world corners
 * of a rect, carry them through the target's world-to-local matrix and grow a minimum and maximum
 * around them, so a rotated rect yields the axis-aligned box that encloses it.
 */
#include "engine/objects/rect_transform_utility.h"

#include "engine/objects/game_object.h"

namespace Engine::RectTransformUtility {

Bounds CalculateRelativeRectTransformBounds(const Transform& root, const Transform& child) {
    const auto rects = child.GameObject().GetComponentsInChildren<RectTransform>(false);
    // Without this return the infinite start values below would reach the bounds.
    if (rects.empty()) return {};
    const Matrix4x4& toRoot = root.WorldToLocalMatrix();
    // Starting from inverted infinities lets the first corner set both limits.
    Vector3 min = Vector3::PositiveInfinity(), max = Vector3::NegativeInfinity();
    for (const auto& rect : rects) {
        for (const Vector3& corner : rect->GetWorldCorners()) {
            const Vector3 p = toRoot.MultiplyPoint3x4(corner);
            min = Vector3::Min(min, p);
            max = Vector3::Max(max, p);
        }
    }
    Bounds bounds;
    bounds.SetMinMax(min, max);
    return bounds;
}

Bounds CalculateRelativeRectTransformBounds(const Transform& child) {
    // The child serves as its own root, so the bounds are in its local space.
    return CalculateRelativeRectTransformBounds(child, child);
}

Rect RectInSpace(const RectTransform& rect, const Transform& space) {
    const Matrix4x4& toSpace = space.WorldToLocalMatrix();
    Vector2 min = Vector2::PositiveInfinity(), max = Vector2::NegativeInfinity();
    for (const Vector3& corner : rect.GetWorldCorners()) {
        // Depth is dropped after the transformation, so the result is a projection onto the
        // target's xy plane.
        const Vector2 p = static_cast<Vector2>(toSpace.MultiplyPoint3x4(corner));
        min = Vector2::Min(min, p);
        max = Vector2::Max(max, p);
    }
    return Rect::MinMaxRect(min.x, min.y, max.x, max.y);
}

}  // namespace Engine::RectTransformUtility
