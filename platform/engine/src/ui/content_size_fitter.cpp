/*
 * Sizes its own rect to the minimum or preferred size of its content, separately per axis, and
 * requests a layout rebuild when a fit mode or the rect changes.
 */
#include "engine/ui/content_size_fitter.h"

#include "engine/ui/layout_rebuilder.h"

namespace Engine::UI {

void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
    if (SetProperty(_horizontalFit, mode)) SetDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
    if (SetProperty(_verticalFit, mode)) SetDirty();
}

void ContentSizeFitter::SetLayoutHorizontal() {
    HandleSelfFittingAlongAxis(0);
}
void ContentSizeFitter::SetLayoutVertical() {
    HandleSelfFittingAlongAxis(1);
}

void ContentSizeFitter::HandleSelfFittingAlongAxis(int axis) {
    const FitMode fit = axis == 0 ? _horizontalFit : _verticalFit;
    if (fit == FitMode::Unconstrained) return;
    auto& rect = RectTransform();
    const float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis)
                                               : LayoutUtility::GetPreferredSize(rect, axis);
    rect.SetSizeWithCurrentAnchors(static_cast<Engine::RectTransform::Axis>(axis), size);
}

void ContentSizeFitter::SetDirty() {
    // Fitting changes the rect during a rebuild, which can report new dimensions back here.
    // Without the second check the fitter would queue another rebuild for its own write.
    if (IsActive() && !LayoutRebuilder::IsRebuildingLayout())
        LayoutRebuilder::MarkLayoutForRebuild(RectTransform());
}

void ContentSizeFitter::OnEnable() {
    SetDirty();
}
void ContentSizeFitter::OnDisable() {
    // Bypasses SetDirty, whose IsActive check could swallow the request while the component is
    // being disabled.
    LayoutRebuilder::MarkLayoutForRebuild(RectTransform());
}
void ContentSizeFitter::OnRectTransformDimensionsChange() {
    SetDirty();
}

}  // namespace Engine::UI
