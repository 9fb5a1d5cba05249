#include "assistant_screen/chat/assistant_on_boarding_component.h"

#include "engine/log.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen {

bool AssistantOnBoardingComponent::TryToStartGreetOnBoarding(const std::function<void()>&) {
    using Services::UserOnBoarding::OnBoardingPlacement;
    if (!_toldNotRunning && userOnBoardingService &&
        userOnBoardingService->OnBoardingPlacement() == OnBoardingPlacement::OnGreet) {
        _toldNotRunning = true;
        Engine::Debug::LogWarning(
            "[Assistant] The greeting onboarding is not in the app yet: the chat greets as usual");
    }
    return false;
}

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen
