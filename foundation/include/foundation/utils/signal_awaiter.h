#pragma once
// Turns the next firing of a signal into an awaitable result: true when it fired, false when the
// wait was cancelled (by Cancel or, in the two-signal form, by the cancellation signal).
#include <memory>
#include <optional>

#include "async/completion_source.h"
#include "async/task.h"
#include "di/signal_bus.h"

namespace Utils {

template <class TAwaitableSignal, class TCancelationSignal = void>
class SignalAwaiter;

template <class TAwaitableSignal>
class SignalAwaiter<TAwaitableSignal, void> {
  public:
    explicit SignalAwaiter(std::shared_ptr<Di::SignalBus> bus) : signalBus(std::move(bus)) {}
    virtual ~SignalAwaiter() { signalBus->TryUnsubscribe<TAwaitableSignal>(HandleSignalDelegate()); }
    SignalAwaiter(const SignalAwaiter&) = delete;
    SignalAwaiter& operator=(const SignalAwaiter&) = delete;

    // A new wait replaces the earlier one, which then stays pending.
    virtual Async::Task<bool> AwaitSignal() {
        completionSource.emplace();
        signalBus->Subscribe<TAwaitableSignal>(HandleSignalDelegate());
        return completionSource->Task();
    }

    virtual void Cancel() {
        signalBus->TryUnsubscribe<TAwaitableSignal>(HandleSignalDelegate());
        if (completionSource) completionSource->TrySetResult(false);
    }

    // Drops the subscription; a pending wait stays pending.
    virtual void Destroy() { signalBus->TryUnsubscribe<TAwaitableSignal>(HandleSignalDelegate()); }

    virtual void HandleSignal() {
        signalBus->TryUnsubscribe<TAwaitableSignal>(HandleSignalDelegate());
        if (completionSource) completionSource->TrySetResult(true);
    }

  protected:
    Engine::Delegate<void()> HandleSignalDelegate() { return {this, &SignalAwaiter::HandleSignalThunk}; }
    void HandleSignalThunk() { HandleSignal(); }

    const std::shared_ptr<Di::SignalBus> signalBus;
    std::optional<Async::CompletionSource<bool>> completionSource;
};

// The two-signal form: whichever signal fires first decides, and neither subscription remains.
template <class TAwaitableSignal, class TCancelationSignal>
class SignalAwaiter : public SignalAwaiter<TAwaitableSignal, void> {
    using Base = SignalAwaiter<TAwaitableSignal, void>;

  public:
    using Base::Base;
    ~SignalAwaiter() override {
        this->signalBus->template TryUnsubscribe<TCancelationSignal>(CancelDelegate());
    }

    Async::Task<bool> AwaitSignal() override {
        this->signalBus->template Subscribe<TCancelationSignal>(CancelDelegate());
        return Base::AwaitSignal();
    }
    void HandleSignal() override {
        this->signalBus->template TryUnsubscribe<TCancelationSignal>(CancelDelegate());
        Base::HandleSignal();
    }
    void Cancel() override {
        this->signalBus->template TryUnsubscribe<TCancelationSignal>(CancelDelegate());
        Base::Cancel();
    }
    void Destroy() override {
        this->signalBus->template TryUnsubscribe<TCancelationSignal>(CancelDelegate());
        Base::Destroy();
    }

  private:
    Engine::Delegate<void()> CancelDelegate() { return {this, &SignalAwaiter::CancelThunk}; }
    void CancelThunk() { Cancel(); }
};

}  // namespace Utils
