#pragma once
// The ads policy: where and when the app asks for ads.
#include <string>

#include "async/task.h"
#include "foundation/services/analytics/i_analytics_service.h"

namespace Game::Services::AdsMonetization {

class IAdsMonetizationService {
  public:
    virtual ~IAdsMonetizationService() = default;

    // Reads the policy settings, asks for the banner, restores a pending temporary switch-off of
    // ads and follows the debug panel's visibility.
    virtual void Bootstrap() = 0;
    // Each hide request is taken back by one show; the banner returns when none is left. A policy
    // without a banner has nothing to do.
    virtual void HideBanner() {}
    virtual void ShowBanner() {}
    // Shows an interstitial for the placement when the policy allows it; false when refused.
    virtual Async::Task<bool> TryShowInterstitial(std::string placement, bool ignoreTimeout) = 0;
    // Shows a rewarded video for the placement when the policy and the network have one; true
    // only when it was watched to the end. The parameters travel with the video's analytics
    // events. A policy without rewarded videos answers false.
    virtual Async::Task<bool> TryShowRewarded(
        std::string placement, ::Services::Analytics::AnalyticsParametersPtr analyticsParameters) {
        (void)placement;
        (void)analyticsParameters;
        return Async::FromResult(false);
    }
};

}  // namespace Game::Services::AdsMonetization
