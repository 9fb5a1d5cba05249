#pragma once
// Quiet cancellation: the wrapped task reports cancellation as a flag instead of throwing
// OperationCanceledException. Faults still throw.
#include <utility>

#include "async/task.h"

namespace Async {

// True when the task was cancelled.
inline Task<bool> SuppressCancellationThrow(Task<> task) {
    co_await task.Settled();
    if (task.Status() == TaskStatus::Canceled) co_return true;
    task.GetResult();
    co_return false;
}

// {true, T{}} when the task was cancelled, else {false, result}.
template <class T>
Task<std::pair<bool, T>> SuppressCancellationThrow(Task<T> task) {
    co_await task.Settled();
    if (task.Status() == TaskStatus::Canceled) co_return std::pair<bool, T>(true, T{});
    co_return std::pair<bool, T>(false, task.GetResult());
}

}  // namespace Async
