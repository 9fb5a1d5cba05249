/*
 * Converts between screen points and a rect transform's local plane, taking screen x and y
 * directly as world x and y. Hit tests follow a line along world z to the plane, so tilted rects
 * work too.
 */
#include "engine/ui/screen_space.h"

#include <cmath>

namespace Engine::RectTransformUtility {

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, Vector2& localPoint) {
    const Matrix4x4& toLocal = rect.WorldToLocalMatrix();
    Vector3 origin = toLocal.MultiplyPoint3x4(Vector3{screenPoint.x, screenPoint.y, 0});
    Vector3 direction = toLocal.MultiplyVector(Vector3{0, 0, 1});
    // The line runs parallel to the plane, so there is no single crossing; localPoint keeps its
    // old value.
    if (std::abs(direction.z) < 1e-6f) return false;
    // Solves for local z = 0: origin z 4 and direction z 1 give t = -4.
    const float t = -origin.z / direction.z;
    localPoint = {origin.x + direction.x * t, origin.y + direction.y * t};
    return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, Vector4 padding) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, local)) return false;
    const Rect& r = rect.Rect();
    // Positive padding shrinks the area. Upper edges are exclusive, so unpadded neighbours do not
    // both claim their shared border.
    return local.x >= r.XMin() + padding.x && local.x < r.XMax() - padding.z &&
           local.y >= r.YMin() + padding.y && local.y < r.YMax() - padding.w;
}

Vector2 WorldToScreenPoint(Vector3 worldPoint) {
    return {worldPoint.x, worldPoint.y};
}

Vector2 ScreenCenter(const RectTransform& rect) {
    Vector3 center = rect.TransformPoint(Vector3{rect.Rect().Center()});
    return WorldToScreenPoint(center);
}

}  // namespace Engine::RectTransformUtility
