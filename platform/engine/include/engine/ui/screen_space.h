#pragma once
// Screen points and UI rects. Below a canvas, world x and y are screen pixels (origin
// bottom-left); a screen point is the ray along +z through (x, y), met with the rect's plane.
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"
#include "engine/objects/rect_transform.h"

namespace Engine::RectTransformUtility {

// The point in the rect's local space; false when the rect's plane is edge-on to the screen.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, Vector2& localPoint);
// Whether the point lies in the rect shrunk by `padding` (left, bottom, right, top).
bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, Vector4 padding = {});
Vector2 WorldToScreenPoint(Vector3 worldPoint);
// The centre of the rect on the screen.
Vector2 ScreenCenter(const RectTransform& rect);

}  // namespace Engine::RectTransformUtility
