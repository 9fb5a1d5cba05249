#pragma once
// A mutable box for sharing one value between a flow and a callback: every holder of the same
// box (through a shared_ptr) sees what another writes.
#include <utility>

namespace Utils {

template <class T>
class Ref {
  public:
    Ref() = default;

    T& Item() { return _item; }
    const T& Item() const { return _item; }
    void SetItem(T item) { _item = std::move(item); }

  private:
    T _item{};
};

}  // namespace Utils
