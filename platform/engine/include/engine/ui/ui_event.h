#pragma once
// A UI component's event (a button's click, a toggle's value change): listeners called in the
// order they were added, on a snapshot, so a listener may add or remove listeners (itself
// included) while the event is being invoked; a change takes effect from the next invocation.
// Copying a component does not copy the listeners that code added at run time.
#include <cstddef>

#include "engine/delegate.h"
#include "engine/listener_list.h"

namespace Engine::UI {

template <class... Args>
class UIEvent {
  public:
    using Listener = Delegate<void(Args...)>;

    UIEvent() = default;
    UIEvent(const UIEvent&) {}
    UIEvent& operator=(const UIEvent&) {
        _listeners.Clear();
        return *this;
    }

    void AddListener(Listener listener) { _listeners.Add(std::move(listener)); }
    // Removes the last entry equal to `listener`; nothing when there is none.
    void RemoveListener(const Listener& listener) { _listeners.Remove(listener); }
    void RemoveAllListeners() { _listeners.Clear(); }
    std::size_t ListenerCount() const { return _listeners.Count(); }

    // A listener's exception ends the invocation and reaches the caller.
    void Invoke(Args... args) const { _listeners.Invoke(args...); }

  private:
    ListenerList<void(Args...)> _listeners;
};

}  // namespace Engine::UI
