/*
 * Each subscription is a shared slot in a list, and OnNext, OnError and OnCompleted call the
 * handlers of the active slots in subscribing order. Subclasses hook in at two points: Remember
 * runs before a value is delivered, OnSubscribed once a new slot is in the list. Once the stream
 * has ended, values are ignored and a late subscriber gets the stored error or completion at once,
 * with no replayed value.
 */
#pragma once
// Subjects: multicast streams that the owner feeds. `Subject` has no memory; `ReplaySubject`
// hands its last value to each new subscriber; `BehaviorSubject` also starts with a value.
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "rx/observable.h"

namespace Rx {

template <class T>
class Subject : public IObservable<T> {
  public:
    using IObservable<T>::Subscribe;

    Subject() = default;
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    std::shared_ptr<System::IDisposable> Subscribe(Observer<T> observer) override {
        if (_error) {
            if (observer.onError) observer.onError(_error);
            return Empty();
        }
        if (_completed) {
            if (observer.onCompleted) observer.onCompleted();
            return Empty();
        }
        auto slot = std::make_shared<Slot>(Slot{std::move(observer), true});
        _slots.push_back(slot);
        OnSubscribed(*slot);
        std::weak_ptr<Slot> weak = slot;
        // The handle holds the slot and the subject weakly, so keeping it prolongs neither.
        // Clearing `active` also stops a delivery already under way, whose snapshot still lists
        // the slot.
        return std::make_shared<ActionDisposable>(Engine::Delegate<void()>([this, weak, alive = _alive] {
            auto s = weak.lock();
            if (!s) return;
            s->active = false;
            if (auto self = alive.lock()) std::erase(_slots, s);
        }));
    }

    void OnNext(const T& value) {
        if (_completed || _error) return;
        Remember(value);
        // Handlers may subscribe or dispose, which changes `_slots`, so the loop walks a copy. An
        // observer added meanwhile is not in this round.
        auto snapshot = _slots;
        for (auto& slot : snapshot)
            if (slot->active && slot->observer.onNext) slot->observer.onNext(value);
    }

    void OnError(std::exception_ptr error) {
        if (_completed || _error) return;
        _error = error;
        auto snapshot = std::move(_slots);
        _slots.clear();
        for (auto& slot : snapshot)
            if (slot->active && slot->observer.onError) slot->observer.onError(error);
    }

    void OnCompleted() {
        if (_completed || _error) return;
        // Set before the handlers run: one that calls OnNext is ignored, and one that subscribes
        // again is answered at once.
        _completed = true;
        auto snapshot = std::move(_slots);
        _slots.clear();
        for (auto& slot : snapshot)
            if (slot->active && slot->observer.onCompleted) slot->observer.onCompleted();
    }

    bool HasObservers() const { return !_slots.empty(); }

  protected:
    struct Slot {
        Observer<T> observer;
        bool active;
    };
    virtual void Remember(const T&) {}
    virtual void OnSubscribed(Slot&) {}

  private:
    static std::shared_ptr<System::IDisposable> Empty() {
        return std::make_shared<ActionDisposable>(Engine::Delegate<void()>());
    }

    std::vector<std::shared_ptr<Slot>> _slots;
    // Declared after `_slots` and so destroyed before it: a handle disposed while the slots are
    // being destroyed finds `_alive` expired and leaves the list alone.
    std::shared_ptr<char> _aliveToken = std::make_shared<char>();
    std::weak_ptr<char> _alive = _aliveToken;
    bool _completed = false;
    std::exception_ptr _error;
};

template <class T>
class ReplaySubject : public Subject<T> {
  public:
    const std::optional<T>& LastValue() const { return _last; }

  protected:
    using typename Subject<T>::Slot;
    void Remember(const T& value) override { _last = value; }
    void OnSubscribed(Slot& slot) override {
        if (_last && slot.observer.onNext) {
            // A copy, because the handler may call OnNext and overwrite `_last` while still
            // reading its argument.
            T value = *_last;
            slot.observer.onNext(value);
        }
    }

  private:
    std::optional<T> _last;
};

template <class T>
class BehaviorSubject : public ReplaySubject<T> {
  public:
    // ReplaySubject is fully built by now, so its Remember stores the value, and Value() can
    // dereference without a check.
    explicit BehaviorSubject(T initial) { this->OnNext(initial); }
    const T& Value() const { return *this->LastValue(); }
};

}  // namespace Rx
