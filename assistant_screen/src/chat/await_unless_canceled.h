#pragma once
// Waiting on a task only as long as a token allows: the wait ends quietly when the token is
// cancelled first, or when the task itself ends cancelled; the task's failures propagate. The task
// runs on when the wait is abandoned.
#include <optional>
#include <utility>

#include "async/cancellation.h"
#include "async/completion_source.h"
#include "async/task.h"
#include "async/when_any.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen::Detail {

template <class T>
Async::Task<> Settle(Async::Task<T> task) {
    co_await task.Settled();
}

// True when the wait was abandoned: the token was cancelled first, or the task ended cancelled.
// Otherwise the task's failure is thrown.
template <class T>
Async::Task<bool> AwaitUnlessCanceled(Async::Task<T> task, Async::CancellationToken token) {
    if (task.Status() == Async::TaskStatus::Pending && !token.IsCancellationRequested()) {
        Async::CompletionSource<> canceled;
        auto registration = token.Register([&canceled] { canceled.TrySetResult(); });
        co_await Async::WhenAny(Settle(task), canceled.Task());
    }
    if (task.Status() == Async::TaskStatus::Pending || task.Status() == Async::TaskStatus::Canceled)
        co_return true;
    task.GetResult();
    co_return false;
}

// The task's result, or none when the wait was abandoned.
template <class T>
Async::Task<std::optional<T>> AwaitResultUnlessCanceled(Async::Task<T> task, Async::CancellationToken token) {
    const bool abandoned = co_await AwaitUnlessCanceled(task, token);
    std::optional<T> result;
    if (!abandoned) result.emplace(task.GetResult());
    co_return result;
}

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen::Detail
