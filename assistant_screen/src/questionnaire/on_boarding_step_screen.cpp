/*
 * Holds what the questionnaire steps share: skip and back buttons, a single result, the loader
 * overlay, layout and analytics. Start wires the buttons, then lays the content out after a
 * physics step while the overlay fades away. Answering goes through BeginCompletion, brings the
 * overlay back and only then completes the step, with true for forward and false for back. Derived
 * steps that override SetupScreen or OnDestroy call these versions too, so the listeners stay
 * paired.
 */
#include "assistant_screen/questionnaire/on_boarding_step_screen.h"

#include "assistant_screen/questionnaire/on_boarding_step.h"

#include <cmath>

#include "async/suppress.h"
#include "async/waits.h"
#include "di/container.h"
#include "engine/ui/layout_rebuilder.h"
#include "tween/await.h"
#include "tween/ui_tweens.h"

namespace UI::OnBoarding {

namespace {
constexpr float kOverlayFade = 0.15f;

}  // namespace

// Copies the stretches between placeholders into a new string, so an inserted value is never
// searched again and a name containing {0} cannot cause an endless loop. "How old is {0}?" with
// "Mia" gives "How old is Mia?"; text without a placeholder comes back unchanged.
std::string ReplaceNamePlaceholder(const std::string& text, const std::string& value) {
    static constexpr std::string_view placeholder = "{0}";
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, from)) {
        out.append(text, from, at - from);
        out += value;
        from = at + placeholder.size();
    }
    out.append(text, from, std::string::npos);
    return out;
}

// These ids stand for steps that were never shown, so they have to match the strings the steps
// pass to TrackStartEvent and TrackEndEvent; otherwise one question would appear under two ids.
std::string StepTypeToScreenId(OnBoardingStep step) {
    switch (step) {
        case OnBoardingStep::Info:
            return "Info";
        case OnBoardingStep::ChildName:
            return "Name";
        case OnBoardingStep::ChildBirthDate:
            return "ChildAge";
        case OnBoardingStep::ChildFavoriteTopics:
            return "Topics";
        case OnBoardingStep::ParentWishes:
            return "ParentWishes";
        case OnBoardingStep::MicrophoneAccess:
            return "MicrophonePermission";
    }
    return "undefined";
}

void OnBoardingStepScreen::Inject(Di::Container& container) {
    StackScreen::Inject(container);
    userOnBoardingService = container.TryResolve<Services::UserOnBoarding::IUserOnBoardingService>();
    analyticsService = container.TryResolve<Services::Analytics::IAnalyticsService>();
}

void OnBoardingStepScreen::Start() {
    SetupScreen();
    CalculateLayout().Forget();
}

void OnBoardingStepScreen::OnDestroy() {
    if (_parts.skip.IsAlive())
        _parts.skip->OnClick().RemoveListener({this, &OnBoardingStepScreen::SkipPressed});
    if (_parts.back.IsAlive())
        _parts.back->OnClick().RemoveListener({this, &OnBoardingStepScreen::BackPressed});
    if (loaderOverlayTweener) loaderOverlayTweener->Kill();
    // A step taken away unanswered (the app closing) ends its waiter instead of leaving it pending.
    _awaiterTCS.TrySetCanceled();
}

void OnBoardingStepScreen::SetupScreen() {
    if (_parts.skip) _parts.skip->OnClick().AddListener({this, &OnBoardingStepScreen::SkipPressed});
    if (_parts.back) _parts.back->OnClick().AddListener({this, &OnBoardingStepScreen::BackPressed});
}

// The first caller wins. Pressing skip and back during the fade, or either one twice, still gives
// one result.
bool OnBoardingStepScreen::BeginCompletion() {
    if (_completing) return false;
    _completing = true;
    return true;
}

void OnBoardingStepScreen::Skip() {
    if (!BeginCompletion()) return;
    OnSkip().Forget();
}

void OnBoardingStepScreen::Back() {
    if (!BeginCompletion()) return;
    OnBack().Forget();
}

Async::Task<> OnBoardingStepScreen::OnSkip() {
    // The fade takes time, and the screen must outlive it to call Complete.
    auto self = Engine::StrongRef(this);
    co_await ShowLoaderOverlay();
    Complete(true);
}

Async::Task<> OnBoardingStepScreen::OnBack() {
    auto self = Engine::StrongRef(this);
    co_await FadeLoaderOverlay(1);
    // OnBoardingScreen reads false as one step back.
    Complete(false);
}

Async::Task<> OnBoardingStepScreen::ShowLoaderOverlay() {
    return FadeLoaderOverlay(1);
}
Async::Task<> OnBoardingStepScreen::HideLoaderOverlay() {
    return FadeLoaderOverlay(0);
}

Async::Task<> OnBoardingStepScreen::FadeLoaderOverlay(float alpha) {
    auto self = Engine::StrongRef(this);
    // An answer can come while the opening fade-out still runs; stopping it keeps two fades from
    // working on the same overlay.
    if (loaderOverlayTweener) loaderOverlayTweener->Kill();
    loaderOverlayTweener = nullptr;
    // Without an overlay the task ends at once, so the step still completes.
    if (!_parts.loaderOverlay) co_return;
    Engine::Ref<Engine::UI::Graphic> overlay = _parts.loaderOverlay;
    auto fade = Tween::DOFade(overlay, alpha, kOverlayFade);
    loaderOverlayTweener = fade;
    co_await Tween::AwaitCompletion(fade);
}

// Spacing that stretches short content down the viewport, leaving 20 units free. A viewport of
// 1000 with content of 900 gives 80; with content of 960 the gap of 40 is too small and the
// spacing stays as it was.
std::optional<float> OnBoardingStepScreen::FillingSpacing(float viewportHeight, float contentHeight) {
    if (viewportHeight > contentHeight && viewportHeight - contentHeight > 50)
        return viewportHeight - contentHeight - 20;
    return std::nullopt;
}

// An overflow of up to 5 units is ignored: content of 1005 in a viewport of 1000 stays fixed, 1006
// scrolls.
bool OnBoardingStepScreen::ContentScrolls(float viewportHeight, float contentHeight) {
    return contentHeight - viewportHeight > 5;
}

Async::Task<> OnBoardingStepScreen::CalculateLayout() {
    auto self = Engine::StrongRef(this);
    // Layout waits for the next physics step; the token ends the wait if the screen is destroyed
    // first.
    co_await Async::NextPhysicsStep(DestroyCancellationToken());
    // Started before the check for layout parts, so that a step without a scroll area is uncovered
    // as well.
    HideLoaderOverlay().Forget();
    auto& p = _parts;
    if (!p.viewportRectTransform || !p.contentRectTransform || !p.contentVlg || !p.scrollRect) co_return;
    // Brings the content's height up to date before it is measured.
    Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*p.contentRectTransform);
    if (auto spacing = FillingSpacing(p.viewportRectTransform->Height(), p.contentRectTransform->Height()))
        p.contentVlg->SetSpacing(*spacing);
    // New spacing changes the content's height, so it is rebuilt before the scrolling decision.
    Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*p.contentRectTransform);
    isScreenScrollEnabled =
        ContentScrolls(p.viewportRectTransform->Height(), p.contentRectTransform->Height());
    p.scrollRect->SetEnabled(isScreenScrollEnabled);
}

void OnBoardingStepScreen::SetupChildName() {
    std::string name = userOnBoardingService ? userOnBoardingService->ChildName() : "";
    if (_parts.extendedName) name += "'s";
    // The template is the label's own text, so the first call uses up the placeholder and a later
    // call with another name changes nothing.
    if (_parts.nameText) _parts.nameText->SetText(ReplaceNamePlaceholder(_parts.nameText->GetText(), name));
}

void OnBoardingStepScreen::TrackStartEvent(const std::string& id) {
    if (!analyticsService) return;
    analyticsService->TrackEvent("onboarding", "step_started",
                                 Services::Analytics::MakeParameters({{"question_id", id}}));
}

void OnBoardingStepScreen::TrackEndEvent(const std::string& id, const std::string& selectedOption) {
    if (!analyticsService) return;
    analyticsService->TrackEvent(
        "onboarding", "step_completed",
        Services::Analytics::MakeParameters({{"question_id", id}, {"selected_option", selectedOption}}));
}

}  // namespace UI::OnBoarding
