#pragma once
// The one door through which the app's code sends analytics: events, the user id and user
// properties.
#include <optional>
#include <string>

#include "async/task.h"
#include "foundation/services/analytics/analytics_modules.h"
#include "foundation/services/analytics/analytics_value.h"

namespace Services::Analytics {

using Zorbin::Analytics::AnalyticsParameters;
using Zorbin::Analytics::AnalyticsParametersPtr;
using Zorbin::Analytics::AnalyticsValue;
using Zorbin::Analytics::MakeParameters;
using Zorbin::Analytics::AppsFlyerModule::AppsFlyerCampaignData;

class IAnalyticsService {
  public:
    virtual ~IAnalyticsService() = default;

    // Starts the sinks and the hub, then sends the events held back so far.
    virtual Async::Task<> Bootstrap() = 0;
    // Categories and actions are lower-case snake_case. Before Bootstrap has finished the call is
    // held back, maps included; afterwards it goes to the console and the hub, which adds its
    // session entries to `parameters` (a new map when it is null).
    virtual void TrackEvent(const std::string& category, const std::string& action,
                            AnalyticsParametersPtr parameters = nullptr,
                            AnalyticsParametersPtr options = nullptr) = 0;
    // Not held back: before Bootstrap they reach no sink.
    virtual void SetUserProperty(const std::string& key, const AnalyticsValue& value) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    // The app-analytics SDK's app-instance id; none until one fetch has succeeded. Never throws.
    virtual Async::Task<std::optional<std::string>> GetFirebaseAppInstanceID() = 0;
    virtual void SetCustomAppsFlyerCampaign(const AppsFlyerCampaignData& campaignData) = 0;
    virtual AppsFlyerCampaignData GetCustomAppsFlyerCampaignData() = 0;
};

}  // namespace Services::Analytics
