#include "pet/view/customization/visualizers/addressable_load_queue.h"

#include <chrono>

#include "async/waits.h"
#include "engine/log.h"

namespace Game::Mooble::View::Customization::Visualizers {

AddressableLoadQueue::AddressableLoadQueue(int queueDelay) : _queueDelay(queueDelay) {}

void AddressableLoadQueue::EnqueueLoadReference(LoadFunction loadReference) {
    (_queueRunning ? _inactiveLoadQueue : _loadQueue).push_back(std::move(loadReference));
    StartQueue();
}

void AddressableLoadQueue::StartQueue() {
    if (_queueRunning || _loadQueue.empty()) return;
    if (!_completionSource || _completionSource->Task().IsCompleted()) _completionSource.emplace();
    _queueRunning = true;
    Run().Forget();
}

Async::Task<> AddressableLoadQueue::Run() {
    auto self = shared_from_this();
    // A run whose load can never end (its loop is gone) is destroyed mid-way: it then lets go of
    // the completion source, so that its waiters are let go too instead of waiting for good (and,
    // through the visualiser they hold, keeping this queue alive).
    struct AbandonGuard {
        AddressableLoadQueue& queue;
        bool finished = false;
        ~AbandonGuard() {
            if (finished) return;
            queue._queueRunning = false;
            queue._completionSource.reset();
        }
    } guard{*this};
    LoadFunction load = _loadQueue.back();
    try {
        co_await load();
    } catch (...) {
        // A failed load must not leave the target stuck: the run ends as after any other load.
        Engine::Debug::LogError("A queued load failed: " + Engine::Debug::Describe(std::current_exception()));
    }
    co_await Async::Delay(std::chrono::milliseconds(_queueDelay));
    _loadQueue.clear();
    if (_inactiveLoadQueue.empty()) {
        _queueRunning = false;
        guard.finished = true;
        _completionSource->TrySetResult();
        co_return;
    }
    for (auto& pending : _inactiveLoadQueue) _loadQueue.push_back(std::move(pending));
    _inactiveLoadQueue.clear();
    _queueRunning = false;
    guard.finished = true;
    StartQueue();
}

}  // namespace Game::Mooble::View::Customization::Visualizers
