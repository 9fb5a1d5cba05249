#pragma once
// CompletionSource<T>: a task completed by hand. The first completion wins; later ones return
// false (TrySet…) or throw (Set…). Any thread may complete it: on the main thread the awaiters
// resume inside the call, from another thread their resumption is posted to the main thread.
//
// A source is a shared handle. When the last handle goes while the task is still pending, nothing
// can complete it any more and the coroutines awaiting it are destroyed.
#include <exception>
#include <type_traits>
#include <utility>

#include "async/exceptions.h"
#include "async/task.h"

namespace Async {

namespace Detail {
[[noreturn]] void ThrowAlreadyCompleted();
[[noreturn]] void ThrowMovedFrom();
}  // namespace Detail

template <class T = void>
class CompletionSource {
  public:
    using State = Detail::TaskState<T>;

    CompletionSource() : _state(new State) {}

    Async::Task<T> Task() const { return Async::Task<T>(Detail::Ref<State>(Checked())); }

    template <class U = T>
    requires(!std::is_void_v<U>) bool TrySetResult(U&& value) {
        State* state = Checked();
        if (!state->TryClaim()) return false;
        state->SetValue(std::forward<U>(value));
        state->PublishFromAnyThread();
        return true;
    }
    bool TrySetResult() requires std::is_void_v<T> {
        State* state = Checked();
        if (!state->TryClaim()) return false;
        state->SetValue();
        state->PublishFromAnyThread();
        return true;
    }
    bool TrySetException(std::exception_ptr error) {
        if (!error) throw InvalidOperationException("CompletionSource::TrySetException needs an exception.");
        State* state = Checked();
        if (!state->TryClaim()) return false;
        state->SetFailure(std::move(error));
        state->PublishFromAnyThread();
        return true;
    }
    bool TrySetCanceled() {
        State* state = Checked();
        if (!state->TryClaim()) return false;
        state->SetCanceled();
        state->PublishFromAnyThread();
        return true;
    }

    template <class U = T>
    requires(!std::is_void_v<U>) void SetResult(U&& value) {
        if (!TrySetResult(std::forward<U>(value))) Detail::ThrowAlreadyCompleted();
    }
    void SetResult() requires std::is_void_v<T> {
        if (!TrySetResult()) Detail::ThrowAlreadyCompleted();
    }
    void SetException(std::exception_ptr error) {
        if (!TrySetException(std::move(error))) Detail::ThrowAlreadyCompleted();
    }
    void SetCanceled() {
        if (!TrySetCanceled()) Detail::ThrowAlreadyCompleted();
    }

  private:
    State* Checked() const {
        if (!_state) Detail::ThrowMovedFrom();
        return _state.get();
    }

    Detail::ProducerRef<State> _state;
};

}  // namespace Async
