#pragma once
#include "async/task.h"

namespace Services::AppState {

class IAppStateService {
  public:
    virtual ~IAppStateService() = default;

    virtual bool HasFocus() const = 0;
    // The last known connectivity.
    virtual bool HasNetworkConnection() const = 0;
    // Starts watching focus, pause, quit and connectivity; completes at once.
    virtual Async::Task<> Bootstrap() = 0;
    // Tests connectivity now (`timeout` in seconds). A changed result reaches HasNetworkConnection
    // and AppNetworkStatusChangeSignal through the adapter's listeners.
    virtual Async::Task<bool> TestNetworkConnection(int timeout) = 0;
};

}  // namespace Services::AppState
