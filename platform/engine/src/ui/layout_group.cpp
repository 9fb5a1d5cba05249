/*
 * Lays children out in a row or a column, on top of base code that gathers children, stores size
 * totals and converts positions into anchored coordinates. For each axis the totals are computed
 * first and then used to share out the actual size. The horizontal input step also refills the
 * child list, so it has to precede all the others. Each direction's class just passes its
 * orientation to the same two routines, which treat the stacking axis and the cross axis
 * differently. Setters and hierarchy events request rebuilds through LayoutRebuilder.
 */
#include "engine/ui/layout_group.h"

#include "engine/math/mathf.h"
#include "engine/ui/layout_rebuilder.h"

namespace Engine::UI {

namespace {
// One enabled component asking to be ignored is enough. Disabled behaviours have no say, while
// components that are not behaviours count as enabled.
bool IgnoresLayout(const GameObject& object) {
    for (const auto& c : object.Components()) {
        auto* ignorer = dynamic_cast<const ILayoutIgnorer*>(c.get());
        if (!ignorer) continue;
        if (auto* b = dynamic_cast<const Behaviour*>(c.get()); b && !b->IsActiveAndEnabled()) continue;
        if (ignorer->IgnoreLayout()) return true;
    }
    return false;
}

bool HasEnabledLayoutGroup(const GameObject& object) {
    for (const auto& c : object.Components()) {
        if (!dynamic_cast<const ILayoutGroup*>(c.get())) continue;
        auto* b = dynamic_cast<const Behaviour*>(c.get());
        if (!b || b->IsActiveAndEnabled()) return true;
    }
    return false;
}
}  // namespace

void LayoutGroup::SetPadding(RectOffset padding) {
    if (SetProperty(_padding, padding)) SetDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor alignment) {
    if (SetProperty(_childAlignment, alignment)) SetDirty();
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    // The list is rebuilt here and nowhere else in the layout steps, so children added or
    // activated later are picked up by the next horizontal input step.
    _rectChildren->clear();
    const auto& self = Transform();
    for (int i = 0; i < self.ChildCount(); ++i) {
        auto* child = dynamic_cast<Engine::RectTransform*>(&self.GetChild(i));
        if (!child || !child->GameObject().ActiveInHierarchy() || IgnoresLayout(child->GameObject()))
            continue;
        _rectChildren->push_back(child);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    _totalMin[axis] = totalMin;
    _totalPreferred[axis] = totalPreferred;
    _totalFlexible[axis] = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    // The alignment's number is read as a 3 by 3 grid, row by row: value 5 gives 5 % 3 = 2, so 1
    // across, and 5 / 3 = 1, so 0.5 down.
    const int a = static_cast<int>(_childAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float requiredSpace = requiredSpaceWithoutPadding +
                                static_cast<float>(axis == 0 ? _padding.Horizontal() : _padding.Vertical());
    const float available = RectTransform().Rect().Size()[axis];
    // With 400 available, content of 300, padding of 10 on both sides and alignment 0.5, the
    // surplus is 80 and the start 10 + 40 = 50. A negative surplus moves the start back by the
    // same rule, so centred content overflows evenly.
    const float surplus = available - requiredSpace;
    return static_cast<float>(axis == 0 ? _padding.left : _padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(Engine::RectTransform& child, int axis, float pos,
                                    float scaleFactor) const {
    // Anchoring to the parent's top left corner makes pos a distance from that corner, whatever
    // anchors the child had before.
    child.SetAnchorMin(Vector2::Up());
    child.SetAnchorMax(Vector2::Up());
    Vector2 anchored = child.AnchoredPosition();
    const float size = child.SizeDelta()[axis];
    // The anchored position refers to the pivot, and y grows upwards while pos grows downwards.
    // For pos 10, size 100 and pivot 0.5 this yields 60 on x and -60 on y.
    anchored[axis] = axis == 0 ? pos + size * child.Pivot()[axis] * scaleFactor
                               : -pos - size * (1 - child.Pivot()[axis]) * scaleFactor;
    child.SetAnchoredPosition(anchored);
}

void LayoutGroup::SetChildAlongAxis(Engine::RectTransform& child, int axis, float pos, float size,
                                    float scaleFactor) const {
    child.SetAnchorMin(Vector2::Up());
    child.SetAnchorMax(Vector2::Up());
    Vector2 sizeDelta = child.SizeDelta();
    // Unlike the overload above, this one also writes the size, for children whose size the group
    // controls; the other axis keeps its value.
    sizeDelta[axis] = size;
    child.SetSizeDelta(sizeDelta);
    Vector2 anchored = child.AnchoredPosition();
    anchored[axis] = axis == 0 ? pos + size * child.Pivot()[axis] * scaleFactor
                               : -pos - size * (1 - child.Pivot()[axis]) * scaleFactor;
    child.SetAnchoredPosition(anchored);
}

void LayoutGroup::SetDirty() {
    // The passes themselves resize groups, which can lead back here; requests made during a
    // rebuild are dropped so that layout does not keep requeueing itself.
    if (IsActive() && !LayoutRebuilder::IsRebuildingLayout())
        LayoutRebuilder::MarkLayoutForRebuild(RectTransform());
}

void LayoutGroup::OnEnable() {
    SetDirty();
}
void LayoutGroup::OnDisable() {
    // Requested without the IsActive test, since a group that is going away still leaves its
    // parent's layout to be redone.
    LayoutRebuilder::MarkLayoutForRebuild(RectTransform());
}

void LayoutGroup::OnRectTransformDimensionsChange() {
    auto parent = Transform().Parent();
    // Under an enabled parent group the size is set by that parent, whose rebuild also reaches
    // this group, so just the outermost group reacts to a resize.
    const bool isRoot = !parent || !HasEnabledLayoutGroup(parent->GameObject());
    if (isRoot) SetDirty();
}

void LayoutGroup::OnTransformChildrenChanged() {
    SetDirty();
}

void HorizontalOrVerticalLayoutGroup::SetSpacing(float v) {
    if (SetProperty(_spacing, v)) SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandWidth(bool v) {
    if (SetProperty(_childForceExpandWidth, v)) SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandHeight(bool v) {
    if (SetProperty(_childForceExpandHeight, v)) SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlWidth(bool v) {
    if (SetProperty(_childControlWidth, v)) SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildControlHeight(bool v) {
    if (SetProperty(_childControlHeight, v)) SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildScaleWidth(bool v) {
    if (SetProperty(_childScaleWidth, v)) SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildScaleHeight(bool v) {
    if (SetProperty(_childScaleHeight, v)) SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetReverseArrangement(bool v) {
    if (SetProperty(_reverseArrangement, v)) SetDirty();
}

HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::GetChildSizes(
    const Engine::RectTransform& child, int axis, bool controlSize, bool forceExpand) const {
    ChildSizes sizes{};
    if (!controlSize) {
        // An uncontrolled child keeps its own size, so that size serves as both minimum and
        // preferred.
        sizes.min = child.SizeDelta()[axis];
        sizes.preferred = sizes.min;
        sizes.flexible = 0;
    } else {
        sizes.min = LayoutUtility::GetMinSize(child, axis);
        sizes.preferred = LayoutUtility::GetPreferredSize(child, axis);
        sizes.flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Forced expansion gives even a child without flexible size a share of 1. If its size is not
    // controlled, its slot grows but the child does not.
    if (forceExpand) sizes.flexible = Mathf::Max(sizes.flexible, 1.0f);
    return sizes;
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const RectOffset pad = Padding();
    const float combinedPadding = static_cast<float>(axis == 0 ? pad.Horizontal() : pad.Vertical());
    const bool controlSize = axis == 0 ? _childControlWidth : _childControlHeight;
    const bool useScale = axis == 0 ? _childScaleWidth : _childScaleHeight;
    const bool forceExpand = axis == 0 ? _childForceExpandWidth : _childForceExpandHeight;

    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True on the cross axis: y for a row, x for a column.
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    const auto& children = RectChildren();
    for (auto* child : children) {
        ChildSizes s = GetChildSizes(*child, axis, controlSize, forceExpand);
        // Scaled here because the totals describe the space children really cover;
        // SetChildrenAlongAxis applies the same scale when it advances.
        if (useScale) {
            const float scale = child->LocalScale()[axis];
            s.min *= scale;
            s.preferred *= scale;
            s.flexible *= scale;
        }
        if (alongOtherAxis) {
            // Across the stack the largest child decides, along it the sizes add up. Children of
            // 50 and 70 with padding 20 and spacing 5 need 70 + 20 = 90 across and 20 + 55 + 75 -
            // 5 = 145 along.
            totalMin = Mathf::Max(s.min + combinedPadding, totalMin);
            totalPreferred = Mathf::Max(s.preferred + combinedPadding, totalPreferred);
            totalFlexible = Mathf::Max(s.flexible, totalFlexible);
        } else {
            totalMin += s.min + _spacing;
            totalPreferred += s.preferred + _spacing;
            totalFlexible += s.flexible;
        }
    }
    // The loop added a gap after the last child as well; without children there is none to take
    // back.
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= _spacing;
        totalPreferred -= _spacing;
    }
    // Keeps preferred at or above minimum, which the interpolation in SetChildrenAlongAxis depends
    // on.
    totalPreferred = Mathf::Max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const RectOffset pad = Padding();
    const float paddingOnAxis = static_cast<float>(axis == 0 ? pad.Horizontal() : pad.Vertical());
    const float size = RectTransform().Rect().Size()[axis];
    const bool controlSize = axis == 0 ? _childControlWidth : _childControlHeight;
    const bool useScale = axis == 0 ? _childScaleWidth : _childScaleHeight;
    const bool forceExpand = axis == 0 ? _childForceExpandWidth : _childForceExpandHeight;
    const float alignment = GetAlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical ^ (axis == 1);

    // A copy: placing children may change the hierarchy's notifications, never this list.
    const std::vector<Engine::RectTransform*> children = RectChildren();
    const std::size_t n = children.size();
    // Reversal changes just the order of visiting, so index 0 of 3 yields the last child and
    // positions still run forward.
    auto childAt = [&](std::size_t i) { return children[_reverseArrangement ? n - 1 - i : i]; };

    if (alongOtherAxis) {
        const float innerSize = size - paddingOnAxis;
        for (std::size_t i = 0; i < n; ++i) {
            Engine::RectTransform& child = *childAt(i);
            const ChildSizes s = GetChildSizes(child, axis, controlSize, forceExpand);
            const float scale = useScale ? child.LocalScale()[axis] : 1;
            // Fills the inner size within the child's limits: in 200 with padding 20, a child
            // preferring 100 gets 100 when not flexible and 180 when flexible.
            const float required = Mathf::Clamp(innerSize, s.min, s.flexible > 0 ? size : s.preferred);
            const float start = GetStartOffset(axis, required * scale);
            if (controlSize) {
                SetChildAlongAxis(child, axis, start, required, scale);
            } else {
                // The child keeps its size and is shifted inside its slot: 60 in a slot of 100 at
                // alignment 0.5 moves by 20.
                const float offsetInCell = (required - child.SizeDelta()[axis]) * alignment;
                SetChildAlongAxis(child, axis, start + offsetInCell, scale);
            }
        }
        return;
    }

    float pos = static_cast<float>(axis == 0 ? pad.left : pad.top);
    float itemFlexibleMultiplier = 0;
    // The totals already include padding and gaps, so the surplus is purely what is left to hand
    // out.
    const float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0) {
        // With nothing flexible, the whole block is moved by the alignment. Padding is subtracted
        // because GetStartOffset adds it again. Otherwise the surplus is divided per flexible
        // unit: 55 over a total of 2 gives 27.5.
        if (GetTotalFlexibleSize(axis) == 0)
            pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - paddingOnAxis);
        else if (GetTotalFlexibleSize(axis) > 0)
            itemFlexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
    }
    // Says how far children grow from minimum to preferred: totals of 100 and 200 in a size of 150
    // give 0.5, so a child of 20 to 60 gets 40. Equal totals would divide by zero, so the factor
    // stays 0.
    float minMaxLerp = 0;
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
        minMaxLerp = Mathf::Clamp01((size - GetTotalMinSize(axis)) /
                                    (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
    for (std::size_t i = 0; i < n; ++i) {
        Engine::RectTransform& child = *childAt(i);
        const ChildSizes s = GetChildSizes(child, axis, controlSize, forceExpand);
        const float scale = useScale ? child.LocalScale()[axis] : 1;
        float childSize = Mathf::Lerp(s.min, s.preferred, minMaxLerp);
        childSize += s.flexible * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(child, axis, pos, childSize, scale);
        } else {
            const float offsetInCell = (childSize - child.SizeDelta()[axis]) * alignment;
            SetChildAlongAxis(child, axis, pos + offsetInCell, scale);
        }
        // childSize is unscaled, so the scale is applied here to advance by the space really
        // covered, in line with the totals of CalcAlongAxis.
        pos += childSize * scale + _spacing;
    }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    // Fills the child list before it is measured; the vertical step below relies on that list and
    // does not gather again.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, false);
}
void HorizontalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, false);
}
void HorizontalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, false);
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    // As in the horizontal group, the list must be gathered before measuring.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, true);
}
void VerticalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, true);
}
void VerticalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, true);
}

}  // namespace Engine::UI
