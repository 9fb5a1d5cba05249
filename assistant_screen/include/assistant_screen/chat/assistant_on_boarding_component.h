#pragma once
// The greeting onboarding's place on the chat screen. The greeting onboarding itself is not in
// the app yet: asked to start, this component never takes over, so the screen greets as usual. A
// deployment that places the questionnaire in the greeting is told once, in the log, that the
// greeting onboarding does not run.
#include <functional>
#include <memory>

#include "assistant_screen/onboarding/i_user_on_boarding_service.h"
#include "di/container.h"
#include "di/injection.h"
#include "di/installer.h"
#include "di/lifecycle.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen {

class AssistantOnBoardingComponent final : public Di::IInitializable {
  public:
    using IUserOnBoardingService = Services::UserOnBoarding::IUserOnBoardingService;
    using Interfaces = Di::Interfaces<Di::IInitializable>;
    using Inject = Di::Args<Di::Optional<IUserOnBoardingService>>;

    explicit AssistantOnBoardingComponent(std::shared_ptr<IUserOnBoardingService> userOnBoardingService)
        : userOnBoardingService(std::move(userOnBoardingService)) {}

    void Initialize() override {}

    // True when the greeting onboarding has taken over the chat (it then ends in
    // `greetAfterOnBoarding`); never, for now.
    bool TryToStartGreetOnBoarding(const std::function<void()>& greetAfterOnBoarding);

  private:
    std::shared_ptr<IUserOnBoardingService> userOnBoardingService;
    bool _toldNotRunning = false;
};

class AssistantOnBoardingComponentInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override {
        container.BindInterfacesAndSelfTo<AssistantOnBoardingComponent>().AsSingle().NonLazy();
    }
};

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen
