#pragma once
// Awaiting the first value (or the first equal value) of a stream.
#include <memory>

#include "async/completion_source.h"
#include "async/task.h"
#include "rx/observable.h"

namespace Utils::ObservableExtensions {

namespace Detail {
template <class T>
struct Wait {
    Async::CompletionSource<T> source;
    std::shared_ptr<System::IDisposable> subscription;  // none until Subscribe has returned

    void Complete(const T& value) {
        source.TrySetResult(value);
        if (subscription) {
            auto s = std::move(subscription);
            s->Dispose();
        }
    }
};

template <class T, class Match>
Async::Task<T> Await(Rx::IObservable<T>& observable, Match match) {
    auto wait = std::make_shared<Wait<T>>();
    auto task = wait->source.Task();
    auto handle = observable.Subscribe([wait, match](const T& value) {
        if (match(value)) wait->Complete(value);
    });
    // A stream that replays its last value delivers during Subscribe, before the handle exists.
    if (task.IsCompleted())
        handle->Dispose();
    else
        wait->subscription = std::move(handle);
    return task;
}
}  // namespace Detail

template <class T>
Async::Task<T> AsAwaitable(Rx::IObservable<T>& observable) {
    return Detail::Await(observable, [](const T&) { return true; });
}

template <class T>
Async::Task<T> AwaitValue(Rx::IObservable<T>& observable, T value) {
    return Detail::Await(observable, [value](const T& x) { return value == x; });
}

}  // namespace Utils::ObservableExtensions
