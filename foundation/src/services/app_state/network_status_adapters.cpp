/*
 * Wraps the two kinds of status checker behind one adapter interface. The shared base listens to
 * the checker, caches its last state and passes changes on to the adapter's own listeners; Start
 * and Stop go straight through. The derived classes differ in which checker they create and in how
 * they treat the timeout of a direct test.
 */
#include "foundation/services/app_state/network_status_adapters.h"

namespace Services::AppState {

namespace Detail {

// The checker is dereferenced at once and must not be null. The cached state starts from the
// checker's own, because the listener reports only later changes.
CheckerAdapter::CheckerAdapter(std::shared_ptr<Zorbin::NetworkStatus::StatusChecker> checker,
                               int connectionTestInterval)
    : _connectionTestInterval(connectionTestInterval),
      _checker(std::move(checker)),
      _isConnected(_checker->IsConnected()) {
    _checker->AddStatusChangeListener({this, &CheckerAdapter::OnStatusChange});
}

CheckerAdapter::~CheckerAdapter() {
    // The checker is shared and may outlive the adapter, so the listener with its plain pointer
    // must go first.
    _checker->RemoveStatusChangeListener({this, &CheckerAdapter::OnStatusChange});
    _checker->Stop();
}

void CheckerAdapter::Start() {
    _isRunning = true;
    _checker->Start();
}

void CheckerAdapter::Stop() {
    _isRunning = false;
    _checker->Stop();
}

void CheckerAdapter::OnStatusChange(bool isConnected) {
    // Stored before the call, so a listener that asks the adapter gets the new value.
    _isConnected = isConnected;
    _onStatusChange.Invoke(isConnected);
}

}  // namespace Detail

NetworkSystemStatusAdapter::NetworkSystemStatusAdapter(int connectionTestInterval)
    : NetworkSystemStatusAdapter(
          std::make_shared<Zorbin::NetworkStatus::NetworkSystemStatusChecker>(connectionTestInterval)) {}

// The base takes its copy first, and only then is the pointer moved into this class's own member,
// which keeps the concrete type for TestActualConnection.
NetworkSystemStatusAdapter::NetworkSystemStatusAdapter(
    std::shared_ptr<Zorbin::NetworkStatus::NetworkSystemStatusChecker> checker)
    : CheckerAdapter(checker, checker->ConnectionTestInterval()), _checker(std::move(checker)) {}

// The timeout is ignored: this test reads the system's reachability and sends no request.
Async::Task<bool> NetworkSystemStatusAdapter::TestActualConnection(int) {
    return _checker->TestActualConnection();
}

NetworkRequestStatusAdapter::NetworkRequestStatusAdapter(int requestTimeout, int connectionTestInterval,
                                                         std::string url)
    : NetworkRequestStatusAdapter(std::make_shared<Zorbin::NetworkStatus::NetworkStatusChecker>(
                                      std::move(url), requestTimeout, connectionTestInterval),
                                  requestTimeout) {}

NetworkRequestStatusAdapter::NetworkRequestStatusAdapter(
    std::shared_ptr<Zorbin::NetworkStatus::NetworkStatusChecker> checker, int requestTimeout)
    : CheckerAdapter(checker, checker->ConnectionTestInterval()),
      _requestTimeout(requestTimeout),
      _checker(std::move(checker)) {}

Async::Task<bool> NetworkRequestStatusAdapter::TestActualConnection(int timeout) {
    // A negative value selects the configured timeout; zero is passed on as it is.
    return _checker->TestActualConnection(timeout < 0 ? _requestTimeout : timeout);
}

}  // namespace Services::AppState
