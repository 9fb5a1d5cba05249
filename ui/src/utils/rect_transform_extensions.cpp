/*
 * Sets the inset of one edge of a rect whose anchors span its parent on both axes; other rects are
 * left untouched without an error. Left and bottom are stored in the minimum offset as given,
 * right and top in the maximum offset with the sign turned, so a positive inset moves an edge
 * inward.
 */
#include "ui/utils/rect_transform_extensions.h"

namespace Utils {

namespace {
bool IsStretched(const Engine::RectTransform& rect) {
    return RectTransformExtensions::IsHorizontallyStretched(rect) &&
           RectTransformExtensions::IsVerticalStretched(rect);
}
}  // namespace

bool RectTransformExtensions::IsHorizontallyStretched(const Engine::RectTransform& rect) {
    // Compared exactly: an anchor at 0.999 does not count as stretched.
    return rect.AnchorMin().x == 0 && rect.AnchorMax().x == 1;
}

bool RectTransformExtensions::IsVerticalStretched(const Engine::RectTransform& rect) {
    return rect.AnchorMin().y == 0 && rect.AnchorMax().y == 1;
}

void RectTransformExtensions::SetLeftOffset(Engine::RectTransform& rect, float left) {
    if (!IsStretched(rect)) return;
    rect.SetOffsetMin({left, rect.OffsetMin().y});
}

void RectTransformExtensions::SetRightOffset(Engine::RectTransform& rect, float right) {
    if (!IsStretched(rect)) return;
    // A right inset of 20 is stored as -20; the top edge's part is written back unchanged.
    rect.SetOffsetMax({-right, rect.OffsetMax().y});
}

void RectTransformExtensions::SetTopOffset(Engine::RectTransform& rect, float top) {
    if (!IsStretched(rect)) return;
    rect.SetOffsetMax({rect.OffsetMax().x, -top});
}

void RectTransformExtensions::SetBottomOffset(Engine::RectTransform& rect, float bottom) {
    if (!IsStretched(rect)) return;
    rect.SetOffsetMin({rect.OffsetMin().x, bottom});
}

}  // namespace Utils
