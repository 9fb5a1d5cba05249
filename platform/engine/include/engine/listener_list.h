#pragma once
// An ordered list of delegates. Adding and removing replace the list, so an invocation works on
// the list of the moment it began: a listener may add or remove listeners while it is called.
#include <exception>
#include <memory>
#include <vector>

#include "engine/delegate.h"

namespace Engine {

template <class Sig>
class ListenerList;

template <class... Args>
class ListenerList<void(Args...)> {
  public:
    using Listener = Delegate<void(Args...)>;

    // Appends; an empty delegate changes nothing. A listener added twice is called twice.
    void Add(Listener listener) {
        if (!listener) return;
        auto next = _list ? std::make_shared<std::vector<Listener>>(*_list)
                          : std::make_shared<std::vector<Listener>>();
        next->push_back(std::move(listener));
        _list = std::move(next);
    }

    // Removes the last occurrence; returns whether one was found.
    bool Remove(const Listener& listener) {
        if (!_list) return false;
        for (auto i = _list->size(); i-- > 0;) {
            if ((*_list)[i] == listener) {
                if (_list->size() == 1) {
                    _list.reset();
                } else {
                    auto next = std::make_shared<std::vector<Listener>>(*_list);
                    next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                    _list = std::move(next);
                }
                return true;
            }
        }
        return false;
    }

    void Clear() { _list.reset(); }

    bool Empty() const noexcept { return !_list; }
    std::size_t Count() const noexcept { return _list ? _list->size() : 0; }
    bool Contains(const Listener& listener) const {
        if (!_list) return false;
        for (const auto& l : *_list)
            if (l == listener) return true;
        return false;
    }

    // Calls every listener in insertion order. A listener's exception ends the call and reaches
    // the caller.
    template <class... CallArgs>
    void Invoke(CallArgs&&... args) const {
        if (!_list) return;
        std::shared_ptr<const std::vector<Listener>> snapshot = _list;
        for (const auto& listener : *snapshot) listener(args...);
    }

    // Calls every listener in insertion order; a listener's exception goes to `onFailure` (with
    // std::current_exception()) and the next listener is still called.
    template <class OnFailure, class... CallArgs>
    void InvokeEach(OnFailure&& onFailure, CallArgs&&... args) const {
        if (!_list) return;
        std::shared_ptr<const std::vector<Listener>> snapshot = _list;
        for (const auto& listener : *snapshot) {
            try {
                listener(args...);
            } catch (...) {
                onFailure(std::current_exception());
            }
        }
    }

  private:
    std::shared_ptr<const std::vector<Listener>> _list;
};

}  // namespace Engine
