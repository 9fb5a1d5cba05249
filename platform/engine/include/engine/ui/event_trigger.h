/*
 * Routes each pointer event the object receives into one of a fixed set of listener lists, picked
 * by event kind. Callers subscribe through On; the event system later calls the matching handler
 * override, which looks up the same list and invokes it with the event data it was given.
 */
#pragma once
// Listeners for the pointer events of its object, for code that reacts to an object's events
// without a handler class of its own (the begin and end of a scroll view's drags, a tap on a
// plain image).
#include <array>

#include "engine/ui/event_handlers.h"
#include "engine/ui/ui_behaviour.h"
#include "engine/ui/ui_event.h"

namespace Engine::UI {

// The values index the listener array directly, so they must stay contiguous from 0: PointerEnter
// is slot 0 and Scroll slot 10.
enum class EventTriggerType {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    InitializePotentialDrag,
    BeginDrag,
    Drag,
    EndDrag,
    Drop,
    Scroll,
};
// Must equal the number of enumerators above; a kind added without raising it would index past the
// end of the array.
inline constexpr int kEventTriggerTypeCount = 11;

// Implementing a handler interface is what makes an object a target, listeners or not. While
// enabled, a trigger on a child of a scroll view therefore receives drags and scrolls that would
// otherwise travel up to the view.
class EventTrigger final : public Cloneable<EventTrigger, UIBehaviour>,
                           public IPointerEnterHandler,
                           public IPointerExitHandler,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IPointerClickHandler,
                           public IInitializePotentialDragHandler,
                           public IBeginDragHandler,
                           public IDragHandler,
                           public IEndDragHandler,
                           public IDropHandler,
                           public IScrollHandler {
  public:
    using TriggerEvent = UIEvent<PointerEventData&>;

    EventTrigger() = default;
    EventTrigger(const EventTrigger&) = default;

    // The cast is not range-checked, so type must be a declared enumerator.
    TriggerEvent& On(EventTriggerType type) { return _events[static_cast<std::size_t>(type)]; }

    void OnPointerEnter(PointerEventData& e) override { On(EventTriggerType::PointerEnter).Invoke(e); }
    void OnPointerExit(PointerEventData& e) override { On(EventTriggerType::PointerExit).Invoke(e); }
    void OnPointerDown(PointerEventData& e) override { On(EventTriggerType::PointerDown).Invoke(e); }
    void OnPointerUp(PointerEventData& e) override { On(EventTriggerType::PointerUp).Invoke(e); }
    void OnPointerClick(PointerEventData& e) override { On(EventTriggerType::PointerClick).Invoke(e); }
    void OnInitializePotentialDrag(PointerEventData& e) override {
        On(EventTriggerType::InitializePotentialDrag).Invoke(e);
    }
    void OnBeginDrag(PointerEventData& e) override { On(EventTriggerType::BeginDrag).Invoke(e); }
    void OnDrag(PointerEventData& e) override { On(EventTriggerType::Drag).Invoke(e); }
    void OnEndDrag(PointerEventData& e) override { On(EventTriggerType::EndDrag).Invoke(e); }
    void OnDrop(PointerEventData& e) override { On(EventTriggerType::Drop).Invoke(e); }
    void OnScroll(PointerEventData& e) override { On(EventTriggerType::Scroll).Invoke(e); }

  private:
    std::array<TriggerEvent, kEventTriggerTypeCount> _events;
};

}  // namespace Engine::UI
