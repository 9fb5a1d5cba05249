// Stands in for the ads service until ads, analytics and the service SDK are built.
#pragma once
#include "ads_analytics/ads/ads_signals.h"
#include "ads_analytics/ads/i_ads_service.h"
#include "async/task.h"
#include "di/container.h"
#include "di/installer.h"
#include "engine/log.h"

namespace Services::Ads {

// No mediation SDK: the pre-start completes at once and nothing is ever shown.
class InterimAdsService final : public IAdsService {
  public:
    using Interfaces = Di::Interfaces<IAdsService>;

    Async::Task<> PreBootstrap() override { return Async::CompletedTask(); }
    void Bootstrap() override {}
    void ShowDebugMenu() override { Engine::Debug::Log("[Ads] No mediation SDK: no debug menu to show"); }
};

class AdsServicesInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override {
        container.DeclareSignal<Signals::InterstitialShowSignal>().OptionalSubscriber();
        container.DeclareSignal<Signals::RewardedShowSignal>().OptionalSubscriber();
        container.DeclareSignal<Signals::InterstitialShownSignal>().OptionalSubscriber();
        container.DeclareSignal<Signals::RewardedShownSignal>().OptionalSubscriber();
        container.DeclareSignal<Signals::InterstitialShowFailedSignal>().OptionalSubscriber();
        container.DeclareSignal<Signals::RewardedShowFailedSignal>().OptionalSubscriber();
        container.DeclareSignal<Signals::BannerShowSignal>().OptionalSubscriber();
        container.DeclareSignal<Signals::BannerHideSignal>().OptionalSubscriber();
        container.BindInterfacesAndSelfTo<InterimAdsService>().AsSingle();
    }
};

}  // namespace Services::Ads
