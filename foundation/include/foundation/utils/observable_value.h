#pragma once
// A value holder that tells its listeners (new value, old value) when a set changes it.
#include <utility>

#include "engine/delegate.h"
#include "engine/listener_list.h"

namespace Utils::ObservableValues {

template <class T>
using ValueChangeListener = Engine::Delegate<void(const T& newValue, const T& oldValue)>;

template <class T>
class IObservableValue {
  public:
    virtual ~IObservableValue() = default;
    virtual const T& Value() const = 0;
    virtual void AddOnChangeListener(ValueChangeListener<T> listener) = 0;
    virtual void RemoveOnChangeListener(const ValueChangeListener<T>& listener) = 0;
};

template <class T>
class ISettableObservableValue : public IObservableValue<T> {
  public:
    virtual void Set(T newValue) = 0;
};

template <class T>
class ObservableValue final : public ISettableObservableValue<T> {
  public:
    explicit ObservableValue(T initialValue) : _value(std::move(initialValue)) {}

    const T& Value() const override { return _value; }

    // The value is stored even when equal; listeners hear only a change.
    void Set(T newValue) override {
        T oldValue = std::move(_value);
        _value = std::move(newValue);
        if (OnValueChange.Empty()) return;
        if (oldValue == _value) return;
        T current = _value;  // a listener may set again; later listeners still get this change
        OnValueChange.Invoke(current, oldValue);
    }

    void AddOnChangeListener(ValueChangeListener<T> listener) override {
        OnValueChange.Add(std::move(listener));
    }
    void RemoveOnChangeListener(const ValueChangeListener<T>& listener) override {
        OnValueChange.Remove(listener);
    }

  private:
    T _value;
    Engine::ListenerList<void(const T&, const T&)> OnValueChange;
};

}  // namespace Utils::ObservableValues
