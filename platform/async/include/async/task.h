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
// The awaited handle outlives an await that does not suspend; one that suspends keeps the state.
template <class T, AwaitMode Mode>
class TaskAwaiter final : public Waiter {
  public:
    explicit TaskAwaiter(TaskState<T>* state) noexcept : _state(state) {}

    bool await_ready() const noexcept { return !_state || _state->IsCompleted(); }
    void await_suspend(std::coroutine_handle<> handle) noexcept {
        _handle = handle;
        _kept = Ref<TaskState<T>>(_state);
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
    TaskState<T>* _state;
    Ref<TaskState<T>> _kept;
    std::coroutine_handle<> _handle;
};

// Destroys the frame before resuming the awaiters, so they find the coroutine's locals and
// parameters gone; the state, in the same allocation, stays until its last reference goes.
struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> handle) noexcept {
        StateBase* state = handle.promise()._state;
        state->KeepFrameReference();
        handle.destroy();
        state->Publish();
        state->Release();
    }
    void await_resume() const noexcept {}
};

// The state lives in front of the frame (see FrameLayout), so an async call allocates once.
template <class T>
class PromiseBase {
  public:
    using Layout = FrameLayout<TaskState<T>>;

    static void* operator new(std::size_t frameSize) { return Layout::Allocate(frameSize); }
    static void operator delete(void* frame) noexcept { Layout::StateOf(frame)->FrameFreed(); }

    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;
    // A frame destroyed before completing was the state's only producer: the state is abandoned.
    ~PromiseBase() { _state->FrameDestroyed(); }

    std::suspend_never initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() noexcept { _state->SetFailure(std::current_exception()); }
    Task<T> get_return_object() noexcept;

  protected:
    // `frame` is the address of the frame this promise is in, the one operator new gave.
    explicit PromiseBase(void* frame) noexcept : _state(Layout::StateOf(frame)) {}

    friend struct FinalAwaiter;
    TaskState<T>* _state;
};

template <class T>
class Promise : public PromiseBase<T> {
  public:
    Promise() noexcept : PromiseBase<T>(std::coroutine_handle<Promise>::from_promise(*this).address()) {}
    template <class U = T>
    void return_value(U&& value) {
        this->_state->SetValue(std::forward<U>(value));
    }
};

template <>
class Promise<void> : public PromiseBase<void> {
  public:
    Promise() noexcept : PromiseBase<void>(std::coroutine_handle<Promise>::from_promise(*this).address()) {}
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
        return Detail::TaskAwaiter<T, Detail::AwaitMode::Result>(_state.get());
    }
    // Waits without reading the outcome (nor marking a fault observed).
    auto Settled() const noexcept { return Detail::TaskAwaiter<T, Detail::AwaitMode::Settle>(_state.get()); }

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
Task<T> Detail::PromiseBase<T>::get_return_object() noexcept {
    _state->AddRefUnshared();
    return Task<T>(Ref<TaskState<T>>::Adopt(_state));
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
