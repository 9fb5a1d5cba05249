#pragma once
// One target's loads, one at a time: while a load runs, later requests wait, and of those only
// the latest is run when it ends. The completion source spans the whole stretch from leaving
// idle to becoming idle again, so waiters learn when every request made so far is settled.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "async/completion_source.h"
#include "async/task.h"

namespace Game::Mooble::View::Customization::Visualizers {

class AddressableLoadQueue : public std::enable_shared_from_this<AddressableLoadQueue> {
  public:
    using LoadFunction = std::function<Async::Task<>()>;

    // `queueDelay`: milliseconds of scaled time waited after each load before the next run.
    explicit AddressableLoadQueue(int queueDelay);

    void EnqueueLoadReference(LoadFunction loadReference);
    // Starts a run unless one is in progress; returns at the run's first wait.
    void StartQueue();

    bool QueueRunning() const { return _queueRunning; }
    void SetQueueRunning(bool running) { _queueRunning = running; }
    // None until the first run starts.
    const std::optional<Async::CompletionSource<>>& TaskCompletionSource() const { return _completionSource; }
    void SetTaskCompletionSource(std::optional<Async::CompletionSource<>> source) {
        _completionSource = std::move(source);
    }

  private:
    Async::Task<> Run();

    int _queueDelay;
    std::vector<LoadFunction> _loadQueue;
    std::vector<LoadFunction> _inactiveLoadQueue;
    bool _queueRunning = false;
    std::optional<Async::CompletionSource<>> _completionSource;
};

}  // namespace Game::Mooble::View::Customization::Visualizers
