#pragma once
// A bound on how long the account path waits for something it does not control.
#include <chrono>
#include <optional>
#include <string>

#include "async/cancellation.h"
#include "async/exceptions.h"
#include "async/suppress.h"
#include "async/task.h"
#include "async/waits.h"
#include "async/when_any.h"

namespace Game::BackendPlatform::Detail {

template <class T>
Async::Task<bool> Completion(Async::Task<T> task) {
    co_await task.Settled();
    co_return true;
}

// Real time, checked once a frame.
inline Async::Task<bool> Expiry(std::chrono::steady_clock::time_point deadline,
                                Async::CancellationToken token) {
    bool cancelled = co_await Async::SuppressCancellationThrow(
        Async::WaitUntil([deadline] { return std::chrono::steady_clock::now() >= deadline; },
                         Async::PlayerLoopTiming::Update, token));
    co_return !cancelled;
}

// Unscaled loop time: real time in the running app, the virtual clock in tests.
inline Async::Task<bool> LoopExpiry(std::chrono::milliseconds limit, Async::CancellationToken token) {
    bool cancelled = co_await Async::SuppressCancellationThrow(
        Async::Delay(limit, /*ignoreTimeScale=*/true, Async::PlayerLoopTiming::Update, token));
    co_return !cancelled;
}

// The task's value, or none once `limit` of loop time has passed without one; for a peer whose
// silence means the same as an empty answer. A cancelled `token` ends the wait with
// OperationCanceledException.
template <class T>
Async::Task<std::optional<T>> OrNoneAfter(Async::Task<std::optional<T>> task, std::chrono::milliseconds limit,
                                          Async::CancellationToken token) {
    auto timer = Async::CancellationTokenSource::CreateLinkedTokenSource(token);
    co_await Async::WhenAny(Completion(task), LoopExpiry(limit, timer.Token()));
    timer.Cancel();
    timer.Dispose();
    if (!task.IsCompleted()) {
        token.ThrowIfCancellationRequested();
        co_return std::nullopt;
    }
    co_return co_await task;
}

// The task's outcome, or Async::TimeoutException naming `what` once `limit` of real time has
// passed; `attempt` is then cancelled, so that the work behind the task can see it is no longer
// wanted. A cancelled `attempt` ends the wait with OperationCanceledException.
template <class T>
Async::Task<T> WithTimeLimit(Async::Task<T> task, std::chrono::milliseconds limit, std::string what,
                             Async::CancellationTokenSource attempt) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    auto timer = Async::CancellationTokenSource::CreateLinkedTokenSource(attempt.Token());
    co_await Async::WhenAny(Completion(task), Expiry(deadline, timer.Token()));
    timer.Cancel();
    timer.Dispose();
    if (!task.IsCompleted()) {
        if (attempt.IsCancellationRequested()) throw Async::OperationCanceledException();
        attempt.Cancel();
        throw Async::TimeoutException(what + " gave no answer within " + std::to_string(limit.count()) +
                                      " ms");
    }
    co_return co_await task;
}

}  // namespace Game::BackendPlatform::Detail
