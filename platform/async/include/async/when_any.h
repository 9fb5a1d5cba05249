#pragma once
// WhenAny ends with the first task to complete (the first in argument order among those already
// complete): its index, and its result where typed; its failure propagates. The others run on,
// and their failures are theirs to observe.
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

#include "async/completion_source.h"
#include "async/detail/join.h"
#include "async/exceptions.h"
#include "async/task.h"

namespace Async {

namespace Detail {

template <class T>
class AnyJoin {
  public:
    using Result = std::conditional_t<std::is_void_v<T>, int, std::pair<int, T>>;

    Task<Result> Output() const { return _source.Task(); }

    void Settle(const Task<T>& task, std::size_t index) {
        if (_decided) return;
        _decided = true;
        if (auto failure = TakeFailure(task)) {
            _source.TrySetException(failure);
        } else if constexpr (std::is_void_v<T>) {
            _source.TrySetResult(static_cast<int>(index));
        } else {
            _source.TrySetResult(Result(static_cast<int>(index), task.GetResult()));
        }
    }

  private:
    CompletionSource<Result> _source;
    bool _decided = false;
};

}  // namespace Detail

template <class T>
auto WhenAny(std::vector<Task<T>> tasks) {
    if (tasks.empty()) throw InvalidOperationException("WhenAny needs at least one task.");
    auto join = std::make_shared<Detail::AnyJoin<T>>();
    auto output = join->Output();
    for (std::size_t i = 0; i < tasks.size(); ++i) Detail::StartWatch(tasks[i], join, i);
    return output;
}

template <class T, class... Rest>
requires(std::is_same_v<T, Rest>&&...) auto WhenAny(Task<T> first, Task<Rest>... rest) {
    return WhenAny(std::vector<Task<T>>{std::move(first), std::move(rest)...});
}

}  // namespace Async
