#pragma once
// The app start-up: started by the container right after composition, it brings the app services
// up in a fixed order while the splash screen shows its progress, and fires AppBootstrappedSignal
// at the end. It runs once per process; a step that throws ends it there: the splash stays, and
// the failure goes to StartUpFailure (logged with how far the start-up came, the failure alert).
#include <chrono>
#include <memory>
#include <optional>

#include "ads_analytics/ads/i_ads_service.h"
#include "ads_analytics/attribution/i_attribution_device_id.h"
#include "ads_analytics/quillo/i_quillo.h"
#include "app/bootstrap/start_up_failure.h"
#include "assistant/i_assistant_service.h"
#include "assistant/tokens/i_tokens_service.h"
#include "assistant_screen/onboarding/i_user_on_boarding_service.h"
#include "async/cancellation.h"
#include "async/task.h"
#include "di/injection.h"
#include "di/lifecycle.h"
#include "di/signal_bus.h"
#include "engine/disposable.h"
#include "foundation/configs/analytics_config.h"
#include "foundation/services/analytics/firebase_app.h"
#include "foundation/services/analytics/i_analytics_service.h"
#include "foundation/services/app_state/i_app_session_service.h"
#include "foundation/services/app_state/i_app_state_service.h"
#include "foundation/services/bootstrap/i_bootstrap_service.h"
#include "foundation/services/network/i_network_service.h"
#include "foundation/services/ntp/i_ntp_service.h"
#include "foundation/services/remote_config/i_remote_config_service.h"
#include "foundation/services/settings/i_settings_service.h"
#include "foundation/services/timers/i_timers_service.h"
#include "profile/backend/i_backend_service.h"
#include "profile/saving/i_saving_service.h"
#include "ui/navigation/navigator_ids.h"
#include "ui/navigation/stack_navigator.h"

namespace Services::Bootstrap {

class BootstrapService final : public IBootstrapService,
                               public Di::IInitializable,
                               public System::IDisposable,
                               public std::enable_shared_from_this<BootstrapService> {
  public:
    using FirebaseApp = Zorbin::Analytics::FirebaseModule::IFirebaseApp;
    using AttributionDeviceId = Zorbin::Analytics::AppsFlyerModule::IAttributionDeviceId;

    // How long the start-up waits for the ads SDK's pre-start before it goes on without it: an SDK
    // that never reports (offline on a first launch) must not hold the app on its splash screen.
    static constexpr std::chrono::seconds kAdsPreBootstrapTimeout{10};

    using Interfaces = Di::Interfaces<IBootstrapService>;
    using Inject = Di::Args<
        AppState::IAppSessionService, AppState::IAppStateService, Network::INetworkService,
        RemoteConfig::IRemoteConfigService, Analytics::IAnalyticsService, Settings::ISettingsService,
        Ntp::INtpService, SavingService::ISavingService, Backend::IBackendService, Timers::ITimersService,
        TextSpeech::IAssistantService, UserOnBoarding::IUserOnBoardingService, Ads::IAdsService,
        Tokens::ITokensService, Di::SignalBus, Configs::AnalyticsConfig,
        Di::Id<Zorbin::Navigation::StackNavigator, UI::NavigatorsIds::RootScreens>, QuilloSdk::Core::IQuillo,
        Di::Optional<FirebaseApp>, Di::Optional<AttributionDeviceId>, Di::Optional<StartUpFailure>>;

    // The crash-reporting SDK and the attribution SDK's device id are optional: without them the
    // SDK start is skipped and the device id is "". Without a StartUpFailure a failure is only
    // logged.
    BootstrapService(std::shared_ptr<AppState::IAppSessionService> appSessionService,
                     std::shared_ptr<AppState::IAppStateService> appStateService,
                     std::shared_ptr<Network::INetworkService> networkService,
                     std::shared_ptr<RemoteConfig::IRemoteConfigService> remoteConfigService,
                     std::shared_ptr<Analytics::IAnalyticsService> analyticsService,
                     std::shared_ptr<Settings::ISettingsService> settingsService,
                     std::shared_ptr<Ntp::INtpService> ntpService,
                     std::shared_ptr<SavingService::ISavingService> savingService,
                     std::shared_ptr<Backend::IBackendService> backendService,
                     std::shared_ptr<Timers::ITimersService> timersService,
                     std::shared_ptr<TextSpeech::IAssistantService> assistantService,
                     std::shared_ptr<UserOnBoarding::IUserOnBoardingService> userOnBoardingService,
                     std::shared_ptr<Ads::IAdsService> adsService,
                     std::shared_ptr<Tokens::ITokensService> tokensService,
                     std::shared_ptr<Di::SignalBus> signalBus,
                     std::shared_ptr<Configs::AnalyticsConfig> analyticsConfig,
                     std::shared_ptr<Zorbin::Navigation::StackNavigator> stackNavigator,
                     std::shared_ptr<QuilloSdk::Core::IQuillo> quillo,
                     std::shared_ptr<FirebaseApp> firebaseApp,
                     std::shared_ptr<AttributionDeviceId> attributionDeviceId,
                     std::shared_ptr<StartUpFailure> startUpFailure = nullptr);

    // Starts Bootstrap and returns at once; a failure of the sequence is reported, not thrown.
    void Initialize() override;
    // The sequence; runs once, later calls return the same task.
    Async::Task<> Bootstrap();
    // The greeting answers' progress (0 to 1) as the share 0.9 to 1.0 of the start-up.
    void OnOnBoardingResponsePrepared(float preparingProgress);
    // Ends the waits of a sequence still running.
    void Dispose() override;

  private:
    Async::Task<> RunBootstrap();
    void ReportProgress(float progress);
    // Waits for the ads SDK's pre-start at most kAdsPreBootstrapTimeout; a failure before then
    // ends the start-up, one after it is only logged.
    Async::Task<> PreBootstrapAds(Async::CancellationToken token);
    Async::Task<> StartFirebase();
    Async::Task<> WaitForConnection(Async::CancellationToken token);
    void AddAssistantProgressHandler();

    std::shared_ptr<AppState::IAppSessionService> _appSessionService;
    std::shared_ptr<AppState::IAppStateService> _appStateService;
    std::shared_ptr<Network::INetworkService> _networkService;
    std::shared_ptr<RemoteConfig::IRemoteConfigService> _remoteConfigService;
    std::shared_ptr<Analytics::IAnalyticsService> _analyticsService;
    std::shared_ptr<Settings::ISettingsService> _settingsService;
    std::shared_ptr<Ntp::INtpService> _ntpService;
    std::shared_ptr<SavingService::ISavingService> _savingService;
    std::shared_ptr<Backend::IBackendService> _backendService;
    std::shared_ptr<Timers::ITimersService> _timersService;
    std::shared_ptr<TextSpeech::IAssistantService> _assistantService;
    std::shared_ptr<UserOnBoarding::IUserOnBoardingService> _userOnBoardingService;
    std::shared_ptr<Ads::IAdsService> _adsService;
    std::shared_ptr<Tokens::ITokensService> _tokensService;
    std::shared_ptr<Di::SignalBus> _signalBus;
    Configs::AnalyticsKeys _analyticsKeys;
    std::shared_ptr<Zorbin::Navigation::StackNavigator> _stackNavigator;
    std::shared_ptr<QuilloSdk::Core::IQuillo> _quillo;
    std::shared_ptr<FirebaseApp> _firebaseApp;
    std::shared_ptr<AttributionDeviceId> _attributionDeviceId;
    std::shared_ptr<StartUpFailure> _startUpFailure;
    std::optional<Async::Task<>> _bootstrap;
    // The last progress reported, for the failure's log line.
    float _progress = 0;
    Async::CancellationTokenSource _disposeSource;
};

// Declares AppLoadingProgressSignal and AppBootstrappedSignal with optional subscribers, binds
// BootstrapService to its interfaces (the start hook included) and itself, made at start, and the
// StartUpFailure that both start-ups report to.
class BootstrapServiceInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override;
};

}  // namespace Services::Bootstrap
