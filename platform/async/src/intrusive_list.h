#pragma once
// A doubly linked list threaded through its elements, so that an element can leave whichever list
// holds it in constant time.
#include <utility>

namespace Async::Detail {

class ListHook {
  public:
    bool IsLinked() const noexcept { return _next != nullptr; }
    void Unlink() noexcept {
        if (!_next) return;
        _prev->_next = _next;
        _next->_prev = _prev;
        _prev = _next = nullptr;
    }

  private:
    template <class T>
    friend class IntrusiveList;
    ListHook* _prev = nullptr;
    ListHook* _next = nullptr;
};

template <class T>
class IntrusiveList {
  public:
    IntrusiveList() noexcept { _root._prev = _root._next = &_root; }
    IntrusiveList(const IntrusiveList&) = delete;
    IntrusiveList& operator=(const IntrusiveList&) = delete;
    ~IntrusiveList() { Clear(); }

    bool Empty() const noexcept { return _root._next == &_root; }

    void PushBack(T* item) noexcept {
        ListHook* hook = item;
        hook->_prev = _root._prev;
        hook->_next = &_root;
        _root._prev->_next = hook;
        _root._prev = hook;
    }

    T* PopFront() noexcept {
        if (Empty()) return nullptr;
        ListHook* hook = _root._next;
        hook->Unlink();
        return static_cast<T*>(hook);
    }

    // Moves all of `other` in front of this list's elements.
    void SpliceFront(IntrusiveList& other) noexcept {
        if (other.Empty()) return;
        ListHook* first = other._root._next;
        ListHook* last = other._root._prev;
        other._root._prev = other._root._next = &other._root;
        last->_next = _root._next;
        _root._next->_prev = last;
        _root._next = first;
        first->_prev = &_root;
    }

    // Unlinks every element (without destroying them).
    void Clear() noexcept {
        while (PopFront()) {
        }
    }

  private:
    ListHook _root;
};

}  // namespace Async::Detail
