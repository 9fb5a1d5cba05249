#include "async/main_thread.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "async/exceptions.h"
#include "async/unobserved.h"

namespace Async {
namespace {

// Static initialisation runs on the thread that starts the process.
std::atomic<std::thread::id> g_mainThread{std::this_thread::get_id()};

struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> items;
};

Queue& PostQueue() {
    static Queue* queue = new Queue;  // never destroyed: other threads may post during exit
    return *queue;
}

}  // namespace

void MainThread::BindToCurrentThread() {
    g_mainThread.store(std::this_thread::get_id());
}

bool MainThread::IsMainThread() noexcept {
    return g_mainThread.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

void MainThread::Post(std::function<void()> action) {
    if (!action) return;
    Queue& queue = PostQueue();
    std::lock_guard lock(queue.mutex);
    queue.items.push_back(std::move(action));
}

void MainThread::Drain() {
    if (!IsMainThread())
        throw InvalidOperationException("MainThread::Drain must be called on the main thread.");
    Queue& queue = PostQueue();
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(queue.mutex);
        batch.swap(queue.items);
    }
    for (auto& action : batch) {
        try {
            action();
        } catch (...) {
            ReportUnobservedException(std::current_exception());
        }
        action = nullptr;  // release what the action holds before the next one runs
    }
}

std::size_t MainThread::PendingCount() {
    Queue& queue = PostQueue();
    std::lock_guard lock(queue.mutex);
    return queue.items.size();
}

}  // namespace Async
