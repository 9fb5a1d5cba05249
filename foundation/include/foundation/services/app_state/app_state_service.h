#pragma once
// Turns the engine's focus, pause and quit notices into the app-level signals and "app" analytics
// events, and keeps the connectivity that a network status adapter reports. The adapter is chosen
// at Bootstrap from "NetworkStatusByRequest", which is read in the background and so is still
// false then: every session watches the platform's reachability, tested every 7 s.
#include <memory>
#include <string>
#include <string_view>

#include "async/task.h"
#include "di/injection.h"
#include "di/lifecycle.h"
#include "di/signal_bus.h"
#include "engine/objects/ref.h"
#include "engine/storage/app_settings.h"
#include "foundation/services/analytics/i_analytics_service.h"
#include "foundation/services/app_state/app_event_providers.h"
#include "foundation/services/app_state/i_app_state_service.h"
#include "foundation/services/app_state/i_network_status_adapter.h"
#include "foundation/services/remote_config/i_remote_config_service.h"

namespace Services::AppState {

class AppStateService final : public IAppStateService,
                              public Di::ILateDisposable,
                              public std::enable_shared_from_this<AppStateService> {
  public:
    using Interfaces = Di::Interfaces<IAppStateService>;
    using Inject = Di::Args<Di::SignalBus, RemoteConfig::IRemoteConfigService, Analytics::IAnalyticsService,
                            Di::Optional<Engine::AppSettings>>;

    static constexpr std::string_view kNetworkStatusByRequest = "NetworkStatusByRequest";
    static constexpr int kRequestTimeout = 5;          // seconds
    static constexpr int kConnectionTestInterval = 7;  // seconds
    static constexpr int kBootstrapTestTimeout = 3;    // seconds

    // Held by a shared pointer: its background steps keep it alive while they run. The status
    // file's address comes from the deployment settings when they are bound.
    AppStateService(std::shared_ptr<Di::SignalBus> signalBus,
                    std::shared_ptr<RemoteConfig::IRemoteConfigService> remoteConfigService,
                    std::shared_ptr<Analytics::IAnalyticsService> analyticsService,
                    std::shared_ptr<Engine::AppSettings> settings = nullptr);
    ~AppStateService() override;

    bool HasFocus() const override { return _hasFocus; }
    bool HasNetworkConnection() const override { return _hasNetworkConnection; }
    // Needs a scene registry, where the quit and pause providers go (into the persistent scene).
    Async::Task<> Bootstrap() override;
    // Throws System::InvalidOperationException before Bootstrap.
    Async::Task<bool> TestNetworkConnection(int timeout) override;
    // Stops the adapter and every notice this service listens to.
    void LateDispose() override;

    // Null before Bootstrap.
    const std::shared_ptr<INetworkStatusAdapter>& NetworkStatusAdapter() const noexcept {
        return _networkStatusAdapter;
    }
    bool RequestableCheckNetworkStatus() const noexcept { return _requestableCheckNetworkStatus; }

  private:
    Async::Task<> ReadNetworkStatusSwitch();
    Async::Task<> StartNetworkCheck();
    void CreateEventProviders();

    void TrackAppEvent(const char* action);
    void AppStateChangeListener(bool hasFocus);
    void HandleAppQuitEvent();
    void HandleAppPauseEvent(bool pauseStatus);
    void NetworkStatusChangeListener(bool isConnected);

    std::shared_ptr<Di::SignalBus> _signalBus;
    std::shared_ptr<RemoteConfig::IRemoteConfigService> _remoteConfigService;
    std::shared_ptr<Analytics::IAnalyticsService> _analyticsService;
    std::shared_ptr<INetworkStatusAdapter> _networkStatusAdapter;
    std::string _statusFileUrl;
    Engine::Ref<AppQuitEventProvider> _quitProvider;
    Engine::Ref<AppPauseEventProvider> _pauseProvider;
    bool _hasFocus;
    bool _hasNetworkConnection = false;
    bool _requestableCheckNetworkStatus = false;
    bool _bootstrapped = false;
    bool _disposed = false;
};

}  // namespace Services::AppState
