/*
 * Moves a content rect inside a view in answer to drags, wheel input and scripted positions, and
 * lets it glide or spring back. Input handlers move the content at once; LateUpdate then applies
 * inertia or elasticity, measures the drag speed and raises the value event if something changed.
 * The methods share cached view and content bounds, both in the view's local space, which
 * UpdateBounds must refresh before CalculateOffset reads them.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/objects/instantiate.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/screen_space.h"

namespace Engine::UI {

namespace {
// Below this many units per second a glide stops.
constexpr float kStopSpeed = 1;

// Takes the smallest box around all the content's corners after mapping them into the view, so
// rotated or scaled content is measured by the space it covers there.
Bounds LocalBounds(const Engine::RectTransform& view, const Engine::RectTransform& content) {
    const Matrix4x4& toView = view.WorldToLocalMatrix();
    auto corners = content.GetWorldCorners();
    Vector3 min = toView.MultiplyPoint3x4(corners[0]), max = min;
    for (const auto& c : corners) {
        Vector3 p = toView.MultiplyPoint3x4(c);
        min = Vector3::Min(min, p);
        max = Vector3::Max(max, p);
    }
    Bounds bounds;
    bounds.SetMinMax(min, max);
    return bounds;
}

// A content smaller than the view counts as the view's size, placed by its pivot.
void AdjustBounds(const Bounds& view, Vector2 contentPivot, Bounds& content) {
    Vector3 size = content.Size(), center = content.Center();
    // Works per axis. With a view 100 high, content 60 high and pivot y 1, the excess is 40 and
    // the centre drops by 20: the top edge stays put and the box grows downwards to 100.
    const Vector3 excess = view.Size() - size;
    if (excess.x > 0) {
        center.x -= excess.x * (contentPivot.x - 0.5f);
        size.x = view.Size().x;
    }
    if (excess.y > 0) {
        center.y -= excess.y * (contentPivot.y - 0.5f);
        size.y = view.Size().y;
    }
    content = Bounds(center, size);
}

bool NotMoved(Vector2 a, Vector2 b) {
    return a.x == b.x && a.y == b.y;
}
bool SameBounds(const Bounds& a, const Bounds& b) {
    return a.Center().x == b.Center().x && a.Center().y == b.Center().y && a.Size().x == b.Size().x &&
           a.Size().y == b.Size().y;
}
}  // namespace

// Turns an overshoot into the smaller distance to show. It grows ever more slowly and stays below
// the view size: 100 past the edge of a 100 wide view gives about 35.5. The sign follows the
// overshoot.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    return (1 - (1 / ((std::abs(overStretching) * 0.55f / viewSize) + 1))) * viewSize *
           Mathf::Sign(overStretching);
}

// An unset or expired viewport falls back to this object's own rect.
Engine::RectTransform& ScrollRect::ViewRect() const {
    if (auto viewport = _viewport.Lock()) return *viewport;
    return RectTransform();
}

// Pending layout could still resize the content, so it is flushed before bounds are measured.
// During a rebuild the flush is skipped, which keeps it from re-entering the layout pass.
void ScrollRect::EnsureLayoutHasRebuilt() const {
    if (!LayoutRebuilder::IsRebuildingLayout() && LayoutRebuilder::HasPendingRebuilds())
        Canvas::ForceUpdateCanvases();
}

// Refreshes the cached bounds even though the method is const. Without content, the content bounds
// are reset rather than left stale.
void ScrollRect::UpdateBounds() const {
    auto& view = ViewRect();
    _viewBounds = Bounds(Vector3{view.Rect().Center()}, Vector3{view.Rect().Size()});
    auto content = _content.Lock();
    if (!content) {
        _contentBounds = Bounds();
        return;
    }
    _contentBounds = LocalBounds(view, *content);
    AdjustBounds(_viewBounds, content->Pivot(), _contentBounds);
}

// Returns the correction that brings the content back to the view's edge once it has moved by
// `delta`; zero means no gap. With a view of 0 to 100 and content of -50 to 150, a delta of 70
// puts the left edge at 20, so the offset is -20. AdjustBounds has made the content at least
// view-sized, so apart from rounding only one side can show a gap.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (_movementType == MovementType::Unrestricted) return offset;
    Vector3 min = _contentBounds.Min(), max = _contentBounds.Max();
    if (_horizontal) {
        min.x += delta.x;
        max.x += delta.x;
        const float maxOffset = _viewBounds.Max().x - max.x;
        const float minOffset = _viewBounds.Min().x - min.x;
        // The small tolerance keeps rounding noise from counting as a gap, which would start
        // needless spring motion.
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (_vertical) {
        min.y += delta.y;
        max.y += delta.y;
        const float maxOffset = _viewBounds.Max().y - max.y;
        const float minOffset = _viewBounds.Min().y - min.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

// Moves the content without disturbing a drag in progress. The previous position moves along, so
// LateUpdate does not read the jump as speed, and the drag start moves along, so the next OnDrag
// does not undo it.
void ScrollRect::ShiftContent(Vector2 delta) {
    auto content = _content.Lock();
    if (!content) return;
    content->SetAnchoredPosition(content->AnchoredPosition() + delta);
    _prevPosition += delta;
    *_contentStartPosition += delta;
    UpdateBounds();
}

// The single gate for drag, wheel and glide moves: an axis that is switched off keeps its current
// coordinate whatever the caller computed. Bounds are refreshed only when the position really
// changes.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    auto content = _content.Lock();
    if (!content) return;
    const Vector2 current = content->AnchoredPosition();
    if (!_horizontal) position.x = current.x;
    if (!_vertical) position.y = current.y;
    if (!NotMoved(position, current)) {
        content->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

float ScrollRect::HorizontalNormalizedPosition() const {
    UpdateBounds();
    const float hidden = _contentBounds.Size().x - _viewBounds.Size().x;
    // Nothing is hidden, so there is no range to divide by; the result just tells whether the
    // content starts before the view.
    if (hidden <= 0 || Mathf::Approximately(hidden, 0))
        return _viewBounds.Min().x > _contentBounds.Min().x ? 1.0f : 0.0f;
    // With a view of 0 to 100 and content of -50 to 150, 100 units are hidden and 50 of them lie
    // before the view, giving 0.5.
    return (_viewBounds.Min().x - _contentBounds.Min().x) / hidden;
}

float ScrollRect::VerticalNormalizedPosition() const {
    UpdateBounds();
    const float hidden = _contentBounds.Size().y - _viewBounds.Size().y;
    if (hidden <= 0 || Mathf::Approximately(hidden, 0))
        return _viewBounds.Min().y > _contentBounds.Min().y ? 1.0f : 0.0f;
    return (_viewBounds.Min().y - _contentBounds.Min().y) / hidden;
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    SetNormalizedPosition(position.x, 0);
    SetNormalizedPosition(position.y, 1);
}

// Places one axis, 0 for x and 1 for y, so that `value` of the hidden length lies before the
// view's lower edge. With 100 hidden, a view minimum of 0 and a value of 0.5, the content's
// minimum must land at -50, and the local position moves by the difference. Values outside 0 to 1
// are not clamped here.
void ScrollRect::SetNormalizedPosition(float value, int axis) {
    auto content = _content.Lock();
    if (!content) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    const float hidden = _contentBounds.Size()[axis] - _viewBounds.Size()[axis];
    const float contentMin = _viewBounds.Min()[axis] - value * hidden;
    Vector3 local = content->LocalPosition();
    const float newLocal = local[axis] + contentMin - _contentBounds.Min()[axis];
    if (std::abs(local[axis] - newLocal) > 0.01f) {
        local[axis] = newLocal;
        content->SetLocalPosition(local);
        // A leftover glide would carry the content away from the position just set.
        _velocity[axis] = 0;
        UpdateBounds();
    }
}

// Stops a running glide on the left button before any drag has begun.
void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    _velocity = Vector2::Zero();
}

// Records where the pointer and the content started; OnDrag measures from this pair. The cursor is
// zeroed first, in case the point cannot be mapped into the view.
void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left || !IsActive()) return;
    auto content = _content.Lock();
    if (!content) return;
    UpdateBounds();
    *_pointerStartLocalCursor = Vector2::Zero();
    RectTransformUtility::ScreenPointToLocalPointInRectangle(ViewRect(), eventData.position,
                                                             *_pointerStartLocalCursor);
    *_contentStartPosition = content->AnchoredPosition();
    *_dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!*_dragging || eventData.button != InputButton::Left || !IsActive()) return;
    auto content = _content.Lock();
    if (!content) return;
    Vector2 localCursor;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(ViewRect(), eventData.position,
                                                                  localCursor))
        return;
    UpdateBounds();
    // Measured from the drag's start rather than from the last event, so the rubber band's
    // shortening does not build up from one event to the next.
    Vector2 position = *_contentStartPosition + (localCursor - *_pointerStartLocalCursor);
    // The drag follows the finger; past the edges it stretches like a rubber band.
    const Vector2 offset = CalculateOffset(position - content->AnchoredPosition());
    position += offset;
    // The offset has already pulled the position back to the edge, and this gives part of the
    // overshoot back. Content dragged 100 past the edge of a 100 wide view ends about 35.5 past
    // it. Clamped movement stays at the edge.
    if (_movementType == MovementType::Elastic) {
        if (offset.x != 0) position.x -= RubberDelta(offset.x, _viewBounds.Size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, _viewBounds.Size().y);
    }
    SetContentAnchoredPosition(position);
}

// Leaves the velocity alone, so that LateUpdate can turn the drag's last speed into a glide.
void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    *_dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!IsActive()) return;
    auto content = _content.Lock();
    if (!content) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    Vector2 delta = eventData.scrollDelta;
    // Wheel down is positive, content up is positive.
    delta.y *= -1;
    // A view that scrolls on one axis takes the stronger of the two wheel directions, so a
    // sideways wheel can move a vertical list.
    if (_vertical && !_horizontal) {
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (_horizontal && !_vertical) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    if (eventData.IsScrolling()) *_scrolling = true;
    Vector2 position = content->AnchoredPosition() + delta * _scrollSensitivity;
    // Only clamped movement is corrected here. Elastic content may overshoot, and LateUpdate
    // springs it back.
    if (_movementType == MovementType::Clamped)
        position += CalculateOffset(position - content->AnchoredPosition());
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

void ScrollRect::RemapReferences(const CloneMap& map) {
    _content = map.Map(_content);
    _viewport = map.Map(_viewport);
}

void ScrollRect::OnEnable() {
    *_dragging = false;
    *_scrolling = false;
}

// Clearing the velocity keeps an old glide from resuming when the object is enabled again.
void ScrollRect::OnDisable() {
    *_dragging = false;
    *_scrolling = false;
    _velocity = Vector2::Zero();
}

void ScrollRect::LateUpdate() {
    auto content = _content.Lock();
    if (!content) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    // Unscaled time keeps scrolling alive while game time is slowed or paused.
    const float dt = Time::UnscaledDeltaTime();
    Vector2 offset = CalculateOffset(Vector2::Zero());

    // A drag owns the position, so gliding and springing wait until it ends.
    if (!*_dragging && dt > 0 && (offset != Vector2::Zero() || _velocity != Vector2::Zero())) {
        Vector2 position = content->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (_movementType == MovementType::Elastic && offset[axis] != 0) {
                // Spring back to the edge.
                float speed = _velocity[axis];
                // A wheel step in this frame triples the smoothing time, so the spring pulls back
                // less hard against the wheel.
                const float smoothTime = *_scrolling ? _elasticity * 3 : _elasticity;
                position[axis] = Mathf::SmoothDamp(content->AnchoredPosition()[axis],
                                                   content->AnchoredPosition()[axis] + offset[axis], speed,
                                                   smoothTime, Mathf::Infinity, dt);
                if (std::abs(speed) < kStopSpeed) speed = 0;
                _velocity[axis] = speed;
            } else if (_inertia) {
                // Raising the rate to dt makes the slowdown independent of frame rate: a rate of
                // 0.25 keeps a quarter of the speed after one second, whether in one step or in
                // two half-second steps that each keep half.
                _velocity[axis] *= std::pow(_decelerationRate, dt);
                if (std::abs(_velocity[axis]) < kStopSpeed) _velocity[axis] = 0;
                position[axis] += _velocity[axis] * dt;
            } else {
                _velocity[axis] = 0;
            }
        }
        if (_movementType == MovementType::Clamped) {
            offset = CalculateOffset(position - content->AnchoredPosition());
            position += offset;
        }
        SetContentAnchoredPosition(position);
    }

    // Must run before UpdatePrevData, which overwrites the position it compares with. The blend
    // evens out jerky input: at a dt of 0.02, a fifth of the newly measured speed is mixed in.
    if (*_dragging && _inertia && dt > 0) {
        const Vector2 newVelocity = (content->AnchoredPosition() - _prevPosition) / dt;
        _velocity = Vector2::Lerp(_velocity, newVelocity, dt * 10);
    }

    // Bounds are compared as well as position, so a resized view or content also raises the event.
    if (!SameBounds(_viewBounds, _prevViewBounds) || !SameBounds(_contentBounds, _prevContentBounds) ||
        !NotMoved(content->AnchoredPosition(), _prevPosition)) {
        _onValueChanged.Invoke(NormalizedPosition());
        // Saved after the listeners have run, so a scroll made by a listener through
        // SetNormalizedPosition does not raise the event again next frame.
        UpdatePrevData();
    }
    *_scrolling = false;
}

void ScrollRect::UpdatePrevData() {
    auto content = _content.Lock();
    _prevPosition = content ? content->AnchoredPosition() : Vector2::Zero();
    _prevViewBounds = _viewBounds;
    _prevContentBounds = _contentBounds;
}

}  // namespace Engine::UI
