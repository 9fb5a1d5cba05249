/*
 * Runs queued jobs on worker threads that share one queue under one mutex. A new job wakes an idle
 * worker or, when too few are idle, starts another thread; workers take jobs in order and end once
 * the pool is stopping and the queue is empty.
 */
#include "connection_pool.h"

#include <algorithm>
#include <utility>

namespace StandIns {

ConnectionPool::ConnectionPool(std::size_t initialThreads, std::size_t maxThreads)
    : _maxThreads(std::max<std::size_t>(maxThreads, 1)) {
    std::lock_guard lock(_mutex);
    for (std::size_t i = 0; i < std::min(initialThreads, _maxThreads); ++i) StartThread();
}

ConnectionPool::~ConnectionPool() {
    shutdown();
}

void ConnectionPool::StartThread() {
    _threads.emplace_back([this] { Work(); });
}

void ConnectionPool::enqueue(std::function<void()> job) {
    std::lock_guard lock(_mutex);
    _jobs.push_back(std::move(job));
    // Idle threads are weighed against the whole queue, since a notified thread counts as idle
    // until it has woken. With one idle thread and two jobs queued, 1 >= 2 fails and a second
    // thread starts.
    if (_idle >= _jobs.size()) {
        _wake.notify_one();
    } else if (_threads.size() < _maxThreads) {
        StartThread();
    }
}

void ConnectionPool::shutdown() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        // Joined outside the lock, which the workers need to finish. A second call, such as the
        // destructor's, finds no threads left.
        threads.swap(_threads);
    }
    _wake.notify_all();
    for (auto& thread : threads) thread.join();
}

void ConnectionPool::Work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(_mutex);
            ++_idle;
            _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
            --_idle;
            // Waking to an empty queue means the pool is stopping; jobs still queued are served
            // first.
            if (_jobs.empty()) return;
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        job();
    }
}

}  // namespace StandIns
