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
        _completionSource->TrySetResult();
        co_return;
    }
    for (auto& pending : _inactiveLoadQueue) _loadQueue.push_back(std::move(pending));
    _inactiveLoadQueue.clear();
    _queueRunning = false;
    StartQueue();
}

}  // namespace Game::Mooble::View::Customization::Visualizers
