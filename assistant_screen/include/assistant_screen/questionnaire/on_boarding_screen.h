#pragma once
// The parents' questionnaire: one overlay screen that shows its steps one at a time on a stack of
// its own ("OnBoardingScreensNavigator"), each a new step screen per visit. It opens with the Info
// step; declining there ends it with false, and going forward past the last step with true.
#include <memory>
#include <vector>

#include "assistant_screen/onboarding/i_user_on_boarding_service.h"
#include "assistant_screen/questionnaire/on_boarding_step.h"
#include "assistant_screen/questionnaire/on_boarding_step_screen.h"
#include "async/completion_source.h"
#include "async/task.h"
#include "foundation/services/analytics/i_analytics_service.h"
#include "ui/navigation/navigator_installer.h"
#include "ui/navigation/stack_navigator.h"
#include "ui/navigation/stack_screen.h"

namespace UI::OnBoarding {

class OnBoardingScreen final : public Zorbin::Navigation::StackScreen {
  public:
    // Template fields: the steps, Info first, and the area whose navigator shows them
    // when none is bound under "OnBoardingScreensNavigator" where the overlay is made.
    void SetSteps(std::vector<OnBoardingStep> steps) { onBoardingSteps = std::move(steps); }
    void SetStepsArea(Engine::Ref<Zorbin::Navigation::StackNavigatorInstaller> area) {
        _stepsArea = std::move(area);
    }

    void Inject(Di::Container& container) override;

    Async::Task<bool> GetAwaiter() const { return _awaiterTCS.Task(); }
    const std::shared_ptr<Zorbin::Navigation::StackNavigator>& StepsNavigator() const noexcept {
        return stepsNavigator;
    }
    Engine::Ref<OnBoardingStepScreen> CurrentScreen() const { return currentScreen; }
    int CurrentStepIndex() const noexcept { return currentStepIndex; }

    template <class T>
    Engine::Ref<T> NavigateToScreen() {
        if (stepsNavigator->Current()) stepsNavigator->Pop();
        auto screen = stepsNavigator->Push<T>();
        currentScreen = screen;
        return screen;
    }
    // Reports every step after the current index as never shown.
    void TrackAllOnBoardingSkipped();

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    Async::Task<> Open();
    Async::Task<> ShowNextScreens();
    Engine::Ref<OnBoardingStepScreen> NavigateToStep(OnBoardingStep step);
    void CompleteWith(bool completed);

    std::shared_ptr<Zorbin::Navigation::StackNavigator> stepsNavigator;
    std::shared_ptr<Services::UserOnBoarding::IUserOnBoardingService> userOnBoardingService;
    std::shared_ptr<Services::Analytics::IAnalyticsService> analyticsService;
    std::vector<OnBoardingStep> onBoardingSteps;
    Engine::Ref<Zorbin::Navigation::StackNavigatorInstaller> _stepsArea;
    Engine::Ref<OnBoardingStepScreen> currentScreen;
    int currentStepIndex = 0;
    Async::CompletionSource<bool> _awaiterTCS;
};

}  // namespace UI::OnBoarding
