#pragma once
// Observable streams: an observer gets values, then at most one completion or error.
#include <exception>
#include <memory>

#include "engine/delegate.h"
#include "engine/disposable.h"

namespace Rx {

template <class T>
struct Observer {
    Engine::Delegate<void(const T&)> onNext;
    Engine::Delegate<void(std::exception_ptr)> onError;
    Engine::Delegate<void()> onCompleted;
};

template <class T>
class IObservable {
  public:
    virtual ~IObservable() = default;
    // The handle ends the subscription when disposed; dropping it does not.
    virtual std::shared_ptr<System::IDisposable> Subscribe(Observer<T> observer) = 0;

    std::shared_ptr<System::IDisposable> Subscribe(Engine::Delegate<void(const T&)> onNext) {
        return Subscribe(Observer<T>{std::move(onNext), {}, {}});
    }
};

// A disposable that runs an action once.
class ActionDisposable final : public System::IDisposable {
  public:
    explicit ActionDisposable(Engine::Delegate<void()> action) : _action(std::move(action)) {}
    void Dispose() override {
        auto action = std::move(_action);
        _action = {};
        if (action) action();
    }
    bool IsDisposed() const { return !_action; }

  private:
    Engine::Delegate<void()> _action;
};

}  // namespace Rx
