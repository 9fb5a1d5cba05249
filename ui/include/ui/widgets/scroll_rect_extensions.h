#pragma once
// Scrolling a horizontal scroll view to one of its items.
#include "engine/objects/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace UI::Widgets {

class ScrollRectExtensions {
  public:
    // Brings the canvases up to date, then moves the content along x so that the target's left
    // edge (for a target whose pivot is its centre) sits `padding` units from the point the
    // content's anchored position counts from; y stays.
    static void SnapTo(Engine::UI::ScrollRect& scroll, Engine::RectTransform& target, float padding);

    // The content's x minus the target's x, both in the scroll view's own space: added to a
    // position in that space, it gives the content x that puts the target there.
    static float ContentToTargetX(const Engine::UI::ScrollRect& scroll, const Engine::RectTransform& target);
};

}  // namespace UI::Widgets
