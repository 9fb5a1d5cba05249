#pragma once
// What the combinators share: reading an outcome without throwing, and the watchers that
// report each input to a shared join. A watcher is a coroutine holding the join; when an input
// can never complete its watcher is destroyed, and once every watcher is gone an unfinished
// join drops its completion source, abandoning the combined task.
#include <cstddef>
#include <exception>
#include <memory>

#include "async/task.h"

namespace Async::Detail {

// The failure of a completed task, marked observed, or null when it succeeded.
template <class T>
std::exception_ptr TakeFailure(const Task<T>& task) {
    if (task.Status() == TaskStatus::Succeeded) return nullptr;
    try {
        task.GetResult();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

template <class T, class Join>
Task<> Watch(Task<T> task, std::shared_ptr<Join> join, std::size_t index) {
    co_await task.Settled();
    join->Settle(task, index);
}

template <class T, class Join>
void StartWatch(const Task<T>& task, const std::shared_ptr<Join>& join, std::size_t index) {
    Watch(task, join, index).ForgetQuietly();
}

}  // namespace Async::Detail
