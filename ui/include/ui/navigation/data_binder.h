#pragma once
// Keeps a view element in step with a value held elsewhere: polled once per frame by its screen
// while the screen is active.
#include <functional>
#include <utility>

namespace Zorbin::Navigation {

class IDataBinder {
  public:
    virtual ~IDataBinder() = default;
    virtual void UpdateBindingData() = 0;
};

template <class T>
class DataBinder final : public IDataBinder {
  public:
    using Getter = std::function<T()>;
    // Its result is ignored.
    using Setter = std::function<T(T)>;
    // (previous, current) -> whether the view must be updated.
    using Comparator = std::function<bool(const T&, const T&)>;

    // Pushes the current value into the view once, whatever the comparator would say.
    DataBinder(Getter getter, Setter setter, Comparator comparator)
        : _getter(std::move(getter)),
          _setter(std::move(setter)),
          _comparator(std::move(comparator)),
          _prevValue(_getter()) {
        _setter(_prevValue);
    }

    // The previous value is replaced whether or not the setter ran.
    void UpdateBindingData() override {
        T current = _getter();
        if (_comparator(_prevValue, current)) _setter(current);
        _prevValue = std::move(current);
    }

  private:
    Getter _getter;
    Setter _setter;
    Comparator _comparator;
    // The value seen at the last poll, or at construction.
    T _prevValue;
};

}  // namespace Zorbin::Navigation
