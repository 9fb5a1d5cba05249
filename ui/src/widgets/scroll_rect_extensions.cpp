/*
 * Works out the content position that brings a target to a chosen place in a scroll view. Both
 * points are measured in the view's local space, and SnapTo moves only x, at once.
 */
#include "ui/widgets/scroll_rect_extensions.h"

#include "engine/ui/canvas.h"

namespace UI::Widgets {

float ScrollRectExtensions::ContentToTargetX(const Engine::UI::ScrollRect& scroll,
                                             const Engine::RectTransform& target) {
    const Engine::Transform& view = scroll.Transform();
    const Engine::Vector3 content = view.InverseTransformPoint(scroll.Content()->Position());
    const Engine::Vector3 item = view.InverseTransformPoint(target.Position());
    return content.x - item.x;
}

void ScrollRectExtensions::SnapTo(Engine::UI::ScrollRect& scroll, Engine::RectTransform& target,
                                  float padding) {
    // Pending layout must be settled before positions are read.
    Engine::UI::Canvas::ForceUpdateCanvases();
    auto content = scroll.Content();
    // Content at -100, item at 250, padding 10 and width 200 give -350 + 10 + 100 = -240.
    const float x = ContentToTargetX(scroll, target) + padding + target.Rect().width / 2;
    content->SetAnchoredPosition({x, content->AnchoredPosition().y});
}

}  // namespace UI::Widgets
