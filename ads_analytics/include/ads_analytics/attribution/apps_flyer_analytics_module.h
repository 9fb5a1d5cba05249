#pragma once
// The hub's sink for the install-attribution SDK. It passes on the user id, screen views (as
// "navigate") and only the events the permitted table names, their values as text. At start-up
// it reports the install's attribution (or the campaign set by hand in the debug panel) as the
// user properties "af_status", "af_media_source", "af_campaign" and "af_campaign_id", so the
// other sinks can segment by it. The attribution values and ids are never logged.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "ads_analytics/attribution/apps_flyer_attribution_handler.h"
#include "di/injection.h"
#include "engine/storage/preferences.h"
#include "foundation/services/analytics/analytics_hub.h"
#include "foundation/services/analytics/analytics_modules.h"
#include "sdk/attribution/attribution_sdk.h"

namespace Zorbin::Analytics::AppsFlyerModule {

class AppsFlyerAnalyticsModule final : public IAppsFlyerAnalyticsModule,
                                       public Modules::IUserIdTracker,
                                       public Modules::IScreensTracker,
                                       public Modules::IEventsTracker,
                                       public std::enable_shared_from_this<AppsFlyerAnalyticsModule> {
  public:
    using Interfaces = Di::Interfaces<IAppsFlyerAnalyticsModule>;
    using Inject = Di::Args<Sdk::Attribution::IAttributionSdk, IAnalyticsHub>;

    // Without `preferences` the app's store (Engine::Preferences::Instance()) is used.
    AppsFlyerAnalyticsModule(std::shared_ptr<Sdk::Attribution::IAttributionSdk> sdk,
                             std::shared_ptr<IAnalyticsHub> hub,
                             std::shared_ptr<Engine::IPreferences> preferences = nullptr);

    // A second call makes a second handler, which the SDK then answers.
    void Initialize(const std::string& appId, const std::string& devKey,
                    std::optional<PermittedEvents> permittedEvents, int iosAttTimeout,
                    bool anonymizeUser) override;
    // A stored campaign with UseCustom set is applied at once; otherwise waits up to `timeout`
    // seconds for the SDK's answer. Throws System::InvalidOperationException before Initialize
    // when no campaign is set by hand.
    Async::Task<> FillAttribution(float timeout) override;
    void SetCustomAppsFlyerCampaign(const AppsFlyerCampaignData& campaignData) override;

    void SetUserId(const std::string& userId) override;
    void TrackScreenView(const std::string& screenName) override;
    void TrackEvent(const std::string& category, const std::string& action,
                    const AnalyticsParametersPtr& parameters, const AnalyticsParametersPtr& options) override;

    // The handler of the last Initialize; none before.
    const std::shared_ptr<AppsFlyerAttributionHandler>& Handler() const { return _afAttributionHandler; }

  private:
    bool IsCustomAppsFlyerCampaign() const;
    void ApplyCustomAppsFlyerCampaign();
    std::shared_ptr<Engine::IPreferences> Preferences() const;

    std::shared_ptr<Sdk::Attribution::IAttributionSdk> _sdk;
    std::weak_ptr<IAnalyticsHub> _hub;
    std::shared_ptr<Engine::IPreferences> _preferences;
    std::shared_ptr<AppsFlyerAttributionHandler> _afAttributionHandler;
    std::optional<PermittedEvents> _permittedEvents;
};

}  // namespace Zorbin::Analytics::AppsFlyerModule
