#pragma once
// The one thread that runs the player loop, and the queue other threads hand work to it through.
#include <cstddef>
#include <functional>

namespace Async {

class MainThread {
  public:
    // Until a thread binds itself, the main thread is the one that started the process.
    static void BindToCurrentThread();
    static bool IsMainThread() noexcept;

    // Thread-safe. The action runs on the main thread at the next Drain.
    static void Post(std::function<void()> action);

    // Main thread only; the loop calls it at the start of every frame. Runs, in posting order, what
    // was posted before the call; what those actions post runs at the next Drain. An action that
    // throws is reported to the unobserved exception handler and the rest still run.
    static void Drain();

    static std::size_t PendingCount();
};

}  // namespace Async
