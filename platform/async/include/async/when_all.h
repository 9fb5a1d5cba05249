/*
 * Joins tasks that are already running into one. WhenAll awaits each task's Settled, which never
 * throws the task's failure, and looks at outcomes only once all have ended. WhenAllFailFast
 * instead shares one FailFastJoin between the tasks: Settle takes each outcome with its index, and
 * the first failure or the last success completes the source behind the returned task.
 */
#pragma once
// WhenAll waits for every task, then fails with the first failure in argument order (observing
// all of them) or gives all results in argument order. WhenAllFailFast fails as soon as one task
// fails, without waiting for the others.
#include <cstddef>
#include <optional>
#include <tuple>
#include <type_traits>
#include <vector>

#include "async/completion_source.h"
#include "async/detail/join.h"
#include "async/task.h"

namespace Async {

template <class T>
requires std::is_void_v<T> Task<> WhenAll(std::vector<Task<T>> tasks) {
    // Awaiting in turn costs no extra time, since the tasks run regardless: if they end after 3, 1
    // and 2 seconds, this loop ends after 3. An empty vector completes without suspending.
    for (const Task<>& task : tasks) co_await task.Settled();
    std::exception_ptr first;
    for (const Task<>& task : tasks)
        if (auto failure = Detail::TakeFailure(task); failure && !first) first = failure;
    if (first) std::rethrow_exception(first);
}

template <class T>
requires(!std::is_void_v<T>) Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    for (const Task<T>& task : tasks) co_await task.Settled();
    std::exception_ptr first;
    for (const Task<T>& task : tasks)
        if (auto failure = Detail::TakeFailure(task); failure && !first) first = failure;
    if (first) std::rethrow_exception(first);
    std::vector<T> results;
    results.reserve(tasks.size());
    for (const Task<T>& task : tasks) results.push_back(task.GetResult());
    co_return results;
}

template <class... Ts>
requires(sizeof...(Ts) > 0 && (std::is_void_v<Ts> && ...)) Task<> WhenAll(Task<Ts>... tasks) {
    return WhenAll(std::vector<Task<>>{std::move(tasks)...});
}

// Accepts differing result types, but a pack mixing void and typed tasks matches neither variadic
// overload.
template <class... Ts>
requires(sizeof...(Ts) > 0 &&
         (!std::is_void_v<Ts> && ...)) Task<std::tuple<Ts...>> WhenAll(Task<Ts>... tasks) {
    (co_await tasks.Settled(), ...);
    std::exception_ptr first;
    ((first = first ? first : Detail::TakeFailure(tasks)), ...);
    (Detail::TakeFailure(tasks), ...);  // observe the later failures too
    if (first) std::rethrow_exception(first);
    co_return std::tuple<Ts...>(tasks.GetResult()...);
}

namespace Detail {

template <class T>
class FailFastJoin {
  public:
    using Result = std::conditional_t<std::is_void_v<T>, void, std::vector<T>>;

    explicit FailFastJoin(std::size_t count) : _remaining(count) {
        if constexpr (!std::is_void_v<T>) _values.resize(count);
    }
    Task<Result> Output() const { return _source.Task(); }

    void Settle(const Task<T>& task, std::size_t index) {
        if (auto failure = TakeFailure(task)) {
            _source.TrySetException(failure);
            return;
        }
        if constexpr (!std::is_void_v<T>) _values[index].emplace(task.GetResult());
        // A failed task returns before this decrement, so one failure keeps the count above zero
        // and Succeed is not reached: with three tasks and one failure it stops at 1.
        if (--_remaining == 0) Succeed();
    }
    void Succeed() {
        if constexpr (std::is_void_v<T>) {
            _source.TrySetResult();
        } else {
            std::vector<T> results;
            results.reserve(_values.size());
            // Every slot is filled by now, because the count reaches zero only after each index
            // has stored its value.
            for (auto& value : _values) results.push_back(std::move(*value));
            _source.TrySetResult(std::move(results));
        }
    }

  private:
    CompletionSource<Result> _source;
    std::size_t _remaining;
    // Slots keep argument order whatever the completion order, and optional spares T a default
    // constructor. For void the vector stays empty and char is only a valid element type.
    std::vector<std::optional<std::conditional_t<std::is_void_v<T>, char, T>>> _values;
};

}  // namespace Detail

template <class T>
auto WhenAllFailFast(std::vector<Task<T>> tasks) {
    auto join = std::make_shared<Detail::FailFastJoin<T>>(tasks.size());
    auto output = join->Output();
    // With no tasks nothing would ever call Settle, so the join is completed here.
    if (tasks.empty()) join->Succeed();
    for (std::size_t i = 0; i < tasks.size(); ++i) Detail::StartWatch(tasks[i], join, i);
    return output;
}

template <class T, class... Rest>
requires(std::is_same_v<T, Rest>&&...) auto WhenAllFailFast(Task<T> first, Task<Rest>... rest) {
    return WhenAllFailFast(std::vector<Task<T>>{std::move(first), std::move(rest)...});
}

}  // namespace Async
