#pragma once
// Rect geometry across transforms.
#include "engine/math/math.h"
#include "engine/objects/rect_transform.h"

namespace Engine::RectTransformUtility {

// The box around the world corners of `child` and every active RectTransform below it, in the
// local space of `root`.
Bounds CalculateRelativeRectTransformBounds(const Transform& root, const Transform& child);
// The same with `child` as its own space.
Bounds CalculateRelativeRectTransformBounds(const Transform& child);
// The axis-aligned rect around the four corners of `rect`, in the local space of `space`.
Rect RectInSpace(const RectTransform& rect, const Transform& space);

}  // namespace Engine::RectTransformUtility
