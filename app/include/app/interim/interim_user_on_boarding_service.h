// Stands in for the onboarding service until the assistant screen and onboarding are built.
#pragma once
#include "assistant_screen/onboarding/i_user_on_boarding_service.h"
#include "async/task.h"
#include "di/container.h"
#include "di/installer.h"

namespace Services::UserOnBoarding {

// The questionnaire is switched off: never due, so nothing is shown at the start of a session,
// and no child's data is ever given.
class InterimUserOnBoardingService final : public IUserOnBoardingService {
  public:
    using Interfaces = Di::Interfaces<IUserOnBoardingService>;

    // The method has the same name as the enum and hides it inside the class, so the type must be
    // written with its full namespace. The placement carries no weight while IsOnBoardingEnabled
    // returns false.
    Services::UserOnBoarding::OnBoardingPlacement OnBoardingPlacement() const override {
        return Services::UserOnBoarding::OnBoardingPlacement::OnStart;
    }
    bool IsOnBoardingEnabled() const override { return false; }
    bool DoNotShowAfterUpdate() const override { return false; }
    // Passed and skipped are both false: the questionnaire counts as not yet answered, rather than
    // as finished or declined.
    bool IsOnBoardingPassed() const override { return false; }
    bool IsOnBoardingSkipped() const override { return false; }
    // The one piece of state that callers can change. It lives in memory only, so a new instance
    // starts with false again.
    bool IsWasGreetOnBoarding() const override { return _wasGreet; }
    void SetIsWasGreetOnBoarding(bool value) override { _wasGreet = value; }
    std::string ChildName() const override { return {}; }
    // Zero means that no age was given, just as the empty name, wishes and topics mean no answer.
    std::int32_t ChildAge() const override { return 0; }
    std::string ParentWishes() const override { return {}; }
    std::vector<std::string> Topics() const override { return {}; }
    Utils::Events::Event<>& DataUpdated() override { return _dataUpdated; }
    std::optional<std::string> GetEmotionByStep(Configs::GreetOnBoardingStep) const override {
        return std::nullopt;
    }
    void Bootstrap() override {}
    Async::Task<> StartOnboarding() override { return Async::CompletedTask(); }
    // There is nothing to delete, but DataUpdated is still raised so that listeners read the empty
    // values again.
    void DeletePersonalizationData() override { _dataUpdated.Invoke(); }
    // Only passes the request on to the subscribers of OnPersonalizeRequest; no questionnaire is
    // started from here.
    void RequestPersonalization() override { _personalizeRequest.Invoke(); }
    Utils::Events::Event<>& OnPersonalizeRequest() override { return _personalizeRequest; }

  private:
    Utils::Events::InvokableEvent<> _dataUpdated;
    Utils::Events::InvokableEvent<> _personalizeRequest;
    bool _wasGreet = false;
};

class UserOnBoardingServiceInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override {
        container.BindInterfacesAndSelfTo<InterimUserOnBoardingService>().AsSingle().NonLazy();
    }
};

}  // namespace Services::UserOnBoarding
