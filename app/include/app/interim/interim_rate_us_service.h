// Stands in for the rate-us service until it and its modal are built.
#pragma once
#include "di/container.h"
#include "di/installer.h"
#include "foundation/services/rate_us/i_rate_us_service.h"

namespace Services::RateUs {

// Never asks for a rating.
class InterimRateUsService final : public IRateUsService {
  public:
    using Interfaces = Di::Interfaces<IRateUsService>;
    bool TryPresent(const RateUsPlacement&) override { return false; }
    bool TryRequestReview(int) override { return false; }
};

class RateUsServiceInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override {
        container.BindInterfacesAndSelfTo<InterimRateUsService>().AsSingle().NonLazy();
        container.DeclareSignal<RateUsRated>().OptionalSubscriber();
    }
};

}  // namespace Services::RateUs
