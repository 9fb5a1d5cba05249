#pragma once
// Waits for a platform callback, but not for ever: a platform that never answers gives no value
// once `timeout` of unscaled loop time has passed (real time in the running app; tests on a fast
// virtual loop must pace their frames when the platform answers in real time). A late answer is
// dropped.
#include <chrono>
#include <functional>
#include <optional>
#include <utility>

#include "async/cancellation.h"
#include "async/completion_source.h"
#include "async/task.h"
#include "async/waits.h"

namespace SocialPlatforms::Detail {

template <class T>
Async::Task<> ExpireAfter(Async::CompletionSource<std::optional<T>> source,
                          std::chrono::duration<double> timeout, Async::CancellationToken token) {
    co_await Async::Delay(timeout, /*ignoreTimeScale=*/true, Async::PlayerLoopTiming::Update, token);
    source.TrySetResult(std::optional<T>());
}

// `start` hands the platform a callback that takes the answer.
template <class T>
Async::Task<std::optional<T>> AwaitCallback(std::function<void(std::function<void(T)>)> start,
                                            std::chrono::duration<double> timeout) {
    Async::CompletionSource<std::optional<T>> source;
    Async::CancellationTokenSource timer;
    ExpireAfter<T>(source, timeout, timer.Token()).ForgetQuietly();
    try {
        start([source](T answer) mutable { source.TrySetResult(std::optional<T>(std::move(answer))); });
    } catch (...) {
        timer.Cancel();
        throw;
    }
    std::optional<T> answer = co_await source.Task();
    timer.Cancel();
    co_return answer;
}

}  // namespace SocialPlatforms::Detail
