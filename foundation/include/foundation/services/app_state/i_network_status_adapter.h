#pragma once
// How the app-state service watches connectivity; a listener takes the new status.
#include "async/task.h"
#include "engine/delegate.h"

namespace Services::AppState {

class INetworkStatusAdapter {
  public:
    using Listener = Engine::Delegate<void(bool)>;

    virtual ~INetworkStatusAdapter() = default;

    virtual bool IsConnected() const = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    // `timeout` in whole seconds.
    virtual Async::Task<bool> TestActualConnection(int timeout) = 0;
    virtual void AddStatusChangeListener(Listener listener) = 0;
    virtual void RemoveStatusChangeListener(const Listener& listener) = 0;
};

}  // namespace Services::AppState
