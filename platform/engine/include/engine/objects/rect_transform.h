#pragma once
// A transform laid out in the rectangle of its parent (UI). The anchors are fractions of the
// parent's rect; the rect's size is the anchored span plus `SizeDelta`; the pivot (a fraction of
// the own rect) sits at `AnchoredPosition` from the anchor reference point. Under a parent that is
// not a RectTransform, the parent's rect is the zero rect at its origin. The local position's x and
// y follow from these values and are kept up to date when the parent's rect changes; its z is free.
#include <array>

#include "engine/math/math.h"
#include "engine/objects/transform.h"

namespace Engine {

class RectTransform final : public Transform {
  public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    RectTransform() = default;

    Vector2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vector2 anchor);
    Vector2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vector2 anchor);
    Vector2 Pivot() const { return _pivot; }
    // Keeps the anchored position, so the rect moves around the pivot.
    void SetPivot(Vector2 pivot);
    Vector2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(Vector2 position);
    Vector3 AnchoredPosition3D() const {
        return {_anchoredPosition.x, _anchoredPosition.y, LocalPosition().z};
    }
    void SetAnchoredPosition3D(Vector3 position);
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 size);
    // The lower-left and upper-right corners relative to the lower-left and upper-right anchors.
    Vector2 OffsetMin() const { return _anchoredPosition - Vector2::Scale(_sizeDelta, _pivot); }
    void SetOffsetMin(Vector2 offset);
    Vector2 OffsetMax() const {
        return _anchoredPosition + Vector2::Scale(_sizeDelta, Vector2::One() - _pivot);
    }
    void SetOffsetMax(Vector2 offset);

    // The own rect in local units, relative to the pivot.
    const Engine::Rect& Rect() const { return _rect; }
    float Width() const { return Rect().width; }
    float Height() const { return Rect().height; }
    // Sets the size along one axis keeping the anchors (the anchored span stays, SizeDelta takes
    // the rest).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one edge of the parent at `inset` from it with the given size.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Corners in local and world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    // Recomputes the local position and the children's layout from the parent's rect.
    void ForceUpdateRectTransforms();

  protected:
    void LocalPositionChanged() override;
    void ParentChanged(bool worldPositionStays) override;
    void CopyPlacement(const Transform& from) override;

  private:
    Engine::Rect ParentRect() const;
    Engine::Rect ComputeRect() const;
    Vector2 AnchorReference() const;
    // After a change of anchors, size or pivot: reposition, and relayout the children when the
    // rect changed.
    void Relayout();
    void ApplyAnchoredPosition();

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition;
    Vector2 _sizeDelta{100, 100};
    // Kept up to date by every change of the values above and of the parent's rect.
    Engine::Rect _rect{-50, -50, 100, 100};
};

}  // namespace Engine
