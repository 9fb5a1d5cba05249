#pragma once
// Insets of a rect stretched over its whole parent. A rect anchored any other way is left as it
// is, so a layout that only some screens stretch can be adjusted without checking first.
#include "engine/objects/rect_transform.h"

namespace Utils {

class RectTransformExtensions {
  public:
    static void SetLeftOffset(Engine::RectTransform& rect, float left);
    static void SetRightOffset(Engine::RectTransform& rect, float right);
    // The top edge moves down by `top`.
    static void SetTopOffset(Engine::RectTransform& rect, float top);
    // The bottom edge moves up by `bottom`.
    static void SetBottomOffset(Engine::RectTransform& rect, float bottom);

    // Anchored exactly from 0 to 1 along the axis.
    static bool IsHorizontallyStretched(const Engine::RectTransform& rect);
    static bool IsVerticalStretched(const Engine::RectTransform& rect);
};

}  // namespace Utils
