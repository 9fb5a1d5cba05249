#pragma once
// A snapping scroll that pages through its items by itself: it starts at the item nearest
// `FocusPoint`, centres one item after another (after the last comes the first), stopping at the
// content's ends rather than showing space beyond them, and waits `AutoScrollDelay` seconds on
// each. A drag stops the paging and lets the child scroll freely; half a second after the
// release it starts again from the item then nearest the focus point.
//
// SetupItems() takes the content's children as the pages; without pages the loop only waits.
#include <optional>
#include <vector>

#include "async/cancellation.h"
#include "async/task.h"
#include "engine/delegate.h"
#include "tween/tween_base.h"
#include "ui/widgets/snapping_scroll.h"

namespace UI::Widgets {

class SnappingAutoScroll : public Engine::Cloneable<SnappingAutoScroll, SnappingScroll> {
  public:
    static constexpr float kMoveSeconds = 0.75f;
    static constexpr float kRestartDelay = 0.5f;

    SnappingAutoScroll() = default;
    SnappingAutoScroll(const SnappingAutoScroll& other);

    // Called with each item the content moves to.
    Engine::Delegate<void(Engine::Ref<Engine::RectTransform>)> OnSnap;
    // Seconds on each page.
    float AutoScrollDelay = 0;
    // The first page is the item nearest it.
    Engine::Ref<Engine::Transform> FocusPoint;

    const std::vector<Engine::Ref<Engine::RectTransform>>& Items() const { return _items; }
    void SetupItems();
    // Stops the paging and the running move.
    void PauseAutoScroll();
    // Free scrolling for the child (inertia, elastic edges) or none while paging.
    void SetInteractionValues(bool isInteracted);

    void OnBeginDrag(Engine::UI::PointerEventData& eventData) override;
    void OnEndDrag(Engine::UI::PointerEventData& eventData) override;
    void RemapReferences(const Engine::CloneMap& map) override;

  protected:
    void OnEnable() override;
    void OnDestroy() override;

  private:
    void StartAutoScroll(float startDelay, float delay);
    Async::Task<> AutoScroll(float startDelay, float delay);
    // The page to show next, remembered as the current one.
    Engine::Ref<Engine::RectTransform> NextItem();
    // The content x that centres `item` in the viewport, kept within the content's ends.
    float CenteringX(const Engine::RectTransform& item) const;
    void MoveTo(float x);

    std::vector<Engine::Ref<Engine::RectTransform>> _items;
    std::optional<Async::CancellationTokenSource> _tokenSource;
    Tween::TweenPtr containerMoveTween;
    bool isAutoScrolling = false;
    int _currentSelectedItemIndex = 0;
    bool _subscribed = false;
};

}  // namespace UI::Widgets
