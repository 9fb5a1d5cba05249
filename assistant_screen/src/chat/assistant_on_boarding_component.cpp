/*
 * Runs the spoken first greeting of the assistant screen, in which the user says whether they are
 * a parent or a child. TryToStartGreetOnBoarding decides whether it may run and launches a
 * coroutine that waits for prepared answers, plays the greeting, loops on the two role buttons,
 * then gives the screen back to the chat. Button clicks reach the waiting loop through
 * _roleClicked, and _lifetime ends its waits when the component is disposed. If a run fails for
 * another reason, the chat layout is restored and a retry is offered.
 */
#include "assistant_screen/chat/assistant_on_boarding_component.h"

#include <exception>
#include <utility>

#include "async/exceptions.h"
#include "async/waits.h"
#include "chat/await_unless_canceled.h"
#include "engine/log.h"
#include "tween/transform_tweens.h"
#include "tween/tween.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen {

using Services::UserOnBoarding::OnBoardingPlacement;
using UI::Shell::AgeCheck::AgeCheckPlacement;
using UI::Shell::AgeCheck::AgeCheckResult;

// Some collaborators are optional and are checked for null before use, such as the ads service,
// the sound controller, the dots animator and the role buttons. Others are dereferenced unchecked
// and must be supplied, among them assistantService, screenStateData, moobleResponseComponent,
// headerComponent, retryAction and errorComponent.
AssistantOnBoardingComponent::AssistantOnBoardingComponent(
    std::shared_ptr<IUserOnBoardingService> userOnBoardingService,
    std::shared_ptr<IAdsMonetizationService> adsMonetizationService,
    std::shared_ptr<IAssistantService> assistantService,
    std::shared_ptr<ITextToSpeechPlayerWrapper> textToSpeechPlayer,
    std::shared_ptr<OnBoardingEnvironmentController> onBoardingEnvironmentController,
    std::shared_ptr<MainAssistantScreenStateData> screenStateData,
    std::shared_ptr<AssistantMoobleResponseComponent> moobleResponseComponent,
    std::shared_ptr<AssistantUserResponseComponent> userResponseComponent,
    std::shared_ptr<AssistantSuggestionsComponent> suggestionsComponent,
    std::shared_ptr<AssistantRecordComponent> recordComponent,
    std::shared_ptr<AssistantHeaderComponent> headerComponent, std::shared_ptr<UI::Shell::Header> header,
    std::shared_ptr<DotsAnimator> dotsAnimator,
    std::shared_ptr<IAmbientSoundController> ambientSoundController,
    std::shared_ptr<AgeCheckAlertPresenter> ageCheckAlertPresenter,
    std::shared_ptr<AssistantRetryAction> retryAction,
    std::shared_ptr<AssistantErrorComponent> errorComponent,
    std::shared_ptr<Engine::GameObject> bottomBackground,
    std::shared_ptr<Engine::RectTransform> bodyContainer,
    std::shared_ptr<Engine::UI::Button> onBoardingParentButton,
    std::shared_ptr<Engine::UI::Button> onBoardingChildButton,
    std::shared_ptr<Engine::GameObject> greetOnBoardingButtonsContainer)
    : userOnBoardingService(std::move(userOnBoardingService)),
      adsMonetizationService(std::move(adsMonetizationService)),
      assistantService(std::move(assistantService)),
      textToSpeechPlayer(std::move(textToSpeechPlayer)),
      onBoardingEnvironmentController(std::move(onBoardingEnvironmentController)),
      screenStateData(std::move(screenStateData)),
      moobleResponseComponent(std::move(moobleResponseComponent)),
      userResponseComponent(std::move(userResponseComponent)),
      suggestionsComponent(std::move(suggestionsComponent)),
      recordComponent(std::move(recordComponent)),
      headerComponent(std::move(headerComponent)),
      header(header),
      dotsAnimator(dotsAnimator),
      ambientSoundController(std::move(ambientSoundController)),
      ageCheckAlertPresenter(std::move(ageCheckAlertPresenter)),
      retryAction(std::move(retryAction)),
      errorComponent(std::move(errorComponent)),
      bottomBackground(bottomBackground),
      bodyContainer(bodyContainer),
      onBoardingParentButton(onBoardingParentButton),
      onBoardingChildButton(onBoardingChildButton),
      greetOnBoardingButtonsContainer(greetOnBoardingButtonsContainer) {}

// Each listener added here has a matching removal in Dispose, built from the same object and
// method. A new subscription needs its counterpart there.
void AssistantOnBoardingComponent::Initialize() {
    if (userOnBoardingService)
        userOnBoardingService->OnPersonalizeRequest().AddListener(
            Engine::Delegate(this, &AssistantOnBoardingComponent::RestartOnBoarding));
    if (onBoardingParentButton)
        onBoardingParentButton->OnClick().AddListener(
            Engine::Delegate(this, &AssistantOnBoardingComponent::HandleParentClick));
    if (onBoardingChildButton)
        onBoardingChildButton->OnClick().AddListener(
            Engine::Delegate(this, &AssistantOnBoardingComponent::HandleChildClick));
}

// The service outlives the chat screen: its listener goes with the component.
void AssistantOnBoardingComponent::Dispose() {
    // Cancelling first makes the pending waits end as cancelled. GreetOnBoarding then sees the
    // cancelled lifetime and returns without running the recovery, which would otherwise bring up
    // an error panel on a closed screen.
    _lifetime.Cancel();
    // The stage belongs to the scene: a chat that goes mid-show leaves the pet in its room.
    if (onBoardingEnvironmentController) onBoardingEnvironmentController->RestorePet();
    if (userOnBoardingService)
        userOnBoardingService->OnPersonalizeRequest().RemoveListener(
            Engine::Delegate(this, &AssistantOnBoardingComponent::RestartOnBoarding));
    if (onBoardingParentButton)
        onBoardingParentButton->OnClick().RemoveListener(
            Engine::Delegate(this, &AssistantOnBoardingComponent::HandleParentClick));
    if (onBoardingChildButton)
        onBoardingChildButton->OnClick().RemoveListener(
            Engine::Delegate(this, &AssistantOnBoardingComponent::HandleChildClick));
}

void AssistantOnBoardingComponent::HandleParentClick() {
    HandleRoleClick(true);
}
void AssistantOnBoardingComponent::HandleChildClick() {
    HandleRoleClick(false);
}

// The choice is stored before the waiter is completed, because RoleLoop reads _parentChosen as
// soon as it resumes. Skip cuts short the line being spoken. _roleClicked is empty outside a
// waiting round, so a click at such a time records the choice and skips the line but settles
// nothing.
void AssistantOnBoardingComponent::HandleRoleClick(bool parent) {
    _parentChosen = parent;
    moobleResponseComponent->Skip();
    // TrySetResult tolerates a second tap that lands before the loop has resumed and reset the
    // source.
    if (_roleClicked) _roleClicked->TrySetResult();
}

// Returns true when the greeting has taken over, and false when the caller still has to greet in
// its own way. The callback is kept for later: it runs at the end of the parent branch, or from
// the retry after a failure, and not when the child button is chosen.
bool AssistantOnBoardingComponent::TryToStartGreetOnBoarding(std::function<void()> greetAfterOnBoarding) {
    if (!userOnBoardingService || !ageCheckAlertPresenter) return false;
    if (userOnBoardingService->OnBoardingPlacement() != OnBoardingPlacement::OnGreet) return false;
    if (!userOnBoardingService->IsOnBoardingCanBeShowed()) return false;
    // This flag goes up once the greeting line is about to play, and a start is refused while it
    // is up. RecoverFromFailure lowers it, which is what lets a retry get past this check.
    if (screenStateData->IsOnBoardingGreet) return false;
    if (!onBoardingEnvironmentController) return false;
    // Nobody awaits the task, so GreetOnBoarding handles its own exceptions.
    GreetOnBoarding(std::move(greetAfterOnBoarding)).Forget();
    return true;
}

// Prepares the stage and requests the answers but does not start the greeting itself.
// RunGreetOnBoarding later waits until the controller reports those requests as sent.
void AssistantOnBoardingComponent::RestartOnBoarding() {
    if (!onBoardingEnvironmentController) return;
    onBoardingEnvironmentController->PrepareEnvironment();
    onBoardingEnvironmentController->PrepareResponses().Forget();
}

// Counts the user's entries in the current conversation: a context of user, assistant, user gives
// 2. OnOnboardingEnd compares two such counts to notice that the user has spoken.
int AssistantOnBoardingComponent::DialogueRequestCount() const {
    int count = 0;
    for (const auto& entry : assistantService->CurrentBody().context)
        if (entry.role == "user") ++count;
    return count;
}

// The list may contain null pointers, since the object getters below return null when their
// element is absent.
void AssistantOnBoardingComponent::SetUIElementsActive(std::initializer_list<Engine::GameObject*> elements,
                                                       bool isActive) {
    AssistantMoobleResponseComponent::SetUIElementsActive(elements, isActive);
}

Engine::GameObject* AssistantOnBoardingComponent::RecordButtonObject() const {
    const auto& button = recordComponent->RecordButton();
    return button ? &button->GameObject() : nullptr;
}

Engine::GameObject* AssistantOnBoardingComponent::SuggestionsObject() const {
    const auto& container = suggestionsComponent->Container();
    return container ? &container->GameObject() : nullptr;
}

Engine::GameObject* AssistantOnBoardingComponent::RequestObject() const {
    const auto& container = userResponseComponent->Container();
    return container ? &container->GameObject() : nullptr;
}

void AssistantOnBoardingComponent::SetHeadersActive(bool isActive) {
    if (header) header->GameObject().SetActive(isActive);
    if (headerComponent->Container()) headerComponent->Container()->GameObject().SetActive(isActive);
}

// Moves only the top edge and keeps the right one. Zero lets the body reach the top of its anchor
// area, while a header 120 units high gives -120 and leaves room for it.
void AssistantOnBoardingComponent::SetBodyTopOffset(float top) {
    if (!bodyContainer) return;
    bodyContainer->SetOffsetMax({bodyContainer->OffsetMax().x, top});
}

void AssistantOnBoardingComponent::SetRoleButtonsInteractable(bool interactable) {
    if (onBoardingParentButton) onBoardingParentButton->SetInteractable(interactable);
    if (onBoardingChildButton) onBoardingChildButton->SetInteractable(interactable);
}

// Typing and processing have separate cancellation sources, so both must be cancelled to stop an
// answer completely.
void AssistantOnBoardingComponent::CancelAnswer() {
    moobleResponseComponent->ResponseTypingCancellationTokenSource().Cancel();
    moobleResponseComponent->ResponseProcessingCancellationToken().Cancel();
}

// A step without a task yields an already completed task holding null, so callers can await the
// result without first checking that the step exists.
Async::Task<AssistantOnBoardingComponent::OnBoardingResponsePtr> AssistantOnBoardingComponent::ResponseTask(
    GreetOnBoardingStep step) const {
    const auto& tasks = onBoardingEnvironmentController->GetResponseTasks();
    auto found = tasks.find(step);
    if (found == tasks.end()) return Async::FromResult<OnBoardingResponsePtr>(nullptr);
    return found->second;
}

// Plays a prerecorded line together with its audio clip. When the configuration or its response is
// missing, it logs a warning and returns normally, so the greeting moves on without that line
// instead of failing.
Async::Task<> AssistantOnBoardingComponent::PlayConfig(GreetOnBoardingStep step, bool animate, bool stop) {
    auto self = shared_from_this();
    auto found = _responseConfigs.find(step);
    if (found == _responseConfigs.end() || !found->second || !found->second->onBoardingResponse) {
        Engine::Debug::LogWarning("[Assistant] No prerecorded line for greeting step " +
                                  std::to_string(static_cast<int>(step)));
        co_return;
    }
    co_await moobleResponseComponent->ProcessOnBoardingResponse(found->second->onBoardingResponse, false,
                                                                animate, stop, found->second->audioClip);
}

// Outer guard of the greeting, and the place where its errors end. A cancellation counts as a
// normal exit only if the lifetime itself was cancelled; one coming from elsewhere, such as a
// cancelled answer request, is treated as a failure and leads to recovery.
Async::Task<> AssistantOnBoardingComponent::GreetOnBoarding(std::function<void()> greetAfterOnBoarding) {
    auto self = shared_from_this();
    std::string failure;
    try {
        // The callback is passed as a copy because the recovery below still needs it for the
        // retry.
        co_await RunGreetOnBoarding(greetAfterOnBoarding);
        co_return;
    } catch (const Async::OperationCanceledException&) {
        // The screen went away; nothing is left to restore.
        if (_lifetime.IsCancellationRequested()) co_return;
        failure = "The greeting was cancelled";
    } catch (const std::exception& error) {
        failure = error.what();
    }
    RecoverFromFailure(failure, std::move(greetAfterOnBoarding));
}

// The main sequence: clear the chat layout, wait for the answers, show the appearance, greet,
// explain, then hand over to RoleLoop and OnOnboardingEnd. Holding self keeps the component alive
// across every suspension.
Async::Task<> AssistantOnBoardingComponent::RunGreetOnBoarding(std::function<void()> greetAfterOnBoarding) {
    auto self = shared_from_this();
    auto lifetime = _lifetime.Token();
    auto* controller = onBoardingEnvironmentController.get();
    // _bannerHidden records that this component hid the banner, so it is hidden once and shown
    // again only by whoever finds the flag set.
    if (controller->HideBannerOnOnBoardingGreeting() && adsMonetizationService && !_bannerHidden) {
        adsMonetizationService->HideBanner();
        _bannerHidden = true;
    }
    SetUIElementsActive(
        {bottomBackground.Get(), RequestObject(),
         moobleResponseComponent->Container() ? &moobleResponseComponent->Container()->GameObject()
                                              : nullptr},
        false);
    SetHeadersActive(false);
    SetBodyTopOffset(0);
    // The answer is shifted down by 50 for the greeting. OnOnboardingEnd animates it back to 0,
    // and the recovery sets it back directly.
    if (moobleResponseComponent->Container())
        Tween::DOAnchorPosY(moobleResponseComponent->Container(), -50, 0.25f);
    if (dotsAnimator) dotsAnimator->KillSequence();
    if (ambientSoundController) ambientSoundController->PlayAmbient(0.5f);

    Engine::Debug::Log("[Assistant] Greet step 1");
    // Named first: GCC 12 destroys a lambda converted in a co_await argument twice.
    std::function<bool()> answersAsked = [self, controller] {
        return self->assistantService->IsBootstrapped() && controller->IsRequestsSend();
    };
    // Configurations and answer tasks are read only after this wait, since before it the requests
    // may not have been sent yet.
    co_await Async::WaitUntil(answersAsked, Async::PlayerLoopTiming::Update, lifetime);

    Engine::Debug::Log("[Assistant] Greet step 2");
    _responseConfigs = controller->GetResponseConfigs();
    auto appearance = ShowOnBoardingAppearance(_responseConfigs);
    auto greetTask = ResponseTask(GreetOnBoardingStep::Greet);
    // The result picks the greeting: true plays the prerecorded line that follows an appearance,
    // false plays the requested Greet answer.
    const bool appearanceShown = co_await appearance;
    Engine::Debug::Log("[Assistant] Greet step 3");

    Engine::Debug::Log("[Assistant] Greet step 4");
    // The two flags change together, with no suspension in between, so other code does not see the
    // screen between the two phases.
    screenStateData->IsOnBoardingAppearance = false;
    screenStateData->IsOnBoardingGreet = true;

    if (!appearanceShown) {
        // The thinking animation is shown only if the answer is still on its way; a finished
        // answer is played at once.
        if (greetTask.Status() != Async::TaskStatus::Succeeded)
            moobleResponseComponent->ShowThinking().Forget();
        // The answer is awaited here, so that thinking can be stopped before speech begins, and is
        // then passed on as a completed task.
        auto greet = co_await greetTask;
        moobleResponseComponent->CancelThinking();
        Engine::Debug::Log("[Assistant] Greet step 5");
        controller->TrackGreetingsStepStartEvent("Greetings");
        co_await moobleResponseComponent->ProcessOnBoardingResponse(Async::FromResult(greet), false, true,
                                                                    true);
    } else {
        controller->TrackGreetingsStepStartEvent("Greetings");
        co_await PlayConfig(GreetOnBoardingStep::GreetAfterAppearance, true, true);
    }
    controller->TrackGreetingsStepEndEvent("Greetings", "empty");

    // Clears a choice left by an earlier run.
    _parentChosen = false;
    // The buttons were hidden and idle during the greeting; they are listened to from Initialize.
    SetRoleButtonsInteractable(true);
    // With the appearance enabled, the explanation is prerecorded and finishes, or is skipped,
    // before the role buttons are shown. Otherwise it is left running while RoleLoop shows the
    // buttons, so the user can tap during the speech.
    if (controller->IsOnBoardingAppearanceEnabled())
        co_await PlayConfig(GreetOnBoardingStep::Explanation, true, true);
    else
        moobleResponseComponent
            ->ProcessOnBoardingResponse(ResponseTask(GreetOnBoardingStep::Explanation), false, true, true)
            .ForgetQuietly();

    // An earlier run may have left this true, and RoleLoop would then end without offering the
    // buttons.
    _roleSettled = false;
    controller->TrackGreetingsStepStartEvent("Two buttons");
    co_await RoleLoop(std::move(greetAfterOnBoarding));
    co_await OnOnboardingEnd();
}

// Each pass offers the two buttons, waits for one tap and acts on it. The loop ends once a role is
// settled; a failed age check leaves _roleSettled false, so the buttons come back for another
// choice.
Async::Task<> AssistantOnBoardingComponent::RoleLoop(std::function<void()> greetAfterOnBoarding) {
    auto self = shared_from_this();
    auto lifetime = _lifetime.Token();
    auto* controller = onBoardingEnvironmentController.get();
    while (!_roleSettled) {
        if (!screenStateData->IsOnBoardingGreet) SetUIElementsActive({RequestObject()}, true);
        SetUIElementsActive({SuggestionsObject(), RecordButtonObject(), bottomBackground.Get()}, false);
        if (dotsAnimator) dotsAnimator->KillSequence();
        SetRoleButtonsInteractable(true);
        SetUIElementsActive({greetOnBoardingButtonsContainer.Get()}, true);

        // Each round gets a fresh source, because a completed one cannot be awaited for a new tap.
        // Nothing suspends between showing the buttons and this line, so no tap is lost in
        // between.
        _roleClicked.emplace();
        // The wait reports cancellation as a value, which lets the source be reset before the
        // exception is thrown.
        const bool abandoned = co_await Detail::AwaitUnlessCanceled(_roleClicked->Task(), lifetime);
        _roleClicked.reset();
        if (abandoned) throw Async::OperationCanceledException();
        // One tap settles this round: a second one while the round runs (the gate included) finds
        // the buttons idle.
        SetRoleButtonsInteractable(false);

        // Availability is read once per round, so the branches below agree on whether the role's
        // line is spoken. If the assistant is unavailable, the tired reaction takes its place, but
        // the role is still settled as usual.
        _tokensOut = !assistantService->IsAvailable();
        if (_tokensOut) {
            SetUIElementsActive({greetOnBoardingButtonsContainer.Get()}, false);
            if (const auto& limitPassed = assistantService->OnTokensLimitPassed()) limitPassed();
            // An explanation may still be playing at this point and has to stop before the tired
            // reaction starts.
            CancelAnswer();
            co_await moobleResponseComponent->ShowTired(false);
            // Availability is read again after the animation: if the assistant has recovered
            // meanwhile, false is stored and the tired reaction is not marked as played.
            assistantService->SetIsTiredAnimationWasPlayed(!assistantService->IsAvailable());
        }
        CancelAnswer();
        SetUIElementsActive({greetOnBoardingButtonsContainer.Get(), SuggestionsObject(), RecordButtonObject(),
                             bottomBackground.Get()},
                            false);

        // The child branch needs no age check. It settles the role, lowers the greeting flag and
        // opens the chat controls; the continue then meets a true _roleSettled and leaves the
        // loop.
        if (!_parentChosen) {
            if (ambientSoundController) ambientSoundController->PauseAmbient(1).ForgetQuietly();
            controller->TrackGreetingsStepEndEvent("Two buttons", "Child");
            if (!_tokensOut)
                co_await moobleResponseComponent->ProcessOnBoardingResponse(
                    ResponseTask(GreetOnBoardingStep::ForChild), false, true, true);
            _roleSettled = true;
            screenStateData->IsOnBoardingGreet = false;
            ShowChatControls();
            continue;
        }

        const auto gate = co_await ageCheckAlertPresenter->Present(AgeCheckPlacement::Greeting);
        // Only Failed sends the user back to the buttons. Any other result counts as passing, so a
        // new result value added to the enum would pass too.
        if (gate == AgeCheckResult::Failed) continue;
        _roleSettled = true;
        controller->TrackGreetingsStepEndEvent("Two buttons", "Parent");
        if (!_tokensOut) {
            if (controller->IsOnBoardingAppearanceEnabled())
                co_await PlayConfig(GreetOnBoardingStep::ForParent, true, true);
            else
                co_await moobleResponseComponent->ProcessOnBoardingResponse(
                    ResponseTask(GreetOnBoardingStep::ForParent), false, true, true);
        }
        // The parent's onboarding is awaited while the greeting flag is still up, so no second
        // greeting can start during it. The flag goes down before the callback, which therefore
        // already sees the greeting as over.
        co_await userOnBoardingService->StartOnboarding();
        if (ambientSoundController) ambientSoundController->PauseAmbient(1).ForgetQuietly();
        co_await Async::NextFrame(Async::PlayerLoopTiming::Update, lifetime);
        screenStateData->IsOnBoardingGreet = false;
        // Calling an empty std::function throws, and that would turn a finished greeting into a
        // failure.
        if (greetAfterOnBoarding) greetAfterOnBoarding();
    }
}

void AssistantOnBoardingComponent::ShowChatControls() {
    SetUIElementsActive({RequestObject(), SuggestionsObject(), RecordButtonObject(), bottomBackground.Get()},
                        true);
}

// Restores the normal chat layout, then stays suspended until the user sends a first request.
// Greeting clips and answers are released, and the banner returns, only after that.
Async::Task<> AssistantOnBoardingComponent::OnOnboardingEnd() {
    auto self = shared_from_this();
    auto lifetime = _lifetime.Token();
    // Recorded before the wait below, so closing the screen without saying anything still leaves
    // the greeting marked as done.
    userOnBoardingService->SetIsWasGreetOnBoarding(true);
    SetHeadersActive(true);
    const auto& headerContainer = headerComponent->Container();
    SetBodyTopOffset(headerContainer ? -headerContainer->Height() : 0);
    assistantService->ClearContext();
    if (moobleResponseComponent->Container())
        Tween::DOAnchorPosY(moobleResponseComponent->Container(), 0, 0.15f);
    // The baseline is taken after the context is cleared. With a baseline of 0, the first user
    // entry makes the count 1 and ends the wait; a count taken before clearing could demand
    // several requests first.
    const int start = DialogueRequestCount();
    std::function<bool()> childSpoke = [self, start] { return self->DialogueRequestCount() > start; };
    co_await Async::WaitUntil(childSpoke, Async::PlayerLoopTiming::Update, lifetime);
    textToSpeechPlayer->ClearTemporaryClips();
    if (onBoardingEnvironmentController) onBoardingEnvironmentController->ClearResponses();
    if (_bannerHidden) {
        // The service needs no null check here, because _bannerHidden is set only after one.
        adsMonetizationService->ShowBanner();
        _bannerHidden = false;
    }
}

// Brings the screen back to a usable chat from whatever step the greeting had reached, then shows
// the error with a retry. It stops running answers first, so that they do not write over the
// restored state.
void AssistantOnBoardingComponent::RecoverFromFailure(const std::string& message,
                                                      std::function<void()> greetAfterOnBoarding) {
    Engine::Debug::LogError("[Assistant] Greeting onboarding failed: " + message);
    moobleResponseComponent->CancelAll();
    if (onBoardingEnvironmentController) {
        onBoardingEnvironmentController->RestorePet();
        onBoardingEnvironmentController->ClearResponses();
    }
    // Both flags are lowered because the failure may have come before or after the switch between
    // the two phases.
    screenStateData->IsOnBoardingAppearance = false;
    screenStateData->IsOnBoardingGreet = false;
    SetUIElementsActive({greetOnBoardingButtonsContainer.Get()}, false);
    SetRoleButtonsInteractable(true);
    SetHeadersActive(true);
    const auto& headerContainer = headerComponent->Container();
    SetBodyTopOffset(headerContainer ? -headerContainer->Height() : 0);
    if (const auto& container = moobleResponseComponent->Container()) {
        // A tween still moving the container would overwrite the values set below, so it is killed
        // first. The scale is reset as well, as the failure may have interrupted an animation.
        Tween::Kill(container);
        container->SetAnchoredPosition({container->AnchoredPosition().x, 0});
        container->SetLocalScale({1, 1, 1});
    }
    // The error panel takes the request's and the chips' place; the microphone stays at hand.
    SetUIElementsActive({SuggestionsObject()}, false);
    SetUIElementsActive({RecordButtonObject(), bottomBackground.Get()}, true);
    if (_bannerHidden) {
        adsMonetizationService->ShowBanner();
        _bannerHidden = false;
    }
    // The retry prepares the answers again and starts over; when the greeting can no longer run,
    // the chat's own greeting follows instead.
    std::weak_ptr<AssistantOnBoardingComponent> weak = weak_from_this();
    retryAction->SetAction([weak, greetAfterOnBoarding] {
        auto self = weak.lock();
        if (!self) return;
        // Preparation comes first because the new run waits for the requests it sends. The
        // callback is passed by copy, which leaves it usable if the start is refused.
        self->RestartOnBoarding();
        if (!self->TryToStartGreetOnBoarding(greetAfterOnBoarding) && greetAfterOnBoarding)
            greetAfterOnBoarding();
    });
    errorComponent->ShowError(
        message, "processing",
        AssistantErrorComponent::Info{{"exception", message}, {"text", "greeting onboarding"}});
}

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen
