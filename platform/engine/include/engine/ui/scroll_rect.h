#pragma once
// A scroll view: its content rect moves inside the viewport (the scroll view's own rect when no
// viewport is set) as the pointer drags it or the mouse wheel turns. Released, the content glides
// on with its drag velocity, slowing by the deceleration rate per second (inertia); beyond the
// content's edges it springs back within about the elasticity in seconds (elastic), stops at
// them (clamped) or goes on (unrestricted). Movement runs each frame after the updates, on
// unscaled time.
//
// The drag handlers are virtual: a derived scroll view may replace the drag behaviour.
#include "engine/math/bounds.h"
#include "engine/math/vector2.h"
#include "engine/objects/ref.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/transient.h"
#include "engine/ui/ui_behaviour.h"
#include "engine/ui/ui_event.h"

namespace Engine::UI {

class ScrollRect : public Cloneable<ScrollRect, UIBehaviour>,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };
    using ScrollRectEvent = UIEvent<Vector2>;

    ScrollRect() = default;
    ScrollRect(const ScrollRect&) = default;

    Ref<Engine::RectTransform> Content() const { return _content; }
    void SetContent(Ref<Engine::RectTransform> content) { _content = std::move(content); }
    Ref<Engine::RectTransform> Viewport() const { return _viewport; }
    void SetViewport(Ref<Engine::RectTransform> viewport) { _viewport = std::move(viewport); }
    bool Horizontal() const { return _horizontal; }
    void SetHorizontal(bool on) { _horizontal = on; }
    bool Vertical() const { return _vertical; }
    void SetVertical(bool on) { _vertical = on; }
    ScrollRect::MovementType GetMovementType() const { return _movementType; }
    void SetMovementType(ScrollRect::MovementType type) { _movementType = type; }
    // Seconds the spring back takes, roughly.
    float Elasticity() const { return _elasticity; }
    void SetElasticity(float seconds) { _elasticity = seconds; }
    bool Inertia() const { return _inertia; }
    void SetInertia(bool on) { _inertia = on; }
    // The fraction of velocity left after one second.
    float DecelerationRate() const { return _decelerationRate; }
    void SetDecelerationRate(float rate) { _decelerationRate = rate; }
    // Content units per wheel step.
    float ScrollSensitivity() const { return _scrollSensitivity; }
    void SetScrollSensitivity(float sensitivity) { _scrollSensitivity = sensitivity; }

    // Content units per second.
    Vector2 Velocity() const { return _velocity; }
    void SetVelocity(Vector2 velocity) { _velocity = velocity; }
    void StopMovement() { _velocity = Vector2::Zero(); }
    bool IsDragging() const { return *_dragging; }

    // 0 shows the start of the content (left, bottom), 1 its end (right, top). A content no
    // larger than the viewport reads 0 (1 when it sits past the viewport's start).
    Vector2 NormalizedPosition() const {
        return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()};
    }
    void SetNormalizedPosition(Vector2 position);
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

    // Raised with the normalised position when the content or the view moved or changed size.
    ScrollRectEvent& OnValueChanged() { return _onValueChanged; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    void RemapReferences(const CloneMap& map) override;

    // How far a drag past the edge moves the content: less and less as it goes (a rubber band).
    static float RubberDelta(float overStretching, float viewSize);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    Engine::RectTransform& ViewRect() const;
    void SetContentAnchoredPosition(Vector2 position);
    // Moves the content by `delta` as though it had been there all along, for a view that
    // rearranges its content so that the picture stays: the move adds nothing to a drag's
    // velocity.
    void ShiftContent(Vector2 delta);
    void UpdateBounds() const;
    // How much the content must move (after moving it by `delta`) to be back within its limits.
    Vector2 CalculateOffset(Vector2 delta) const;

  private:
    void SetNormalizedPosition(float value, int axis);
    void UpdatePrevData();
    void EnsureLayoutHasRebuilt() const;

    Ref<Engine::RectTransform> _content;
    Ref<Engine::RectTransform> _viewport;
    bool _horizontal = true;
    bool _vertical = true;
    ScrollRect::MovementType _movementType = ScrollRect::MovementType::Elastic;
    float _elasticity = 0.1f;
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    float _scrollSensitivity = 1;
    ScrollRectEvent _onValueChanged;

    Vector2 _velocity;
    Transient<bool> _dragging;
    Transient<bool> _scrolling;
    Transient<Vector2> _pointerStartLocalCursor;
    Transient<Vector2> _contentStartPosition;
    mutable Bounds _viewBounds;
    mutable Bounds _contentBounds;
    Bounds _prevViewBounds;
    Bounds _prevContentBounds;
    Vector2 _prevPosition;
};

}  // namespace Engine::UI
