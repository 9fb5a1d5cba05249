#pragma once
// The analytics facade in front of the hub. It holds back every event sent before its Bootstrap
// has finished and replays them in order afterwards, writes every event it passes on to the
// engine console, and sends a heartbeat event every 15 s of scaled frame time from then on.
// Sinks that are not bound are skipped, so the facade works with whatever part of the analytics
// layer the composition has.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "async/cancellation.h"
#include "async/task.h"
#include "di/injection.h"
#include "engine/disposable.h"
#include "foundation/configs/analytics_config.h"
#include "foundation/services/analytics/analytics_hub.h"
#include "foundation/services/analytics/analytics_modules.h"
#include "foundation/services/analytics/i_analytics_service.h"

namespace Services::Analytics {

class AnalyticsService final : public IAnalyticsService,
                               public System::IDisposable,
                               public std::enable_shared_from_this<AnalyticsService> {
  public:
    using TrovixModule = Zorbin::Analytics::TrovixModule::ITrovixAnalyticsModule;
    using AppsFlyerModule = Zorbin::Analytics::AppsFlyerModule::IAppsFlyerAnalyticsModule;
    using FirebaseModule = Zorbin::Analytics::FirebaseModule::IFirebaseAnalyticsModule;
    using FirebaseSdk = Zorbin::Analytics::FirebaseModule::IFirebaseAnalytics;

    using Interfaces = Di::Interfaces<IAnalyticsService>;
    using Inject = Di::Args<Configs::AnalyticsConfig, Di::Optional<Zorbin::Analytics::IAnalyticsHub>,
                            Di::Optional<TrovixModule>, Di::Optional<AppsFlyerModule>,
                            Di::Optional<FirebaseModule>, Di::Optional<FirebaseSdk>>;

    static constexpr bool IS_ENABLED_DEBUG = true;
    static constexpr std::chrono::milliseconds kHeartbeatInterval{15000};
    static constexpr const char* kHeartbeatCategory = "session_duration_tracker";
    static constexpr int kIosAttTimeout = 30;        // seconds
    static constexpr float kAttributionTimeout = 8;  // seconds

    AnalyticsService(std::shared_ptr<Configs::AnalyticsConfig> config,
                     std::shared_ptr<Zorbin::Analytics::IAnalyticsHub> hub = nullptr,
                     std::shared_ptr<TrovixModule> trovixModule = nullptr,
                     std::shared_ptr<AppsFlyerModule> appsFlyerModule = nullptr,
                     std::shared_ptr<FirebaseModule> firebaseModule = nullptr,
                     std::shared_ptr<FirebaseSdk> firebaseSdk = nullptr);

    // Runs once; a failure ends it with that exception and the facade keeps holding events back.
    Async::Task<> Bootstrap() override;
    void TrackEvent(const std::string& category, const std::string& action,
                    AnalyticsParametersPtr parameters = nullptr,
                    AnalyticsParametersPtr options = nullptr) override;
    void SetUserProperty(const std::string& key, const AnalyticsValue& value) override;
    void SetUserId(const std::string& userId) override;
    Async::Task<std::optional<std::string>> GetFirebaseAppInstanceID() override;
    void SetCustomAppsFlyerCampaign(const AppsFlyerCampaignData& campaignData) override;
    AppsFlyerCampaignData GetCustomAppsFlyerCampaignData() override;
    // Stops the heartbeat (a restart composes a new facade).
    void Dispose() override;

    bool IsInitialized() const { return _isInitialized; }
    // The key record of the running platform, copied at Bootstrap.
    const Configs::AnalyticsKeys& Keys() const { return _keys; }

    // The console text of one event.
    static std::string FormatEventLog(const std::string& category, const std::string& action,
                                      const AnalyticsParametersPtr& parameters,
                                      const AnalyticsParametersPtr& options);

  private:
    struct DeferredEvent {
        std::string category;
        std::string action;
        AnalyticsParametersPtr parameters;
        AnalyticsParametersPtr options;
    };

    Async::Task<> RunBootstrap();
    Async::Task<> Heartbeat();

    std::shared_ptr<Configs::AnalyticsConfig> _config;
    std::shared_ptr<Zorbin::Analytics::IAnalyticsHub> _hub;
    std::shared_ptr<TrovixModule> _trovixModule;
    std::shared_ptr<AppsFlyerModule> appsFlyerAnalyticsModule;
    std::shared_ptr<FirebaseModule> _firebaseModule;
    std::shared_ptr<FirebaseSdk> _firebaseSdk;
    Configs::AnalyticsKeys _keys;
    std::vector<DeferredEvent> _deferredEventsPull;
    bool _isInitialized = false;
    bool _bootstrapStarted = false;
    std::optional<std::string> _firebaseAppInstanceID;
    Async::CancellationTokenSource _disposeSource;
};

}  // namespace Services::Analytics
