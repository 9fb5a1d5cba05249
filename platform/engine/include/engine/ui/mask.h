#pragma once
// Clipping of a subtree to a rect. For raycasts both kinds let a graphic below them be hit only
// where the point lies inside their own rect (a scroll view's viewport hides the items scrolled
// out of it from taps as well as from view). A Mask clips to its graphic's shape when drawn; a
// RectMask2D to its rect.
#include "engine/math/vector4.h"
#include "engine/ui/raycast_filter.h"
#include "engine/ui/ui_behaviour.h"

namespace Engine::UI {

class RectMask2D final : public Cloneable<RectMask2D, UIBehaviour>, public ICanvasRaycastFilter {
  public:
    RectMask2D() = default;
    RectMask2D(const RectMask2D&) = default;

    // Insets of the clip rect: left, bottom, right, top.
    Vector4 Padding() const { return _padding; }
    void SetPadding(Vector4 padding) { _padding = padding; }
    bool IsRaycastLocationValid(Vector2 screenPoint) const override;

  private:
    Vector4 _padding;
};

class Mask final : public Cloneable<Mask, UIBehaviour>, public ICanvasRaycastFilter {
  public:
    Mask() = default;
    Mask(const Mask&) = default;

    bool ShowMaskGraphic() const { return _showMaskGraphic; }
    void SetShowMaskGraphic(bool show) { _showMaskGraphic = show; }
    bool IsRaycastLocationValid(Vector2 screenPoint) const override;

  private:
    bool _showMaskGraphic = true;
};

}  // namespace Engine::UI
