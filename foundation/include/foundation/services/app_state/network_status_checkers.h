#pragma once
// Connectivity checkers: a last known status, listeners told of each change, and a test repeated
// every `connectionTestInterval` seconds of scaled frame time between Start and Stop.
//
// - NetworkSystemStatusChecker tests the platform's reachability.
// - NetworkStatusChecker fetches a small status file; besides its periodic test it watches
//   reachability every frame, so losing the network is noticed at once while coming back waits
//   for the next successful fetch.
//
// Held by std::shared_ptr (their loops keep them alive while running). Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "async/cancellation.h"
#include "async/task.h"
#include "engine/delegate.h"
#include "engine/listener_list.h"

namespace Zorbin::NetworkStatus {

class StatusChecker : public std::enable_shared_from_this<StatusChecker> {
  public:
    using Listener = Engine::Delegate<void(bool)>;

    virtual ~StatusChecker();
    StatusChecker(const StatusChecker&) = delete;
    StatusChecker& operator=(const StatusChecker&) = delete;

    bool IsConnected() const noexcept { return _isConnected; }
    bool IsRunning() const noexcept { return _isRunning; }
    int ConnectionTestInterval() const noexcept { return _connectionTestInterval; }

    void AddStatusChangeListener(Listener listener) { _onStatusChange.Add(std::move(listener)); }
    void RemoveStatusChangeListener(const Listener& listener) { _onStatusChange.Remove(listener); }

    // The first test runs at once. Starting a running checker changes nothing.
    virtual void Start();
    // No test starts after this; a test in flight still reports its result.
    void Stop();

    // Whether the platform says the internet can be reached at all.
    static bool IsReachable();

  protected:
    // The status starts from reachability.
    explicit StatusChecker(int connectionTestInterval);

    virtual Async::Task<bool> RunPeriodicTest() = 0;
    // Stores a status that differs from the known one and tells the listeners.
    void Report(bool isConnected);
    Async::CancellationToken RunToken() const;

  private:
    static Async::Task<> TestLoop(std::shared_ptr<StatusChecker> self, Async::CancellationToken token);

    int _connectionTestInterval;
    bool _isConnected;
    bool _isRunning = false;
    Engine::ListenerList<void(bool)> _onStatusChange;
    std::optional<Async::CancellationTokenSource> _runSource;
};

class NetworkSystemStatusChecker final : public StatusChecker {
  public:
    explicit NetworkSystemStatusChecker(int connectionTestInterval) : StatusChecker(connectionTestInterval) {}

    // Reachability now; a change is stored and reported.
    Async::Task<bool> TestActualConnection();

  protected:
    Async::Task<bool> RunPeriodicTest() override { return TestActualConnection(); }
};

class NetworkStatusChecker final : public StatusChecker {
  public:
    NetworkStatusChecker(std::string url, int requestTimeout, int connectionTestInterval);

    const std::string& Url() const noexcept { return _url; }

    void Start() override;
    // A negative time-out means the checker's own; a change is stored and reported.
    Async::Task<bool> TestActualConnection(int timeout);
    // One GET of the status file: true for any success status, false for every failure.
    Async::Task<bool> TestConnection(int timeout);

  protected:
    Async::Task<bool> RunPeriodicTest() override { return TestActualConnection(-1); }

  private:
    static Async::Task<> WatchLoop(std::shared_ptr<NetworkStatusChecker> self,
                                   Async::CancellationToken token);

    std::string _url;
    int _requestTimeout;
};

}  // namespace Zorbin::NetworkStatus
