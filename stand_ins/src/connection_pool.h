#pragma once
// The server's task queue: a thread for every connection being served, so that slow clients hold
// only their own. A few threads are kept from the start; while all are busy another is started,
// up to `maxThreads`, past which connections wait for a free one. Started threads stay until
// shutdown.
#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace StandIns {

class ConnectionPool final : public httplib::TaskQueue {
  public:
    ConnectionPool(std::size_t initialThreads, std::size_t maxThreads);
    ~ConnectionPool() override;

    void enqueue(std::function<void()> job) override;
    // Serves the connections already queued, then joins every thread.
    void shutdown() override;

  private:
    void StartThread();
    void Work();

    const std::size_t _maxThreads;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _jobs;
    std::vector<std::thread> _threads;
    std::size_t _idle = 0;
    bool _stopping = false;
};

}  // namespace StandIns
