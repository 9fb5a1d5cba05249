/*
 * Implements an analytics service that discards its input. Its tasks are already complete when
 * returned, so code awaiting them goes on without needing a running loop.
 */
#include "foundation/testing/null_analytics_service.h"

#include "foundation/services/analytics/analytics_modules.h"
#include "foundation/services/analytics/analytics_value.h"

namespace Services::Analytics::Testing {

Async::Task<> NullAnalyticsService::Bootstrap() {
    return Async::CompletedTask();
}
// The maps are not touched, so null ones are fine.
void NullAnalyticsService::TrackEvent(const std::string&, const std::string&, AnalyticsParametersPtr,
                                      AnalyticsParametersPtr) {}
void NullAnalyticsService::SetUserProperty(const std::string&, const AnalyticsValue&) {}
void NullAnalyticsService::SetUserId(const std::string&) {}
Async::Task<std::optional<std::string>> NullAnalyticsService::GetFirebaseAppInstanceID() {
    // An empty optional means no id is available.
    return Async::FromResult(std::optional<std::string>());
}
void NullAnalyticsService::SetCustomAppsFlyerCampaign(const AppsFlyerCampaignData&) {}
AppsFlyerCampaignData NullAnalyticsService::GetCustomAppsFlyerCampaignData() {
    // Default data, even after a campaign was set.
    return {};
}

}  // namespace Services::Analytics::Testing
