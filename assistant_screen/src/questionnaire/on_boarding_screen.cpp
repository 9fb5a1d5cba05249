/*
 * Drives the questionnaire from the info step to the last question and gives its caller one
 * awaited result. Open shows the info step first; if it is accepted, ShowNextScreens walks the
 * step list, where an answer of true moves the index forward and false moves it back. The result
 * is true once the index leaves the list, false if the info step is declined, and cancelled if the
 * screen is destroyed before either.
 */
#include "assistant_screen/questionnaire/on_boarding_screen.h"

#include "assistant_screen/questionnaire/step_screens.h"
#include "di/container.h"
#include "ui/navigation/navigator_ids.h"

namespace UI::OnBoarding {

void OnBoardingScreen::Inject(Di::Container& container) {
    StackScreen::Inject(container);
    userOnBoardingService = container.TryResolve<Services::UserOnBoarding::IUserOnBoardingService>();
    analyticsService = container.TryResolve<Services::Analytics::IAnalyticsService>();
    stepsNavigator =
        container.TryResolveId<Zorbin::Navigation::StackNavigator>(UI::NavigatorsIds::OnBoardingScreens);
    if (!stepsNavigator && _stepsArea) {
        // The steps' container is a child of the overlay's, so they see what it sees.
        auto own = container.CreateSubContainer();
        // Install has to run before Resolve, because it puts the navigator into the new container.
        _stepsArea->Install(*own);
        stepsNavigator = own->Resolve<Zorbin::Navigation::StackNavigator>();
    }
}

void OnBoardingScreen::Start() {
    Open().Forget();
}

void OnBoardingScreen::OnDestroy() {
    // Ends a waiting caller; after a result has been set this changes nothing.
    _awaiterTCS.TrySetCanceled();
}

void OnBoardingScreen::CompleteWith(bool completed) {
    _awaiterTCS.TrySetResult(completed);
}

Engine::Ref<OnBoardingStepScreen> OnBoardingScreen::NavigateToStep(OnBoardingStep step) {
    switch (step) {
        case OnBoardingStep::Info:
            return NavigateToScreen<InfoOnBoardingStepScreen>();
        case OnBoardingStep::ChildName:
            return NavigateToScreen<NameOnBoardingStepScreen>();
        case OnBoardingStep::ChildBirthDate:
            return NavigateToScreen<ChildAgeOnBoardingStepScreen>();
        case OnBoardingStep::ChildFavoriteTopics:
            return NavigateToScreen<TopicsOnBoardingStepScreen>();
        case OnBoardingStep::ParentWishes:
            return NavigateToScreen<ParentsWishesOnBoardingScreen>();
        case OnBoardingStep::MicrophoneAccess:
            return NavigateToScreen<MicrophoneAccessOnBoardingStepScreen>();
    }
    // An empty reference tells ShowNextScreens to pass over the step.
    return {};
}

void OnBoardingScreen::TrackAllOnBoardingSkipped() {
    if (!analyticsService) return;
    // Begins after the current step, which has tracked its own skip. With index 0 and six steps,
    // steps 1 to 5 are reported as answered with none.
    for (std::size_t i = static_cast<std::size_t>(currentStepIndex) + 1; i < onBoardingSteps.size(); ++i)
        analyticsService->TrackEvent(
            "onboarding", "step_completed",
            Services::Analytics::MakeParameters(
                {{"question_id", StepTypeToScreenId(onBoardingSteps[i])}, {"selected_option", "none"}}));
}

Async::Task<> OnBoardingScreen::Open() {
    auto self = Engine::StrongRef(this);
    auto info = NavigateToScreen<InfoOnBoardingStepScreen>();
    const bool accepted = co_await info->GetAwaiter();
    if (!accepted) {
        TrackAllOnBoardingSkipped();
        CompleteWith(false);
        co_return;
    }
    // Index 0 is the info step, just answered above, so the loop starts with the one after it.
    currentStepIndex = 1;
    co_await ShowNextScreens();
}

Async::Task<> OnBoardingScreen::ShowNextScreens() {
    auto self = Engine::StrongRef(this);
    while (true) {
        // The negative test comes first because -1 cast to size_t would become a huge number.
        if (currentStepIndex < 0 || static_cast<std::size_t>(currentStepIndex) >= onBoardingSteps.size()) {
            if (stepsNavigator->Current()) stepsNavigator->Pop();
            CompleteWith(true);
            co_return;
        }
        const OnBoardingStep step = onBoardingSteps[static_cast<std::size_t>(currentStepIndex)];
        auto screen = NavigateToStep(step);
        if (!screen) {
            // A step the template lists but the app has no screen for is passed over.
            ++currentStepIndex;
            continue;
        }
        const bool forward = co_await screen->GetAwaiter();
        // Going back from step 1 brings the info step up again, and declining it there closes the
        // questionnaire instead of moving the index to -1.
        if (step == OnBoardingStep::Info && !forward) {
            CompleteWith(false);
            co_return;
        }
        currentStepIndex += forward ? 1 : -1;
    }
}

}  // namespace UI::OnBoarding
