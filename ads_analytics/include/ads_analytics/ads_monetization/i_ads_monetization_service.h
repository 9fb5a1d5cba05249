#pragma once
// The ads policy: where and when the app asks for ads.
#include <string>

#include "async/task.h"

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
};

}  // namespace Game::Services::AdsMonetization
