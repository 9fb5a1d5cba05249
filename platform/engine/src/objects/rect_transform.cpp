/*
 * Places a rectangle relative to its parent's rectangle from anchors, pivot, anchored position and
 * size delta. Setters store their value and call Relayout, which derives the local position and
 * the cached rect, then descends into children while rects keep changing. Position changes that
 * come from the Transform side flow the other way, through LocalPositionChanged, which recomputes
 * the anchored position.
 */
#include "engine/objects/rect_transform.h"

#include "access.h"

namespace Engine {

// Reads the parent's cached rect, so a parent has to store its own rect before its children are
// laid out. Without a rect parent the default Rect is used.
Rect RectTransform::ParentRect() const {
    const auto* parent = dynamic_cast<const RectTransform*>(ParentTransform());
    return parent ? parent->_rect : Engine::Rect();
}

Vector2 RectTransform::AnchorReference() const {
    const Engine::Rect parent = ParentRect();
    const Vector2 anchor = _anchorMin + Vector2::Scale(_anchorMax - _anchorMin, _pivot);
    return parent.Position() + Vector2::Scale(parent.Size(), anchor);
}

// The rect is in local space with the pivot at the origin. With a parent width of 200, anchors
// 0.25 to 0.75, size delta 20 and pivot 0.5, the width is 120 and x runs from -60 to 60.
Rect RectTransform::ComputeRect() const {
    const Vector2 size = Vector2::Scale(ParentRect().Size(), _anchorMax - _anchorMin) + _sizeDelta;
    return {-Vector2::Scale(_pivot, size), size};
}

void RectTransform::ApplyAnchoredPosition() {
    const Vector2 at = AnchorReference() + _anchoredPosition;
    // SetLocalPosition would call LocalPositionChanged and derive the anchored position again from
    // its own result, so the plain assignment is used. The z value is kept because anchors only
    // govern x and y.
    AssignLocalPosition({at.x, at.y, LocalPosition().z});
}

void RectTransform::Relayout() {
    ApplyAnchoredPosition();
    const Engine::Rect rect = ComputeRect();
    // Children depend on this object only through its rect, so an unchanged rect ends the walk
    // here.
    if (rect == _rect) return;
    _rect = rect;
    for (auto& child : ChildObjects())
        if (auto* childRect = dynamic_cast<RectTransform*>(ComponentAccess::TransformSlot(*child)))
            childRect->Relayout();
    if (Engine::GameObject* owner = ComponentAccess::Owner(*this)) ComponentAccess::NotifyRectChanged(*owner);
}

// Unlike Relayout, this visits the whole chain of rect children even where a rect is unchanged,
// and sends no change notice.
void RectTransform::ForceUpdateRectTransforms() {
    ApplyAnchoredPosition();
    _rect = ComputeRect();
    for (auto& child : ChildObjects())
        if (auto* childRect = dynamic_cast<RectTransform*>(ComponentAccess::TransformSlot(*child)))
            childRect->ForceUpdateRectTransforms();
}

void RectTransform::SetAnchorMin(Vector2 anchor) {
    _anchorMin = anchor;
    Relayout();
}

void RectTransform::SetAnchorMax(Vector2 anchor) {
    _anchorMax = anchor;
    Relayout();
}

void RectTransform::SetPivot(Vector2 pivot) {
    _pivot = pivot;
    Relayout();
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    _anchoredPosition = position;
    // Moving leaves the size alone, so the children need no new layout.
    ApplyAnchoredPosition();
}

void RectTransform::SetAnchoredPosition3D(Vector3 position) {
    _anchoredPosition = {position.x, position.y};
    const Vector2 at = AnchorReference() + _anchoredPosition;
    AssignLocalPosition({at.x, at.y, position.z});
}

void RectTransform::SetSizeDelta(Vector2 size) {
    _sizeDelta = size;
    Relayout();
}

void RectTransform::SetOffsetMin(Vector2 offset) {
    const Vector2 change = offset - OffsetMin();
    _sizeDelta -= change;
    // Keeps the opposite edge still: with pivot 0.25 and a change of 10, the size drops by 10 and
    // the pivot moves by 7.5, exactly what the far side loses.
    _anchoredPosition += Vector2::Scale(change, Vector2::One() - _pivot);
    Relayout();
}

void RectTransform::SetOffsetMax(Vector2 offset) {
    const Vector2 change = offset - OffsetMax();
    _sizeDelta += change;
    // The mirror case: with pivot 0.25 and a change of 10, the pivot moves by 2.5, which cancels
    // the growth on the min side.
    _anchoredPosition += Vector2::Scale(change, _pivot);
    Relayout();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    // Inverts the size formula of ComputeRect: for a wanted 120 in a parent of 200 with anchors
    // 0.25 to 0.75, the delta is 20.
    _sizeDelta[i] = size - ParentRect().Size()[i] * (_anchorMax[i] - _anchorMin[i]);
    Relayout();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    _anchorMin[i] = anchor;
    _anchorMax[i] = anchor;
    _sizeDelta[i] = size;
    // The position is that of the pivot, measured from the chosen edge. For the right edge with
    // inset 10, size 100 and pivot 0.5 it is -10 - 50 = -60, which puts the rect's right side at
    // -10.
    _anchoredPosition[i] = fromEnd ? -inset - size * (1.0f - _pivot[i]) : inset + size * _pivot[i];
    Relayout();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Engine::Rect& r = _rect;
    return {Vector3{r.XMin(), r.YMin(), 0}, Vector3{r.XMin(), r.YMax(), 0}, Vector3{r.XMax(), r.YMax(), 0},
            Vector3{r.XMax(), r.YMin(), 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto corners = GetLocalCorners();
    const Matrix4x4& toWorld = LocalToWorldMatrix();
    for (auto& c : corners) c = toWorld.MultiplyPoint3x4(c);
    return corners;
}

void RectTransform::LocalPositionChanged() {
    // The inverse of ApplyAnchoredPosition; the two must use the same reference point.
    _anchoredPosition = static_cast<Vector2>(LocalPosition()) - AnchorReference();
}

void RectTransform::ParentChanged(bool worldPositionStays) {
    // This has to come before Relayout, which would otherwise move the object to its old anchored
    // position under the new parent.
    if (worldPositionStays) LocalPositionChanged();
    Relayout();
}

void RectTransform::CopyPlacement(const Transform& from) {
    Transform::CopyPlacement(from);
    if (const auto* rect = dynamic_cast<const RectTransform*>(&from)) {
        _anchorMin = rect->_anchorMin;
        _anchorMax = rect->_anchorMax;
        _pivot = rect->_pivot;
        _anchoredPosition = rect->_anchoredPosition;
        _sizeDelta = rect->_sizeDelta;
        _rect = rect->_rect;
    } else {
        // A plain Transform has no anchors to copy, so this object keeps its own and fits the
        // anchored position to the copied local position.
        LocalPositionChanged();
    }
}

}  // namespace Engine
