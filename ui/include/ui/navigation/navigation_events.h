#pragma once
// Active-screen events: every change of a navigator's current screen is announced to listeners
// with the new current screen (absent when the navigator became empty). Listeners are called
// synchronously, in the order they were added, on the set taken when the event fires; removing a
// listener takes out its most recent registration, and removing one that is not there does
// nothing. Adding a listener does not call it.
#include "engine/delegate.h"
#include "engine/listener_list.h"
#include "engine/objects/ref.h"

namespace Zorbin::Navigation {

template <class T>
struct NavigationEvent {
    Engine::Ref<T> screen;
};

template <class T>
class INavigationEventsProvider {
  public:
    using Listener = Engine::Delegate<void(NavigationEvent<T>)>;

    virtual ~INavigationEventsProvider() = default;
    virtual void AddOnActiveScreenChangeListener(Listener listener) = 0;
    virtual void RemoveOnActiveScreenChangeListener(const Listener& listener) = 0;
};

template <class T>
class NavigationEventsProvider final : public INavigationEventsProvider<T> {
  public:
    using typename INavigationEventsProvider<T>::Listener;

    void AddOnActiveScreenChangeListener(Listener listener) override {
        _onActiveScreenChange.Add(std::move(listener));
    }
    void RemoveOnActiveScreenChangeListener(const Listener& listener) override {
        _onActiveScreenChange.Remove(listener);
    }

    void HandleActiveScreenChange(const Engine::Ref<T>& activeScreen) {
        _onActiveScreenChange.Invoke(NavigationEvent<T>{activeScreen});
    }

    std::size_t ListenerCount() const noexcept { return _onActiveScreenChange.Count(); }

  private:
    Engine::ListenerList<void(NavigationEvent<T>)> _onActiveScreenChange;
};

}  // namespace Zorbin::Navigation
