#pragma once
// Analytics for tests and benchmarks that do nothing: ready at once, no app-instance id, every
// event dropped. A test that looks at some calls derives and overrides only those.
#include <optional>
#include <string>

#include "async/task.h"
#include "foundation/services/analytics/i_analytics_service.h"

namespace Services::Analytics::Testing {

class NullAnalyticsService : public IAnalyticsService {
  public:
    Async::Task<> Bootstrap() override;
    void TrackEvent(const std::string& category, const std::string& action, AnalyticsParametersPtr parameters,
                    AnalyticsParametersPtr options) override;
    void SetUserProperty(const std::string& key, const AnalyticsValue& value) override;
    void SetUserId(const std::string& userId) override;
    Async::Task<std::optional<std::string>> GetFirebaseAppInstanceID() override;
    void SetCustomAppsFlyerCampaign(const AppsFlyerCampaignData& campaignData) override;
    AppsFlyerCampaignData GetCustomAppsFlyerCampaignData() override;
};

}  // namespace Services::Analytics::Testing
