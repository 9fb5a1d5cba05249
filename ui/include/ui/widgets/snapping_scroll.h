#pragma once
// A horizontal scroll view that moves its content by drags and glides it to a snap target: an
// item placed at the middle slot of `VisibleItems` slots of `Offset` units each. Drags move the
// content by the pointer's horizontal movement without limits. The two swap streams are for
// endless strips derived from it, which recycle their items and tell companion views which item
// moved.
#include <memory>
#include <optional>

#include "engine/math/vector2.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/ref.h"
#include "engine/objects/transform.h"
#include "engine/ui/scroll_rect.h"
#include "rx/subject.h"

namespace UI::Widgets {

class SnappingScroll : public Engine::Cloneable<SnappingScroll, Engine::UI::ScrollRect> {
  public:
    using TransformStream = Rx::IObservable<Engine::Ref<Engine::Transform>>;

    SnappingScroll();
    SnappingScroll(const SnappingScroll& other);

    // The width of one item slot, in content units.
    float Offset = 70;
    // How far past the strip's ends an endless strip lets its content go before it recycles.
    float Edge = 5;
    // Seconds an animated snap takes.
    float AnimationTime = 0.25f;
    // Item slots visible in the viewport; the snap target goes to the middle one.
    int VisibleItems = 5;

    TransformStream& OnSwapFirst() { return *onSwapFirst; }
    TransformStream& OnSwapLast() { return *onSwapLast; }

    // Puts the target at the middle slot: at once, or gliding there in AnimationTime seconds.
    virtual void SnapTo(const Engine::Ref<Engine::RectTransform>& target, bool animate);
    // Where a glide is going; absent when none runs.
    std::optional<Engine::Vector2> TargetPosition() const { return targetPosition; }

    void OnDrag(Engine::UI::PointerEventData& eventData) override;

  protected:
    // The glide's step: straight towards the target at `_speed` units per second of scaled time,
    // ending within 0.02 units of it.
    void Update() override;

    float _speed = 0;
    std::unique_ptr<Rx::Subject<Engine::Ref<Engine::Transform>>> onSwapFirst;
    std::unique_ptr<Rx::Subject<Engine::Ref<Engine::Transform>>> onSwapLast;
    std::optional<Engine::Vector2> targetPosition;
};

}  // namespace UI::Widgets
