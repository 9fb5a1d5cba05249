#pragma once
// Listener lists for notifications inside a subsystem. An owner keeps the invokable form in a
// private field and hands out the plain form, so others can listen but only the owner invokes.
#include "engine/delegate.h"
#include "engine/listener_list.h"

namespace Utils::Events {

template <class T = void>
class Event {
  public:
    using Listener = Engine::Delegate<void(T)>;
    void AddListener(Listener listener) { listeners.Add(std::move(listener)); }
    void RemoveListener(const Listener& listener) { listeners.Remove(listener); }

  protected:
    Engine::ListenerList<void(T)> listeners;
};

template <>
class Event<void> {
  public:
    using Listener = Engine::Delegate<void()>;
    void AddListener(Listener listener) { listeners.Add(std::move(listener)); }
    void RemoveListener(const Listener& listener) { listeners.Remove(listener); }

  protected:
    Engine::ListenerList<void()> listeners;
};

template <class T = void>
class InvokableEvent : public Event<T> {
  public:
    void Invoke(T param) { this->listeners.Invoke(param); }
};

template <>
class InvokableEvent<void> : public Event<void> {
  public:
    void Invoke() { listeners.Invoke(); }
};

}  // namespace Utils::Events
