#pragma once
// Layout groups place the active children of their object (those not ignoring layout) inside the
// rect, less the padding. A horizontal group lines them up left to right, a vertical group top to
// bottom, with spacing between them; across the line, each child fills or aligns in the space.
// With ChildControlWidth/Height the group sets the children's sizes from their layout sizes (min,
// then preferred, then flexible share of what is left); without, it keeps their sizes and only
// positions them. ChildForceExpand gives every child a flexible share of at least 1. A group is
// itself a layout element: its sizes are the sums (along) or maxima (across) of its children's
// plus padding, so groups nest and content size fitters can size to them.
//
// Children are anchored to the group's top-left corner while placed.
#include <vector>

#include "engine/math/vector2.h"
#include "engine/ui/layout.h"
#include "engine/ui/transient.h"
#include "engine/ui/ui_behaviour.h"

namespace Engine::UI {

class LayoutGroup : public UIBehaviour, public ILayoutElement, public ILayoutGroup {
  public:
    RectOffset Padding() const { return _padding; }
    void SetPadding(RectOffset padding);
    TextAnchor ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor alignment);

    void CalculateLayoutInputHorizontal() override;
    float MinWidth() const override { return _totalMin.x; }
    float PreferredWidth() const override { return _totalPreferred.x; }
    float FlexibleWidth() const override { return _totalFlexible.x; }
    float MinHeight() const override { return _totalMin.y; }
    float PreferredHeight() const override { return _totalPreferred.y; }
    float FlexibleHeight() const override { return _totalFlexible.y; }

    // The children it places, as of the last horizontal input pass.
    const std::vector<Engine::RectTransform*>& RectChildren() const { return *_rectChildren; }

  protected:
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup&) = default;

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;
    void OnTransformChildrenChanged() override;

    float GetTotalMinSize(int axis) const { return _totalMin[axis]; }
    float GetTotalPreferredSize(int axis) const { return _totalPreferred[axis]; }
    float GetTotalFlexibleSize(int axis) const { return _totalFlexible[axis]; }
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    // 0 at the start of the axis (left, top), 1 at its end.
    float GetAlignmentOnAxis(int axis) const;
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    void SetChildAlongAxis(Engine::RectTransform& child, int axis, float pos, float scaleFactor = 1) const;
    void SetChildAlongAxis(Engine::RectTransform& child, int axis, float pos, float size,
                           float scaleFactor) const;
    // Queues a layout rebuild of the tree the group belongs to.
    void SetDirty();

  private:
    RectOffset _padding;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;
    Vector2 _totalMin, _totalPreferred, _totalFlexible;
    Transient<std::vector<Engine::RectTransform*>> _rectChildren;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing);
    bool ChildForceExpandWidth() const { return _childForceExpandWidth; }
    void SetChildForceExpandWidth(bool v);
    bool ChildForceExpandHeight() const { return _childForceExpandHeight; }
    void SetChildForceExpandHeight(bool v);
    bool ChildControlWidth() const { return _childControlWidth; }
    void SetChildControlWidth(bool v);
    bool ChildControlHeight() const { return _childControlHeight; }
    void SetChildControlHeight(bool v);
    // Whether the children's local scale counts into their size.
    bool ChildScaleWidth() const { return _childScaleWidth; }
    void SetChildScaleWidth(bool v);
    bool ChildScaleHeight() const { return _childScaleHeight; }
    void SetChildScaleHeight(bool v);
    // Places the children last to first.
    bool ReverseArrangement() const { return _reverseArrangement; }
    void SetReverseArrangement(bool v);

  protected:
    HorizontalOrVerticalLayoutGroup() = default;
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup&) = default;

    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

  private:
    struct ChildSizes {
        float min, preferred, flexible;
    };
    ChildSizes GetChildSizes(const Engine::RectTransform& child, int axis, bool controlSize,
                             bool forceExpand) const;

    float _spacing = 0;
    bool _childForceExpandWidth = true;
    bool _childForceExpandHeight = true;
    bool _childControlWidth = true;
    bool _childControlHeight = true;
    bool _childScaleWidth = false;
    bool _childScaleHeight = false;
    bool _reverseArrangement = false;
};

class HorizontalLayoutGroup final : public Cloneable<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
  public:
    HorizontalLayoutGroup() = default;
    HorizontalLayoutGroup(const HorizontalLayoutGroup&) = default;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

class VerticalLayoutGroup final : public Cloneable<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
  public:
    VerticalLayoutGroup() = default;
    VerticalLayoutGroup(const VerticalLayoutGroup&) = default;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

}  // namespace Engine::UI
