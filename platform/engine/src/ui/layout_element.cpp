/*
 * Lets an object state its own layout sizes, priority or exclusion from layout, and queues a
 * rebuild when these change. Requests go through one helper that ignores inactive elements.
 */
#include "engine/ui/layout_element.h"

#include "engine/ui/layout_rebuilder.h"

namespace Engine::UI {

void LayoutElement::SetDirty() {
    if (IsActive()) LayoutRebuilder::MarkLayoutForRebuild(RectTransform());
}

void LayoutElement::SetIgnoreLayout(bool v) {
    // Matters to the parent as well: a group leaves out children that ignore layout when it
    // gathers its list.
    if (SetProperty(_ignoreLayout, v)) SetDirty();
}
void LayoutElement::SetMinWidth(float v) {
    if (SetProperty(_minWidth, v)) SetDirty();
}
void LayoutElement::SetMinHeight(float v) {
    if (SetProperty(_minHeight, v)) SetDirty();
}
void LayoutElement::SetPreferredWidth(float v) {
    if (SetProperty(_preferredWidth, v)) SetDirty();
}
void LayoutElement::SetPreferredHeight(float v) {
    if (SetProperty(_preferredHeight, v)) SetDirty();
}
void LayoutElement::SetFlexibleWidth(float v) {
    if (SetProperty(_flexibleWidth, v)) SetDirty();
}
void LayoutElement::SetFlexibleHeight(float v) {
    if (SetProperty(_flexibleHeight, v)) SetDirty();
}
void LayoutElement::SetLayoutPriority(int v) {
    if (SetProperty(_layoutPriority, v)) SetDirty();
}

void LayoutElement::OnEnable() {
    SetDirty();
}
void LayoutElement::OnDisable() {
    // Does not test IsActive, because the surroundings must be laid out again precisely when this
    // element's values stop counting.
    LayoutRebuilder::MarkLayoutForRebuild(RectTransform());
}
void LayoutElement::OnTransformParentChanged() {
    SetDirty();
}

}  // namespace Engine::UI
