#pragma once
// A snapping scroll whose strip has no ends: when the strip's left end comes into view, its last
// item view moves to the front and the content shifts back by one slot, and the other way round
// at the right end, so the picture stays put while the order wraps. Each move is published on
// OnSwapLast (back to front) or OnSwapFirst (front to back), for companion views that mirror it.
//
// The content's children are laid out left to right in sibling order, one every `Offset` units
// (a horizontal layout group does it), and the strip is wider than the viewport by at least
// `Offset` - 2 x `Edge`. The moves are no velocity, so a released strip glides on with the finger's.
#include "ui/widgets/snapping_scroll.h"

namespace UI::Widgets {

class InfinityScroll : public Engine::Cloneable<InfinityScroll, SnappingScroll> {
  public:
    InfinityScroll() = default;
    InfinityScroll(const InfinityScroll&) = default;

    // The base's snap, then the recycling step, which carries a glide's target with the content.
    void SnapTo(const Engine::Ref<Engine::RectTransform>& target, bool animate) override;
    // Moves item views across from an end that has come within `Edge` of the view; only one end
    // per call. True when a view moved.
    bool ProcessEdges();

  protected:
    void Awake() override;
    void Update() override;

  private:
    // Shifts the content, and the glide's target with it, along x.
    void Shift(float dx);
};

}  // namespace UI::Widgets
