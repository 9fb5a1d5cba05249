// Stands in for the ads policy until ads, analytics and the service SDK are built.
#pragma once
#include <string>

#include "ads_analytics/ads_monetization/i_ads_monetization_service.h"
#include "ads_analytics/ads_monetization/inter_shown_signal.h"
#include "async/task.h"
#include "di/container.h"
#include "di/installer.h"
#include "engine/log.h"

namespace Game::Services::AdsMonetization {

// Starts at once, refuses every interstitial and has no rewarded video.
class InterimAdsMonetizationService final : public IAdsMonetizationService {
  public:
    using Interfaces = Di::Interfaces<IAdsMonetizationService>;

    void Bootstrap() override {}
    Async::Task<bool> TryShowInterstitial(std::string, bool) override { return Async::FromResult(false); }
    Async::Task<bool> TryShowRewarded(std::string placement,
                                      ::Services::Analytics::AnalyticsParametersPtr) override {
        Engine::Debug::Log("[Ads] no video available for \"" + placement + "\"");
        return Async::FromResult(false);
    }
};

class AdsMonetizationServiceInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override {
        container.DeclareSignal<Signals::InterShownSignal>().OptionalSubscriber();
        container.BindInterfacesTo<InterimAdsMonetizationService>().AsSingle().NonLazy();
    }
};

}  // namespace Game::Services::AdsMonetization
