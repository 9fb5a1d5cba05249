/*
 * Limits pointer hits to the mask's rectangle, the 2D variant adjusted by its padding; an inactive
 * mask lets all points through.
 */
#include "engine/ui/mask.h"

#include "engine/ui/screen_space.h"

namespace Engine::UI {

bool RectMask2D::IsRaycastLocationValid(Vector2 screenPoint) const {
    if (!IsActive()) return true;
    return RectTransformUtility::RectangleContainsScreenPoint(RectTransform(), screenPoint, _padding);
}

bool Mask::IsRaycastLocationValid(Vector2 screenPoint) const {
    if (!IsActive()) return true;
    return RectTransformUtility::RectangleContainsScreenPoint(RectTransform(), screenPoint);
}

}  // namespace Engine::UI
