#pragma once
// Decides when the app asks for a rating. Remote configuration names one moment ("rateUsPlacement":
// the start of a session, a tutorial step completed, the pet's n-th reply); when it comes, the
// rate-us modal is queued on the root modals, at most "rateusMaxImpressionsPerSession" times a run
// and never again once a rating was submitted. A rating of at least "rateusMinRating" starts the
// platform's review flow, or opens the store page when that flow cannot start.
#include <memory>

#include "app/rate_us/store_review.h"
#include "di/installer.h"
#include "di/lifecycle.h"
#include "di/signal_bus.h"
#include "foundation/services/analytics/i_analytics_service.h"
#include "foundation/services/rate_us/i_rate_us_service.h"
#include "foundation/services/remote_config/i_remote_config_service.h"
#include "foundation/utils/persistent/persistent_dictionaries.h"
#include "ui/navigation/navigator_ids.h"
#include "ui/navigation/queue_navigator.h"

namespace Services::RateUs {

class RateUsService final : public IRateUsService, public Di::IInitializable {
  public:
    using Interfaces = Di::Interfaces<IRateUsService, Di::IInitializable>;
    using Inject =
        Di::Args<Di::SignalBus, Analytics::IAnalyticsService, RemoteConfig::IRemoteConfigService,
                 Di::Id<Zorbin::Navigation::QueueNavigator, UI::NavigatorsIds::RootModals>, IStoreReview>;

    static constexpr char kRateUsFlag[] = "RATEUS/FLAGS";
    static constexpr char kRated[] = "RATED";
    static constexpr char AnalyticsName[] = "rateus";

    RateUsService(std::shared_ptr<Di::SignalBus> signalBus,
                  std::shared_ptr<Analytics::IAnalyticsService> analytics,
                  std::shared_ptr<RemoteConfig::IRemoteConfigService> remoteConfigService,
                  std::shared_ptr<Zorbin::Navigation::QueueNavigator> modalsNavigator,
                  std::shared_ptr<IStoreReview> storeReview);

    void Initialize() override;
    bool TryPresent(const RateUsPlacement& placement) override;
    bool TryRequestReview(int rating) override;

  private:
    Async::Task<> InitializeAsync();
    void ReadConfig();
    Async::Task<> RequestNativeReview();

    Utils::Persistent::PersistentBoolDictionary _flags{kRateUsFlag};
    std::shared_ptr<Di::SignalBus> _signalBus;
    std::shared_ptr<Analytics::IAnalyticsService> _analytics;
    std::shared_ptr<RemoteConfig::IRemoteConfigService> _remoteConfigService;
    std::shared_ptr<Zorbin::Navigation::QueueNavigator> _modalsNavigator;
    std::shared_ptr<IStoreReview> _storeReview;
    int _minRating = 1;
    int _reward = 1;
    int _maxImpressionsPerSession = 3;
    RateUsPlacement _placement;
    int _impressions = 0;
};

class RateUsServiceInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override;
};

}  // namespace Services::RateUs
