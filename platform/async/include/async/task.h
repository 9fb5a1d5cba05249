#pragma once
// Task<T>: the coroutine type of the app's asynchronous flows.
//
// - Calling a coroutine runs it at once, up to its first real suspension.
// - Awaiting a completed task continues without suspending; awaiting a pending one resumes when it
//   completes, on the main thread, in the order the awaiters came.
// - A task is a shared handle: it can be copied and awaited any number of times, also after it
//   completed. Dropping every handle does not stop the coroutine.
// - A coroutine suspended on something that can never complete is destroyed (its locals'
//   destructors run, nothing after the await does), and whatever awaits its own task in turn.
#include <coroutine>
#include <exception>
#include <type_traits>
#include <utility>

#include "async/detail/task_state.h"
#include "async/exceptions.h"

namespace Async {

template <class T = void>
class Task;

namespace Detail {

enum class AwaitMode { Result, Settle };

// Awaits a state. Result mode gives the value or throws the failure; Settle mode only waits.
template <class T, AwaitMode Mode>
class TaskAwaiter final : public Waiter {
  public:
    explicit TaskAwaiter(Ref<TaskState<T>> state) noexcept : _state(std::move(state)) {}

    bool await_ready() const noexcept { return !_state || _state->IsCompleted(); }
    void await_suspend(std::coroutine_handle<> handle) noexcept {
        _handle = handle;
        _state->AddWaiter(this);  // may destroy the awaiting frame, this object included
    }
    decltype(auto) await_resume() {
        if constexpr (Mode == AwaitMode::Result) {
            if constexpr (std::is_void_v<T>) {
                if (_state) _state->GetResult();
            } else {
                if (!_state) return T{};
                return _state->GetResult();
            }
        }
    }

    void OnCompleted() noexcept override { _handle.resume(); }
    void OnAbandoned() noexcept override { _handle.destroy(); }

  private:
    Ref<TaskState<T>> _state;
    std::coroutine_handle<> _handle;
};

// Destroys the frame before resuming the awaiters, so they find the coroutine's locals gone.
struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> handle) noexcept {
        auto state = std::move(handle.promise()._state);
        handle.destroy();
        state->Publish();
    }
    void await_resume() const noexcept {}
};

template <class T>
class PromiseBase {
  public:
    PromiseBase() : _state(new TaskState<T>) {}
    std::suspend_never initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() noexcept { _state->SetFailure(std::current_exception()); }

  protected:
    friend struct FinalAwaiter;
    // A frame destroyed before completing drops the last producer of its state, abandoning it.
    ProducerRef<TaskState<T>> _state;
};

template <class T>
class Promise : public PromiseBase<T> {
  public:
    Task<T> get_return_object() noexcept;
    template <class U = T>
    void return_value(U&& value) {
        this->_state->SetValue(std::forward<U>(value));
    }
};

template <>
class Promise<void> : public PromiseBase<void> {
  public:
    Task<void> get_return_object() noexcept;
    void return_void() noexcept { _state->SetValue(); }
};

template <class T>
Ref<TaskState<T>> MakeSettledState(auto&& settle) {
    Ref<TaskState<T>> state(new TaskState<T>);
    settle(*state.get());
    state->Publish();
    return state;
}

}  // namespace Detail

// A default-constructed task has already succeeded (with a value-initialised result).
template <class T>
class [[nodiscard]] Task {
  public:
    using promise_type = Detail::Promise<T>;
    using State = Detail::TaskState<T>;

    Task() = default;
    explicit Task(Detail::Ref<State> state) noexcept : _state(std::move(state)) {}

    TaskStatus Status() const noexcept { return _state ? _state->Status() : TaskStatus::Succeeded; }
    bool IsCompleted() const noexcept { return Status() != TaskStatus::Pending; }

    // The result of a completed task; throws its failure, or InvalidOperationException while pending.
    T GetResult() const {
        if constexpr (std::is_void_v<T>) {
            if (_state) _state->GetResult();
        } else {
            if (!_state) return T{};
            return _state->GetResult();
        }
    }

    // Runs detached; a fault is reported to the unobserved exception handler as soon as it happens.
    void Forget() const noexcept {
        if (_state) _state->Forget();
    }
    // Runs detached; its outcome, a fault included, is dropped.
    void ForgetQuietly() const noexcept {
        if (_state) _state->ForgetQuietly();
    }

    auto operator co_await() const noexcept {
        return Detail::TaskAwaiter<T, Detail::AwaitMode::Result>(_state);
    }
    // Waits without reading the outcome (nor marking a fault observed).
    auto Settled() const noexcept { return Detail::TaskAwaiter<T, Detail::AwaitMode::Settle>(_state); }

    template <class U = T>
    requires(!std::is_void_v<U>) static Task FromResult(U value) {
        return Task(Detail::MakeSettledState<T>([&](State& s) { s.SetValue(std::move(value)); }));
    }
    static Task CompletedTask() requires std::is_void_v<T> { return Task(); }
    static Task FromException(std::exception_ptr error) {
        if (!error) throw InvalidOperationException("Task::FromException needs an exception.");
        return Task(Detail::MakeSettledState<T>([&](State& s) { s.SetFailure(std::move(error)); }));
    }
    static Task FromCanceled() {
        return Task(Detail::MakeSettledState<T>([](State& s) { s.SetCanceled(); }));
    }

  private:
    Detail::Ref<State> _state;
};

template <class T>
Task<T> Detail::Promise<T>::get_return_object() noexcept {
    return Task<T>(Ref<TaskState<T>>(this->_state.get()));
}
inline Task<void> Detail::Promise<void>::get_return_object() noexcept {
    return Task<void>(Ref<TaskState<void>>(_state.get()));
}

inline Task<> CompletedTask() {
    return Task<>();
}

template <class T>
Task<std::decay_t<T>> FromResult(T&& value) {
    return Task<std::decay_t<T>>::FromResult(std::forward<T>(value));
}

template <class T = void>
Task<T> FromException(std::exception_ptr error) {
    return Task<T>::FromException(std::move(error));
}

template <class T = void>
Task<T> FromCanceled() {
    return Task<T>::FromCanceled();
}

}  // namespace Async
