/*
 * Moves a strip of equal slots so that a chosen item lands in the middle visible one. SnapTo works
 * out the position and either sets it at once or stores it with a speed, and Update then glides
 * there and clears the target on arrival. The swap subjects are created here and raised by
 * InfinityScroll when it recycles a slot.
 */
#include "ui/widgets/snapping_scroll.h"

#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "ui/widgets/scroll_rect_extensions.h"

namespace UI::Widgets {

namespace {
constexpr float kArrivedDistance = 0.02f;
}

SnappingScroll::SnappingScroll()
    : onSwapFirst(std::make_unique<Rx::Subject<Engine::Ref<Engine::Transform>>>()),
      onSwapLast(std::make_unique<Rx::Subject<Engine::Ref<Engine::Transform>>>()) {}

// A clone gets subjects of its own, so the source's subscribers do not hear it; a glide under way
// is not copied.
SnappingScroll::SnappingScroll(const SnappingScroll& other)
    : Cloneable(other),
      Offset(other.Offset),
      Edge(other.Edge),
      AnimationTime(other.AnimationTime),
      VisibleItems(other.VisibleItems),
      onSwapFirst(std::make_unique<Rx::Subject<Engine::Ref<Engine::Transform>>>()),
      onSwapLast(std::make_unique<Rx::Subject<Engine::Ref<Engine::Transform>>>()) {}

void SnappingScroll::SnapTo(const Engine::Ref<Engine::RectTransform>& target, bool animate) {
    Engine::UI::Canvas::ForceUpdateCanvases();
    auto content = Content();
    // Integer division finds the middle: an Offset of 200 with 5 visible items gives 200 * 2.5 =
    // 500, the centre of the third slot.
    const float middleSlot = Offset * (static_cast<float>(VisibleItems / 2) + 0.5f);
    const Engine::Vector2 position{ScrollRectExtensions::ContentToTargetX(*this, *target) + middleSlot,
                                   content->AnchoredPosition().y};
    if (!animate) {
        // Drops a glide still running, or Update would pull the content away again.
        targetPosition.reset();
        content->SetAnchoredPosition(position);
        return;
    }
    targetPosition = position;
    // Constant speed chosen to fit the time: 600 units in 0.5 s is 1200 per second.
    _speed = Engine::Vector2::Distance(content->AnchoredPosition(), position) / AnimationTime;
}

void SnappingScroll::Update() {
    if (!targetPosition) return;
    auto content = Content();
    const Engine::Vector2 current = content->AnchoredPosition();
    // Close enough ends the glide, without writing the exact target.
    if (Engine::Vector2::Distance(current, *targetPosition) < kArrivedDistance) {
        targetPosition.reset();
        return;
    }
    content->SetAnchoredPosition(
        Engine::Vector2::MoveTowards(current, *targetPosition, _speed * Engine::Time::DeltaTime()));
}

void SnappingScroll::OnDrag(Engine::UI::PointerEventData& eventData) {
    auto content = Content();
    const Engine::Vector2 position = content->AnchoredPosition();
    // Only the horizontal part of the drag counts.
    content->SetAnchoredPosition({position.x + eventData.delta.x * ScrollSensitivity(), position.y});
}

}  // namespace UI::Widgets
