/*
 * Holds fixed layout numbers that the layout pass reads through the ILayoutElement getters;
 * nothing is computed here, so the two CalculateLayoutInput steps keep their empty defaults.
 */
#pragma once
// Explicit layout sizes for an object (negative: no opinion), or its exclusion from the layout of
// its parent group.
#include "engine/ui/layout.h"
#include "engine/ui/ui_behaviour.h"

namespace Engine::UI {

class LayoutElement final : public Cloneable<LayoutElement, UIBehaviour>,
                            public ILayoutElement,
                            public ILayoutIgnorer {
  public:
    LayoutElement() = default;
    LayoutElement(const LayoutElement&) = default;

    bool IgnoreLayout() const override { return _ignoreLayout; }
    void SetIgnoreLayout(bool ignore);
    float MinWidth() const override { return _minWidth; }
    void SetMinWidth(float v);
    float MinHeight() const override { return _minHeight; }
    void SetMinHeight(float v);
    float PreferredWidth() const override { return _preferredWidth; }
    void SetPreferredWidth(float v);
    float PreferredHeight() const override { return _preferredHeight; }
    void SetPreferredHeight(float v);
    float FlexibleWidth() const override { return _flexibleWidth; }
    void SetFlexibleWidth(float v);
    float FlexibleHeight() const override { return _flexibleHeight; }
    void SetFlexibleHeight(float v);
    int LayoutPriority() const override { return _layoutPriority; }
    void SetLayoutPriority(int v);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

  private:
    void SetDirty();

    bool _ignoreLayout = false;
    // Each size stands alone, so one can be set while the rest stay at -1. Zero is an opinion, not
    // an unset value.
    float _minWidth = -1, _minHeight = -1;
    // A preferred size below the min has no effect: with min 120 and preferred 80,
    // GetPreferredWidth gives 120.
    float _preferredWidth = -1, _preferredHeight = -1;
    float _flexibleWidth = -1, _flexibleHeight = -1;
    // One above the interface's default of 0, which layout groups keep, so a preferred width of
    // 200 here beats a group's 350 on the same object; at -1 the 350 counts.
    int _layoutPriority = 1;
};

}  // namespace Engine::UI
