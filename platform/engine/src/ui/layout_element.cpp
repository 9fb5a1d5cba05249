#include "engine/ui/layout_element.h"

#include "engine/ui/layout_rebuilder.h"

namespace Engine::UI {

void LayoutElement::SetDirty() {
    if (IsActive()) LayoutRebuilder::MarkLayoutForRebuild(RectTransform());
}

#define MOOBLE_LAYOUT_SETTER(Name, field, Type) \
    void LayoutElement::Set##Name(Type v) {     \
        if (field == v) return;                 \
        field = v;                              \
        SetDirty();                             \
    }
MOOBLE_LAYOUT_SETTER(IgnoreLayout, _ignoreLayout, bool)
MOOBLE_LAYOUT_SETTER(MinWidth, _minWidth, float)
MOOBLE_LAYOUT_SETTER(MinHeight, _minHeight, float)
MOOBLE_LAYOUT_SETTER(PreferredWidth, _preferredWidth, float)
MOOBLE_LAYOUT_SETTER(PreferredHeight, _preferredHeight, float)
MOOBLE_LAYOUT_SETTER(FlexibleWidth, _flexibleWidth, float)
MOOBLE_LAYOUT_SETTER(FlexibleHeight, _flexibleHeight, float)
MOOBLE_LAYOUT_SETTER(LayoutPriority, _layoutPriority, int)
#undef MOOBLE_LAYOUT_SETTER

void LayoutElement::OnEnable() { SetDirty(); }
void LayoutElement::OnDisable() { LayoutRebuilder::MarkLayoutForRebuild(RectTransform()); }
void LayoutElement::OnTransformParentChanged() { SetDirty(); }

}  // namespace Engine::UI
