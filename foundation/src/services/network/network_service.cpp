/*
 * Polls the connection at an interval and reports its loss with a signal and an alert. Polling
 * stops at the first failed test; RetryConnection tests again and, on success, resumes polling,
 * removes the alert and signals the recovery. _isPolling says whether the loop should go on and
 * _loopRunning whether one exists, which keeps two loops from running side by side. Dispose
 * cancels the loop's wait.
 */
#include "foundation/services/network/network_service.h"

#include <chrono>

#include "async/waits.h"
#include "engine/exceptions.h"
#include "foundation/services/network/network_installer.h"
#include "foundation/services/network/network_status_change_signal.h"

namespace Services::Network {

NetworkService::NetworkService(std::shared_ptr<Di::SignalBus> signalBus,
                               std::shared_ptr<AppState::IAppStateService> appStateService,
                               std::shared_ptr<INetworkAlertsNavigator> alertsNavigator)
    : _signalBus(std::move(signalBus)),
      _appStateService(std::move(appStateService)),
      _alertsNavigator(std::move(alertsNavigator)) {
    if (!_signalBus) throw System::ArgumentNullException("NetworkService needs the signal bus");
    if (!_appStateService) throw System::ArgumentNullException("NetworkService needs the app state service");
    if (!_alertsNavigator) throw System::ArgumentNullException("NetworkService needs the alerts navigator");
}

void NetworkService::Bootstrap() {
    StartPolling().Forget();
}

Async::Task<> NetworkService::StartPolling() {
    auto self = shared_from_this();
    // Set before the check below: after a failure the loop still sits out its delay, and a retry
    // that succeeds in that time lets the same loop carry on instead of starting another.
    _isPolling = true;
    if (_loopRunning) co_return;
    _loopRunning = true;
    // Cleared however the loop ends: its wait cancelled, its test failed.
    struct LoopMark {
        bool& running;
        ~LoopMark() { running = false; }
    } mark{_loopRunning};
    auto token = _disposeSource.Token();
    while (_isPolling) {
        bool connected = co_await _appStateService->TestNetworkConnection(_networkCheckTimeout);
        // Dispose during the test ends the loop here, before hasConnection changes or an alert
        // appears.
        token.ThrowIfCancellationRequested();
        hasConnection = connected;
        if (!connected) {
            // Cleared before the signal, so a subscriber that restarts polling at once is not
            // overruled.
            _isPolling = false;
            _signalBus->Fire(NetworkStatusChangeSignal{false});
            _alertsNavigator->EnqueueNetworkAlert();
        }
        co_await Async::Delay(std::chrono::seconds(_networkCheckInterval), false,
                              Async::PlayerLoopTiming::Update, token);
    }
}

Async::Task<> NetworkService::RetryConnection() {
    auto self = shared_from_this();
    bool connected = co_await _appStateService->TestNetworkConnection(_networkCheckTimeout);
    hasConnection = connected;
    // On failure no new signal is fired and no alert is removed.
    if (!connected || _disposeSource.IsCancellationRequested()) co_return;
    StartPolling().Forget();
    _alertsNavigator->DequeueNetworkAlert();
    _signalBus->Fire(NetworkStatusChangeSignal{true});
}

void NetworkService::Dispose() {
    _isPolling = false;
    if (!_disposeSource.IsCancellationRequested()) _disposeSource.Cancel();
}

void NetworkInstaller::InstallBindings(Di::Container& container) {
    container.DeclareSignal<NetworkStatusChangeSignal>().OptionalSubscriber();
    container.BindInterfacesAndSelfTo<NetworkService>().AsSingle().NonLazy();
}

}  // namespace Services::Network
