/*
 * Pages a scroll view through its items on a timer, centring one per turn until the user drags.
 * The first enable starts the loop; a drag cancels it and restores elastic, inertial scrolling,
 * and the drag's end starts a new loop after a pause. isAutoScrolling decides whether a turn steps
 * to the next item or first finds the one nearest the focus point. While the item list is empty,
 * the loop keeps waiting without moving.
 */
#include "ui/widgets/snapping_auto_scroll.h"

#include <chrono>

#include "async/suppress.h"
#include "async/waits.h"
#include "engine/objects/instantiate.h"
#include "foundation/utils/transform_extensions.h"
#include "tween/transform_tweens.h"
#include "tween/tween.h"

namespace UI::Widgets {

// The running tween, token source and subscription flag are not copied, so a clone does not share
// its source's loop.
SnappingAutoScroll::SnappingAutoScroll(const SnappingAutoScroll& other)
    : Cloneable(other),
      OnSnap(other.OnSnap),
      AutoScrollDelay(other.AutoScrollDelay),
      FocusPoint(other.FocusPoint),
      _items(other._items) {}

void SnappingAutoScroll::RemapReferences(const Engine::CloneMap& map) {
    SnappingScroll::RemapReferences(map);
    FocusPoint = map.Map(FocusPoint);
    // The copied list still refers to the source's items until it is mapped.
    for (auto& item : _items) item = map.Map(item);
}

void SnappingAutoScroll::SetupItems() {
    // Emptied first, so a repeated call does not list items twice.
    _items.clear();
    for (const auto& child : Content()->Children()) _items.push_back(child.As<Engine::RectTransform>());
}

void SnappingAutoScroll::OnEnable() {
    SnappingScroll::OnEnable();
    // Enabling again must not restart a loop that was already set up.
    if (_subscribed) return;
    _subscribed = true;
    StartAutoScroll(0, AutoScrollDelay);
}

void SnappingAutoScroll::OnDestroy() {
    PauseAutoScroll();
    SnappingScroll::OnDestroy();
}

void SnappingAutoScroll::OnBeginDrag(Engine::UI::PointerEventData& eventData) {
    SnappingScroll::OnBeginDrag(eventData);
    if (!_subscribed) return;
    SetInertia(true);
    SetMovementType(MovementType::Elastic);
    PauseAutoScroll();
}

void SnappingAutoScroll::OnEndDrag(Engine::UI::PointerEventData& eventData) {
    SnappingScroll::OnEndDrag(eventData);
    if (!_subscribed) return;
    StartAutoScroll(kRestartDelay, AutoScrollDelay);
}

void SnappingAutoScroll::PauseAutoScroll() {
    // Makes the next loop begin from the item nearest the focus point, wherever the drag left the
    // content.
    isAutoScrolling = false;
    if (containerMoveTween) containerMoveTween->Kill();
    if (_tokenSource) _tokenSource->Cancel();
}

void SnappingAutoScroll::SetInteractionValues(bool isInteracted) {
    SetInertia(isInteracted);
    SetMovementType(isInteracted ? MovementType::Elastic : MovementType::Unrestricted);
}

void SnappingAutoScroll::StartAutoScroll(float startDelay, float delay) {
    // A second loop would fight the first over the content.
    if (_tokenSource) _tokenSource->Cancel();
    // Linked to the destroy token, so the loop ends with the object as well as on a pause.
    _tokenSource = Async::CancellationTokenSource::CreateLinkedTokenSource(DestroyCancellationToken());
    AutoScroll(startDelay, delay).Forget();
}

Async::Task<> SnappingAutoScroll::AutoScroll(float startDelay, float delay) {
    // Keeps the object alive across the waits, since the loop uses its members after each one.
    auto self = Engine::StrongRef(this);
    // Held locally because a restart replaces _tokenSource, and this loop must keep watching its
    // own token.
    const Async::CancellationToken token = _tokenSource->Token();
    // True means cancelled: leave before the settings below override those of a drag.
    if (co_await Async::SuppressCancellationThrow(
            Async::DelaySeconds(startDelay, false, Async::PlayerLoopTiming::Update, token)))
        co_return;
    // Inertia or an elastic pull would fight the tween over the content's position.
    SetInertia(false);
    SetMovementType(MovementType::Unrestricted);
    // Seconds to whole milliseconds: 2.5 becomes 2500.
    const auto pageTime = std::chrono::milliseconds(static_cast<long long>(delay * 1000));
    while (!token.IsCancellationRequested()) {
        if (containerMoveTween) containerMoveTween->Kill();
        if (!_items.empty()) {
            auto item = NextItem();
            MoveTo(CenteringX(*item));
            // Called as the move starts, not when the item arrives.
            if (OnSnap) OnSnap(item);
        }
        // The page time runs from the start of the move, so it includes the animation.
        if (co_await Async::SuppressCancellationThrow(
                Async::Delay(pageTime, false, Async::PlayerLoopTiming::Update, token)))
            co_return;
    }
}

// The list must not be empty, as the count is a divisor; AutoScroll checks this first.
Engine::Ref<Engine::RectTransform> SnappingAutoScroll::NextItem() {
    const int count = static_cast<int>(_items.size());
    if (isAutoScrolling) {
        // Wraps round: with three items, index 2 is followed by 0.
        _currentSelectedItemIndex = (_currentSelectedItemIndex + 1) % count;
    } else {
        auto nearest = Utils::TransformExtensions::GetClosestFromTransformItems(*FocusPoint, _items);
        for (int i = 0; i < count; ++i)
            if (_items[i] == nearest) _currentSelectedItemIndex = i;
    }
    isAutoScrolling = true;
    return _items[_currentSelectedItemIndex];
}

float SnappingAutoScroll::CenteringX(const Engine::RectTransform& item) const {
    const float viewWidth = ViewRect().Rect().width;
    auto content = Content();
    const float contentWidth = content->Rect().width;
    const float contentX = content->AnchoredPosition().x;
    const float itemX = item.AnchoredPosition().x;
    // contentX cancels out, leaving half the view minus itemX: a view of 1000 and an item at 1700
    // give -1200.
    float x = contentX + (viewWidth / 2 - (contentX + itemX));
    // Near the ends the content stops at its edge instead of centring. With a content width of
    // 3000 starting from -1000, an item at 2800 gives -2000 rather than -2300, and one at 200
    // gives 0 rather than 300.
    if (x <= contentX && contentWidth - itemX <= viewWidth / 2)
        x = -(contentWidth - viewWidth);
    else if (x > contentX && itemX <= viewWidth / 2)
        x = 0;
    return x;
}

void SnappingAutoScroll::MoveTo(float x) {
    // The callback must not keep the object alive, so it holds a reference that it locks when the
    // tween completes.
    Engine::Ref<SnappingAutoScroll> self(this);
    containerMoveTween =
        Tween::DOAnchorPosX(Content(), x, kMoveSeconds)->SetEase(Tween::Ease::OutBack)->OnComplete([self] {
            if (auto scroll = self.Lock()) scroll->StopMovement();
        });
}

}  // namespace UI::Widgets
