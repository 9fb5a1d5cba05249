/*
 * Runs the opening step of the questionnaire, where a grown-up agrees to go on or declines.
 * Continue passes through the age gate, unless the greeting placement applies, and ends the step
 * with true; skip ends it with false, which closes the whole questionnaire. While the gate is
 * open, _checking turns away a second continue and a skip, and BeginCompletion lets just one of
 * them give the step's result.
 */
#include "assistant_screen/questionnaire/step_screens.h"
#include "di/container.h"
#include "engine/log.h"

namespace UI::OnBoarding {

using UI::Shell::AgeCheck::AgeCheckPlacement;
using UI::Shell::AgeCheck::AgeCheckResult;

void InfoOnBoardingStepScreen::Inject(Di::Container& container) {
    OnBoardingStepScreen::Inject(container);
    _ageCheckAlertPresenter = container.TryResolve<UI::Shell::AgeCheck::AgeCheckAlertPresenter>();
}

void InfoOnBoardingStepScreen::SetupScreen() {
    if (_continue) _continue->OnClick().AddListener({this, &InfoOnBoardingStepScreen::ContinuePressed});
    TrackStartEvent("Info");
    OnBoardingStepScreen::SetupScreen();
}

void InfoOnBoardingStepScreen::OnDestroy() {
    if (_continue.IsAlive())
        _continue->OnClick().RemoveListener({this, &InfoOnBoardingStepScreen::ContinuePressed});
    OnBoardingStepScreen::OnDestroy();
}

Async::Task<> InfoOnBoardingStepScreen::CheckAge() {
    // The strong reference keeps the screen alive across the awaits below.
    auto self = Engine::StrongRef(this);
    if (_checking || IsCompleting()) co_return;
    // With the greeting's placement the greeting asks for the gate before it opens the questionnaire.
    const bool greetingChecked =
        userOnBoardingService && userOnBoardingService->OnBoardingPlacement() ==
                                     Services::UserOnBoarding::OnBoardingPlacement::OnGreet;
    if (!greetingChecked) {
        if (!_ageCheckAlertPresenter) {
            // The questionnaire collects the child's data: without the gate it does not open.
            Engine::Debug::LogError("[Assistant] The questionnaire has no age gate to ask");
            co_return;
        }
        _checking = true;
        if (_continue) _continue->SetActiveButton(false);
        // Starting from Failed means that an exception out of Present counts as a failed check: it
        // is logged, the button comes back and the step stays open for another try.
        AgeCheckResult result = AgeCheckResult::Failed;
        try {
            result = co_await _ageCheckAlertPresenter->Present(AgeCheckPlacement::OnBoarding);
        } catch (const std::exception& error) {
            Engine::Debug::LogException(error);
        }
        _checking = false;
        if (_continue) _continue->SetActiveButton(true);
        if (result == AgeCheckResult::Failed) co_return;
    }
    // Completion begins only once the gate is passed, so a failed check leaves the step free to be
    // answered later.
    if (!BeginCompletion()) co_return;
    TrackEndEvent("Info", "continue");
    co_await ShowLoaderOverlay();
    Complete(true);
}

void InfoOnBoardingStepScreen::Skip() {
    if (_checking || !BeginCompletion()) return;
    TrackEndEvent("Info", "skip");
    Complete(false);
}

}  // namespace UI::OnBoarding
