// Stands in for the onboarding service until the assistant screen and onboarding are built.
#pragma once
#include "assistant_screen/onboarding/i_user_on_boarding_service.h"
#include "async/task.h"
#include "di/container.h"
#include "di/installer.h"

namespace Services::UserOnBoarding {

// The questionnaire is switched off: never due, so nothing is shown at the start of a session.
class InterimUserOnBoardingService final : public IUserOnBoardingService {
  public:
    using Interfaces = Di::Interfaces<IUserOnBoardingService>;

    Services::UserOnBoarding::OnBoardingPlacement OnBoardingPlacement() const override {
        return Services::UserOnBoarding::OnBoardingPlacement::OnStart;
    }
    bool IsOnBoardingEnabled() const override { return false; }
    bool DoNotShowAfterUpdate() const override { return false; }
    bool IsOnBoardingPassed() const override { return false; }
    bool IsOnBoardingSkipped() const override { return false; }
    void Bootstrap() override {}
    Async::Task<> StartOnboarding() override { return Async::CompletedTask(); }
};

class UserOnBoardingServiceInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override {
        container.BindInterfacesAndSelfTo<InterimUserOnBoardingService>().AsSingle().NonLazy();
    }
};

}  // namespace Services::UserOnBoarding
