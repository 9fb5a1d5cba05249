#pragma once
// The two connectivity adapters, each over one checker (network_status_checkers.h): the
// platform's reachability, or a fetched status file.
#include <memory>
#include <string>
#include <string_view>

#include "engine/listener_list.h"
#include "foundation/services/app_state/i_network_status_adapter.h"
#include "foundation/services/app_state/network_status_checkers.h"

namespace Services::AppState {

namespace Detail {
// Mirrors its checker's status and passes its changes on; stops it when destroyed.
class CheckerAdapter : public INetworkStatusAdapter {
  public:
    ~CheckerAdapter() override;
    CheckerAdapter(const CheckerAdapter&) = delete;
    CheckerAdapter& operator=(const CheckerAdapter&) = delete;

    bool IsConnected() const override { return _isConnected; }
    bool IsRunning() const { return _isRunning; }
    int ConnectionTestInterval() const { return _connectionTestInterval; }
    void Start() override;
    void Stop() override;
    void AddStatusChangeListener(Listener listener) override { _onStatusChange.Add(std::move(listener)); }
    void RemoveStatusChangeListener(const Listener& listener) override { _onStatusChange.Remove(listener); }

  protected:
    CheckerAdapter(std::shared_ptr<Zorbin::NetworkStatus::StatusChecker> checker, int connectionTestInterval);

  private:
    void OnStatusChange(bool isConnected);

    int _connectionTestInterval;
    std::shared_ptr<Zorbin::NetworkStatus::StatusChecker> _checker;
    bool _isRunning = false;
    bool _isConnected;
    Engine::ListenerList<void(bool)> _onStatusChange;
};
}  // namespace Detail

class NetworkSystemStatusAdapter final : public Detail::CheckerAdapter {
  public:
    explicit NetworkSystemStatusAdapter(int connectionTestInterval);
    // Reachability answers at once; the time-out does not apply.
    Async::Task<bool> TestActualConnection(int timeout) override;

  private:
    explicit NetworkSystemStatusAdapter(
        std::shared_ptr<Zorbin::NetworkStatus::NetworkSystemStatusChecker> checker);

    std::shared_ptr<Zorbin::NetworkStatus::NetworkSystemStatusChecker> _checker;
};

class NetworkRequestStatusAdapter final : public Detail::CheckerAdapter {
  public:
    // The deployment setting that holds the status file's address, and its default.
    static constexpr std::string_view kUrlSetting = "networkStatusUrl";
    static constexpr std::string_view URL = "http://127.0.0.1:8470/status";

    NetworkRequestStatusAdapter(int requestTimeout, int connectionTestInterval,
                                std::string url = std::string(URL));
    Async::Task<bool> TestActualConnection(int timeout) override;

  private:
    NetworkRequestStatusAdapter(std::shared_ptr<Zorbin::NetworkStatus::NetworkStatusChecker> checker,
                                int requestTimeout);

    int _requestTimeout;
    std::shared_ptr<Zorbin::NetworkStatus::NetworkStatusChecker> _checker;
};

}  // namespace Services::AppState
