#pragma once
// Run-time state of a component that a copy must not take over (registrations, pointer and drag
// state): copying gives the default value.
#include <utility>

namespace Engine::UI {

template <class T>
class Transient {
  public:
    Transient() = default;
    Transient(T value) : _value(std::move(value)) {}
    Transient(const Transient&) : _value{} {}
    Transient& operator=(const Transient&) {
        _value = T{};
        return *this;
    }
    Transient& operator=(T value) {
        _value = std::move(value);
        return *this;
    }

    T& operator*() { return _value; }
    const T& operator*() const { return _value; }
    T* operator->() { return &_value; }
    const T* operator->() const { return &_value; }
    operator const T&() const { return _value; }

  private:
    T _value{};
};

}  // namespace Engine::UI
