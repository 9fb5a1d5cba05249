#pragma once
// Polls connectivity through the app-state service's connection test every 3 s (engine frame
// time), 10 s allowed per test. A test that finds the device offline stops the polling, fires
// NetworkStatusChangeSignal{false} and queues the no-internet alert; nothing more happens until
// RetryConnection finds the device online: then polling resumes, that alert is taken off the
// queue and NetworkStatusChangeSignal{true} fires. While online nothing is fired.
//
// One polling loop runs at a time: a retry that succeeds while the loop that found the device
// offline is still in its wait lets that loop carry on rather than starting a second one, so a
// later outage is reported once.
#include <memory>

#include "async/cancellation.h"
#include "async/task.h"
#include "di/injection.h"
#include "di/signal_bus.h"
#include "engine/disposable.h"
#include "foundation/services/app_state/i_app_state_service.h"
#include "foundation/services/network/i_network_alerts_navigator.h"
#include "foundation/services/network/i_network_service.h"

namespace Services::Network {

class NetworkService final : public INetworkService,
                             public System::IDisposable,
                             public std::enable_shared_from_this<NetworkService> {
  public:
    using Interfaces = Di::Interfaces<INetworkService>;
    using Inject = Di::Args<Di::SignalBus, AppState::IAppStateService, INetworkAlertsNavigator>;

    NetworkService(std::shared_ptr<Di::SignalBus> signalBus,
                   std::shared_ptr<AppState::IAppStateService> appStateService,
                   std::shared_ptr<INetworkAlertsNavigator> alertsNavigator);

    bool HasConnection() const override { return hasConnection; }
    void Bootstrap() override;
    // A test that throws ends the retry with its exception; HasConnection keeps its value.
    Async::Task<> RetryConnection() override;
    // The loop ends after its current wait.
    void StopPolling() { _isPolling = false; }
    bool IsPolling() const noexcept { return _isPolling; }
    // Ends the polling loop.
    void Dispose() override;

  private:
    // A test that throws ends the loop with its exception (logged by whoever forgot the task).
    Async::Task<> StartPolling();

    std::shared_ptr<Di::SignalBus> _signalBus;
    std::shared_ptr<AppState::IAppStateService> _appStateService;
    std::shared_ptr<INetworkAlertsNavigator> _alertsNavigator;
    const int _networkCheckInterval = 3;  // seconds
    const int _networkCheckTimeout = 10;  // seconds
    bool _isPolling = false;
    bool hasConnection = false;
    // A loop is running (testing or waiting); another StartPolling lets it go on.
    bool _loopRunning = false;
    Async::CancellationTokenSource _disposeSource;
};

}  // namespace Services::Network
