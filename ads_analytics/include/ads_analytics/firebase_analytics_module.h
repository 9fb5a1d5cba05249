#pragma once
// The hub's sink for the app-analytics SDK: user id, user properties as text, screen views and
// events with typed parameters go to the SDK's event log.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "di/injection.h"
#include "foundation/services/analytics/analytics_hub.h"
#include "foundation/services/analytics/analytics_modules.h"
#include "sdk/app_analytics/app_analytics_sdk.h"

namespace Zorbin::Analytics::FirebaseModule {

class FirebaseAnalyticsModule final : public IFirebaseAnalyticsModule,
                                      public Modules::IUserIdTracker,
                                      public Modules::IUserPropsTracker,
                                      public Modules::IScreensTracker,
                                      public Modules::IEventsTracker,
                                      public std::enable_shared_from_this<FirebaseAnalyticsModule> {
  public:
    static constexpr std::string_view TRACK_SCREEN_VIEW_EVENT_NAME = "screen_view";
    static constexpr std::string_view TRACK_SCREEN_VIEW_PARAMETR_NAME = "screen_name";

    using Interfaces = Di::Interfaces<IFirebaseAnalyticsModule>;
    using Inject = Di::Args<Sdk::AppAnalytics::IAppAnalyticsSdk, IAnalyticsHub>;

    FirebaseAnalyticsModule(std::shared_ptr<Sdk::AppAnalytics::IAppAnalyticsSdk> sdk,
                            std::shared_ptr<IAnalyticsHub> hub);

    // Registers with the hub only; the start-up starts the SDK itself.
    void Initialize() override;

    void SetUserId(const std::string& userId) override;
    // The value's own text; null gives "".
    void SetUserProperty(const std::string& name, const AnalyticsValue& value) override;
    void TrackScreenView(const std::string& screenName) override;
    // Logged as "<category>_<action>"; `options` is not read.
    void TrackEvent(const std::string& category, const std::string& action,
                    const AnalyticsParametersPtr& parameters, const AnalyticsParametersPtr& options) override;

    // One SDK parameter per entry, in order: integers as 64-bit integers, floats as doubles,
    // texts as they are, anything else (a bool, null) as its own text.
    static std::vector<Sdk::AppAnalytics::Parameter> ObjDicToParamsArray(
        const AnalyticsParameters& parameters);

  private:
    std::shared_ptr<Sdk::AppAnalytics::IAppAnalyticsSdk> _sdk;
    // The hub holds its modules: a strong link back would keep both alive for good.
    std::weak_ptr<IAnalyticsHub> _hub;
};

}  // namespace Zorbin::Analytics::FirebaseModule
