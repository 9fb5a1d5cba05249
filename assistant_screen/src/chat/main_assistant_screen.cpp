/*
 * Runs the assistant chat screen from injection to teardown. Inject fills the members from a
 * container and starts Create, which wires callbacks. Each activation then goes through
 * BecomeActive, which restores the visuals, checks the tokens and ends in a replay of the last
 * answer, a new greeting, or nothing if tokens are still missing. The token of _activeSource
 * bounds one activation's waits and is cancelled by the next activation, by leaving and by
 * destruction. Coroutines that touch the screen after a wait hold a strong reference to it, while
 * callbacks handed to other objects hold a weak one.
 */
#include "assistant_screen/chat/main_assistant_screen.h"

#include <exception>
#include <utility>

#include "ads_analytics/ads/ads_signals.h"
#include "assistant_screen/chat/main_assistant_screen_components_installer.h"
#include "assistant_screen/offers/tokens_offer_screen.h"
#include "async/waits.h"
#include "await_unless_canceled.h"
#include "di/container.h"
#include "engine/log.h"
#include "pet/reactions/animation_trigger_name.h"
#include "ui/main_scene/main_screen.h"
#include "ui/navigation/navigator_ids.h"
#include "ui/navigation/stack_navigator.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen {

namespace {

using Game::Mooble::View::Reactions::AnimationTriggerName;
using Services::UserOnBoarding::OnBoardingPlacement;

// Null stands for an absent service, so the members filled through this are tested before use.
// What the screen can't run without goes through Resolve instead.
template <class T>
std::shared_ptr<T> Optional(Di::Container& container) {
    return container.TryResolve<T>();
}

}  // namespace

void MainAssistantScreen::Inject(Di::Container& container) {
    StackScreen::Inject(container);
    // The screen's own container (a fresh one per push) gets the template's objects and the
    // components, made now, before the objects wake.
    if (auto installer = GetComponent<MainAssistantScreenComponentsInstaller>()) {
        // The bindings must be in place before Initialize and before the component lookups below,
        // which depend on them.
        installer->InstallBindings(container);
        container.Initialize();
    }
    // Kept for two later needs: finding the root offers navigator when the tokens button is
    // pressed, and disposing the components in OnDestroy.
    _container = container.shared_from_this();
    screenStateData = container.Resolve<MainAssistantScreenStateData>();
    ambientSoundController = Optional<Game::Sounds::Ambient::IAmbientSoundController>(container);
    signalBus = Optional<Di::SignalBus>(container);
    adsMonetizationService = Optional<Game::Services::AdsMonetization::IAdsMonetizationService>(container);
    textToSpeechPlayer = Optional<MainAssistant::SpeechToTextPlayer::ITextToSpeechPlayerWrapper>(container);
    userOnBoardingService = Optional<Services::UserOnBoarding::IUserOnBoardingService>(container);
    levelsRewardsService = Optional<Game::Services::LevelsRewards::ILevelsRewardsService>(container);
    remoteConfigService = container.Resolve<Services::RemoteConfig::IRemoteConfigService>();
    permissionService = Optional<Services::Permissions::IPermissionService>(container);
    analyticsService = container.Resolve<Services::Analytics::IAnalyticsService>();
    bootstrapService = Optional<Game::Services::Bootstrap::IBootstrapService>(container);
    assistantService = container.Resolve<Services::TextSpeech::IAssistantService>();
    tokensService = Optional<Services::Tokens::ITokensService>(container);
    header = Optional<UI::Shell::Header>(container);
    _modalsNavigator =
        container.TryResolveId<Zorbin::Navigation::QueueNavigator>(UI::NavigatorsIds::RootModals);
    reactionsView = container.Resolve<Game::Mooble::View::Reactions::IReactionsView>();
    cameraAdjuster = Optional<Game::CameraKeypoints::ICameraByKeypointsAdjuster<
        Game::CameraKeypoints::MainSceneCameraKeypointType>>(container);
    assistantCommandService = container.Resolve<Services::Assistant::Command::AssistantCommandFactory>();
    recordComponent = container.Resolve<AssistantRecordComponent>();
    onBoardingComponent = container.Resolve<AssistantOnBoardingComponent>();
    moobleResponseComponent = container.Resolve<AssistantMoobleResponseComponent>();
    userResponseComponent = container.Resolve<AssistantUserResponseComponent>();
    suggestionsComponent = container.Resolve<AssistantSuggestionsComponent>();
    headerComponent = container.Resolve<AssistantHeaderComponent>();
    errorComponent = container.Resolve<AssistantErrorComponent>();
    retryAction = container.Resolve<AssistantRetryAction>();
    tokensOfferComponent = container.Resolve<AssistantTokensOfferComponent>();
    using Ids = AssistantScreenComponentsIds;
    // Both sources have the same type, so only the identifier tells the answer's voice from the
    // "hmm".
    _audioSource = container.TryResolveId<Engine::AudioSource>(Ids::AUDIO_SOURCE);
    _hmmAudioSource = container.TryResolveId<Engine::AudioSource>(Ids::HMM_AUDIO_SOURCE);
    _mixer = container.TryResolveId<Engine::Audio::AudioMixer>(Ids::AUDIO_MIXER);
    // This object and the next are optional: the later uses test the reference, so a template
    // without them only loses the effect.
    if (auto group = container.TryResolveId<Engine::UI::CanvasGroup>(Ids::BOTTOM_CANVAS_RENDERER))
        bottomContainerCanvasRenderer = Engine::Ref<Engine::UI::CanvasGroup>(*group);
    if (auto background = container.TryResolveId<Engine::GameObject>(Ids::BOTTOM_BACKGROUND))
        bottomBackground = Engine::Ref<Engine::GameObject>(*background);
    // Comes last because Create reads the members set above. Nobody awaits it, so it catches and
    // logs its own exceptions.
    Create().Forget();
}

// Wires the screen in two stages: advert signals at once, everything that depends on the bootstrap
// after its wait. An exception ends the wiring at the step that threw and is logged, not passed
// on.
Async::Task<> MainAssistantScreen::Create() {
    auto self = Engine::StrongRef(this);
    try {
        // Subscribed before the first wait and not covered by _created, which is why OnDestroy
        // drops these two without looking at that flag.
        if (signalBus) {
            signalBus->Subscribe<Services::Ads::Signals::InterstitialShownSignal>(
                Engine::Delegate<void()>(this, &MainAssistantScreen::OnPitchSignal));
            signalBus->Subscribe<Services::Ads::Signals::RewardedShownSignal>(
                Engine::Delegate<void()>(this, &MainAssistantScreen::OnPitchSignal));
        }
        if (bootstrapService) co_await bootstrapService->BootstrapTask();
        if (textToSpeechPlayer && _audioSource) textToSpeechPlayer->SetAudioSource(_audioSource);
        // Read once, after the bootstrap wait. The token flows branch on this copy, so a value
        // that changes later doesn't reach this screen.
        _isAssistantMiniShopEnabled = remoteConfigService->GetValue("isAssistantMiniShopEnabled").BoolValue();
        SetupPitch();
        moobleResponseComponent->OnResponseProcessComplete.Add(
            Engine::Delegate<void(ResponsePtr)>(this, &MainAssistantScreen::OnResponseProcessComplete));
        recordComponent->OnRecordFinished.Add(
            Engine::Delegate<void(std::string)>(this, &MainAssistantScreen::OnRecordFinishedHandler));
        // The components keep these callbacks, and a strong reference in them would let the
        // screen's own parts hold it alive.
        Engine::Ref<MainAssistantScreen> weak(this);
        recordComponent->Setup([weak] {
            if (auto screen = weak.Lock()) screen->HandleRecordButtonClick();
        });
        // Both callbacks return a task, so when the screen is gone they hand back a finished one
        // and the awaiting button handler can still complete.
        headerComponent->Setup(
            [weak]() -> Async::Task<> {
                if (auto screen = weak.Lock()) return screen->HandleClothButtonClick();
                return Async::CompletedTask();
            },
            [weak]() -> Async::Task<> {
                if (auto screen = weak.Lock()) return screen->OnTokensButtonClick();
                return Async::CompletedTask();
            });
        if (auto* speech = SpeechToText())
            speech->onErrorCallback.Add(Engine::Delegate<void(std::string, int)>(
                this, &MainAssistantScreen::HandleSpeechToTextError));
        if (tokensService)
            tokensService->TokenUpdate().AddListener(
                Engine::Delegate<void(TokensUpdateData)>(this, &MainAssistantScreen::OnTokenUpdate));
        // Reached only after the speech and token handlers were added; OnDestroy removes those two
        // on the strength of this flag.
        _created = true;
        if (auto record = recordComponent->Container()) record->GameObject().SetActive(false);
        if (bootstrapService) co_await bootstrapService->BootstrapTask();
    } catch (const std::exception& error) {
        Engine::Debug::LogError(std::string("[Assistant] Error initializing screen: ") + error.what());
        Engine::Debug::LogException(error);
    }
}

// Handlers come off while the services are still reachable, then the header and camera are
// restored, and the container is disposed just before the base class finishes.
void MainAssistantScreen::OnDestroy() {
    if (signalBus) {
        // Removal works by an equal delegate, so it has to be built from the same object and
        // method as the one subscribed in Create.
        signalBus->TryUnsubscribe<Services::Ads::Signals::InterstitialShownSignal>(
            Engine::Delegate<void()>(this, &MainAssistantScreen::OnPitchSignal));
        signalBus->TryUnsubscribe<Services::Ads::Signals::RewardedShownSignal>(
            Engine::Delegate<void()>(this, &MainAssistantScreen::OnPitchSignal));
    }
    if (_created) {
        if (auto* speech = SpeechToText())
            speech->onErrorCallback.Remove(Engine::Delegate<void(std::string, int)>(
                this, &MainAssistantScreen::HandleSpeechToTextError));
        if (tokensService)
            tokensService->TokenUpdate().RemoveListener(
                Engine::Delegate<void(TokensUpdateData)>(this, &MainAssistantScreen::OnTokenUpdate));
    }
    // A setup left on the header would act on a screen that is gone.
    RemoveHeaderSetup();
    // Does nothing after a normal OnBecameInactive, which has already popped. It matters when the
    // screen is destroyed while still active.
    PopCameraKeypoint();
    // Ends waits tied to the activation, such as the poll for tokens, which would otherwise go on
    // holding the screen through its strong reference.
    _activeSource.Cancel();
    // The components go with the screen: the recogniser's callbacks are let go.
    if (_container && !_container->IsDisposed()) _container->Dispose();
    StackScreen::OnDestroy();
}

// Asked of the service at each use rather than stored. The result may be null, so callers test it
// before touching the recogniser.
Services::TextSpeech::SpeechToText* MainAssistantScreen::SpeechToText() const {
    return assistantService ? assistantService->SpeechToText() : nullptr;
}

// With no command pending the caller gets a finished task, so it can await the result without
// asking first whether a command runs.
Async::Task<> MainAssistantScreen::AssistantCommandAwaiter() const {
    if (assistantCommandCompletionSource) return assistantCommandCompletionSource->Task();
    return Async::CompletedTask();
}

// The navigator's hook can't be awaited, so the activation runs on its own and reports back
// through onComplete.
void MainAssistantScreen::OnBecameActive(Zorbin::Navigation::Action onComplete) {
    BecomeActive(std::move(onComplete)).Forget();
}

// Starts one stay on the chat. The navigator passes a callback; closing the settings or the token
// offer runs it again with an empty one, which redoes the visuals and token check without ending a
// navigation step twice.
Async::Task<> MainAssistantScreen::BecomeActive(Zorbin::Navigation::Action onComplete) {
    auto self = Engine::StrongRef(this);
    // The navigator's step ends (and the binders run) whichever way the activation goes on.
    struct Complete {
        // A raw pointer is enough: self is declared earlier in the coroutine, so it is destroyed
        // after this object and keeps the screen alive through the destructor.
        MainAssistantScreen* screen;
        Zorbin::Navigation::Action onComplete;
        bool done = false;
        // The done flag is set before the callback runs, so the explicit call further down and the
        // destructor together end the step once.
        void operator()() {
            if (done) return;
            done = true;
            // Without a callback (the settings page closed) there is no navigator step to end.
            if (onComplete && !screen->IsDestroyed())
                screen->StackScreen::OnBecameActive(std::move(onComplete));
        }
        // Covers the early returns and exceptions. Without it the navigator would wait for a step
        // that never ends.
        ~Complete() { (*this)(); }
    } complete{this, std::move(onComplete)};

    if (bootstrapService) co_await bootstrapService->BootstrapTask();
    // The strong reference keeps the C++ object, not its place in the scene, so destruction during
    // the wait has to be checked separately.
    if (IsDestroyed()) co_return;
    // A new activation: the previous one's waits end.
    _activeSource.Cancel();
    _activeSource = Async::CancellationTokenSource();
    // Copied to a local because a later activation replaces _activeSource. Reading the member
    // after a wait could show the newer, uncancelled token and let two activations run on
    // together.
    const auto active = _activeSource.Token();

    // From here the visuals are reset from whatever the previous activation left: an open offer, a
    // blocked bottom strip or an error panel.
    tokensOfferComponent->Hide();
    SetBottomInteractable(true);
    AddHeaderSetup();
    GameObject().SetActive(true);
    if (auto error = errorComponent->ErrorContainer()) error->GameObject().SetActive(false);

    auto lifetime = Lifetime();
    co_await Async::NextFrame(Async::PlayerLoopTiming::Update, lifetime);
    // The frame wait follows the screen's lifetime, not this activation, so leaving during that
    // frame is noticed only by this check.
    if (active.IsCancellationRequested()) co_return;
    screenStateData->IsActive = true;
    PushCameraKeypoint();
    // The navigator's step ends here, before the token flows and the greeting. Those can last
    // until tokens arrive, and navigation would be held up for as long.
    complete();

    Engine::Ref<MainAssistantScreen> weak(this);
    // When the onboarding starts it takes over this activation, and the greeting follows from its
    // callback.
    if (onBoardingComponent->TryToStartGreetOnBoarding([weak] {
            if (auto screen = weak.Lock()) screen->GreetAfterOnBoarding().Forget();
        }))
        co_return;

    if (ambientSoundController) ambientSoundController->PauseAmbient(1.0f).Forget();
    // Taken before the flows below because tokens may arrive during them. Example: the chat opens
    // without tokens and the shop is on, so limitPassed is true; even once tokens come in, the
    // final branch picks Greet over replaying the old answer.
    const bool limitPassed = !assistantService->IsAvailable();
    bool ok;
    // If the tired animation has already been played and the shop is on, the short flow replays
    // the last answer beside the offer. Otherwise the full check runs and plays the animation when
    // tokens are missing.
    if (assistantService->IsTiredAnimationWasPlayed() && _isAssistantMiniShopEnabled)
        ok = co_await MiniShopFlow();
    else {
        auto check = CheckTokensAvailability(true);
        ok = co_await check;
    }
    // The flows can return after the activation was cancelled, so their result alone isn't enough
    // to go on.
    if (!ok || active.IsCancellationRequested()) co_return;

    if (assistantService->LastResponse() && !(_isAssistantMiniShopEnabled && limitPassed))
        co_await moobleResponseComponent->Replay(true);
    else
        co_await Greet();
}

// Undoes BecomeActive. The token is cancelled first, so a step still waiting there stops at its
// next check instead of bringing back the header or camera.
void MainAssistantScreen::OnBecameInactive(Zorbin::Navigation::Action onComplete) {
    _activeSource.Cancel();
    RemoveHeaderSetup();
    PopCameraKeypoint();
    StackScreen::OnBecameInactive(std::move(onComplete));
    CancelAll().Forget();
    GameObject().SetActive(false);
    assistantService->ClearContext();
    CancelAll().Forget();
    screenStateData->IsActive = false;
}

// The setup object is built once and reused, since removal needs the same pointer that was added.
void MainAssistantScreen::AddHeaderSetup() {
    if (!header) return;
    if (!_headerSetup) {
        Engine::Ref<MainAssistantScreen> weak(this);
        _headerSetup = std::make_shared<UI::Shell::HeaderSetup>(
            true, true, Zorbin::Navigation::Action{}, 0.2f,
            [weak] {
                if (auto screen = weak.Lock()) screen->OnSettingsOpen();
            },
            [weak] {
                if (auto screen = weak.Lock()) screen->OnSettingsClose();
            });
    }
    // Once per stay: an activation run again (the settings page closed, the token offer) keeps
    // the one it added.
    if (_headerSetupAdded) return;
    header->AddVisualSetup(_headerSetup);
    _headerSetupAdded = true;
}

// Clearing the flag makes a repeat call harmless; both leaving and destruction call this.
void MainAssistantScreen::RemoveHeaderSetup() {
    if (header && _headerSetupAdded) header->RemoveVisualSetup(_headerSetup);
    _headerSetupAdded = false;
}

// The flag keeps pushes and pops paired. Activation can run several times in one stay, and a
// second push would leave a key point behind after the single pop.
void MainAssistantScreen::PushCameraKeypoint() {
    if (!cameraAdjuster || _keypointPushed) return;
    cameraAdjuster->PushKeypoint(Game::CameraKeypoints::MainSceneCameraKeypointType::Assistant);
    _keypointPushed = true;
}

void MainAssistantScreen::PopCameraKeypoint() {
    if (!cameraAdjuster || !_keypointPushed) return;
    cameraAdjuster->PopKeypoint();
    _keypointPushed = false;
}

// Stops only the running turn. The header setup, the camera key point and the activation's token
// stay as they are, since the screen isn't being left.
void MainAssistantScreen::OnSettingsOpen() {
    CancelAll().Forget();
}

void MainAssistantScreen::OnSettingsClose() {
    BecomeActive({}).Forget();
}

// Brings the chat back to rest: pending work is dropped, texts are emptied, the recording ends and
// the pet goes idle. It is used on leaving, on opening the settings and before the token offer.
Async::Task<> MainAssistantScreen::CancelAll() {
    auto self = Engine::StrongRef(this);
    try {
        _queued.reset();
        moobleResponseComponent->CancelAll();
        recordComponent->RecordingCancellationToken().Cancel();
        if (auto area = userResponseComponent->Container()) area->GameObject().SetActive(true);
        if (auto record = recordComponent->Container()) record->GameObject().SetActive(false);
        moobleResponseComponent->SetResponseTextActive(true);
        recordComponent->LastPartialResult.clear();
        if (auto error = errorComponent->ErrorContainer()) error->GameObject().SetActive(false);
        recordComponent->SetRecognizedText("");
        userResponseComponent->SetFullText("");
        // The flag is read before it is cleared below, so the recogniser is told to stop only if a
        // recording was running.
        if (screenStateData->IsRecording)
            if (auto* speech = SpeechToText()) speech->StopRecording();
        screenStateData->IsRecording = false;
        if (auto bubble = moobleResponseComponent->Container()) bubble->GameObject().SetActive(true);
        moobleResponseComponent->SetReplayAndSkipButtonsActive(true, false);
        // The stop is awaited before the idle starts; in the other order it could end the idle
        // animation too.
        co_await reactionsView->ForceStop();
        reactionsView->PlayAnimation(AnimationTriggerName::Idle, true).ForgetQuietly();
    } catch (const std::exception& error) {
        // Callers forget this task, so a failure is logged here. The steps after the one that
        // threw are skipped.
        Engine::Debug::LogException(error);
    }
}

// Asks for the greeting first and fills the waiting time with the pet's animation, then with the
// thinking state, before handing the answer to the response component. A cancelled greeting ends
// silently; a failed one shows the error panel with a retry.
Async::Task<> MainAssistantScreen::Greet() {
    auto self = Engine::StrongRef(this);
    if (auto area = userResponseComponent->Container()) area->GameObject().SetActive(false);
    if (auto bubble = moobleResponseComponent->Container()) bubble->GameObject().SetActive(false);
    if (bottomBackground) bottomBackground->SetActive(false);
    Engine::Debug::Log("[Assistant] Start greet");
    // The greeting has a source of its own, separate from _activeSource, and shares it with the
    // response component that handles the turn.
    Async::CancellationTokenSource greeting;
    moobleResponseComponent->SetResponseProcessingCancellationToken(greeting);
    const auto token = greeting.Token();
    try {
        co_await Async::NextFrame(Async::PlayerLoopTiming::Update, token);
        Engine::Debug::Log("[Assistant] Start animation");
        Engine::Debug::Log("[Assistant] make prefly request");
        // The assistant tutorial is not in the app: the greeting is always the usual one.
        auto request = assistantService->MakeGreetPreFlyRequest();
        // The request is made before this wait and the animation, so the answer's delay can
        // overlap with them. The greeting itself isn't played while rewards are on show.
        auto rewardsShown = WaitWhileRewardsShow(token);
        co_await rewardsShown;
        reactionsView->PlayAnimation(AnimationTriggerName::Greetings, false).ForgetQuietly();
        // Gives the greeting animation 1.5 seconds before the thinking state takes over.
        co_await Async::Delay(std::chrono::milliseconds(1500), false, Async::PlayerLoopTiming::Update, token);
        moobleResponseComponent->ShowThinking().Forget();
        auto answer = co_await Detail::AwaitResultUnlessCanceled(request, token);
        // No answer means the wait was cancelled, so there is nothing to show and no error to
        // report.
        if (!answer) co_return;
        auto response = std::make_shared<Response>(std::move(*answer));
        if (textToSpeechPlayer) {
            // Speech is prepared before the response is processed, so voice and text can start
            // together.
            auto preparing = textToSpeechPlayer->Prepare(response, {});
            co_await preparing;
        }
        // Prepare isn't given the token, so a cancellation during it is seen only here.
        if (token.IsCancellationRequested()) co_return;
        Engine::Debug::Log("[Assistant] make start process response");
        moobleResponseComponent->ProcessResponse(response, false, true).Forget();
    } catch (const Async::OperationCanceledException&) {
    } catch (const std::exception& error) {
        // A failure that follows a cancellation belongs to a turn already given up, and an error
        // panel would appear out of place.
        if (token.IsCancellationRequested()) co_return;
        greeting.Cancel();
        moobleResponseComponent->CancelThinking();
        Engine::Ref<MainAssistantScreen> weak(this);
        // Set before the error is shown, so the retry button has its action when it appears. A
        // retry runs the whole greeting again, with a new request and a new source.
        retryAction->SetAction([weak] {
            if (auto screen = weak.Lock()) screen->Greet().Forget();
        });
        errorComponent->ShowError(
            error.what(), "processing",
            AssistantErrorComponent::Info{{"exception", error.what()}, {"text", "prefly request"}});
    }
}

// Without tokens the pet only shows that it is tired; unlike CheckTokensAvailability, this path
// doesn't open the mini shop.
Async::Task<> MainAssistantScreen::GreetAfterOnBoarding() {
    auto self = Engine::StrongRef(this);
    if (assistantService->IsAvailable()) {
        Greet().Forget();
        co_return;
    }
    if (auto& limit = assistantService->OnTokensLimitPassed()) limit();
    // Typing and processing are stopped first, so a running answer doesn't compete with the tired
    // animation.
    moobleResponseComponent->ResponseTypingCancellationTokenSource().Cancel();
    moobleResponseComponent->ResponseProcessingCancellationToken().Cancel();
    co_await moobleResponseComponent->ShowTired(true);
    // Availability is read again after the animation. If tokens came meanwhile the flag becomes
    // false, and the next activation takes the full check.
    assistantService->SetIsTiredAnimationWasPlayed(!assistantService->IsAvailable());
}

// Returns true at once when tokens are there. Otherwise it plays the tired animation if asked,
// waits in the shop if enabled, and reads availability again. Example: with the shop on and tokens
// gained during the wait, the flag becomes false and the result true; with the shop off and none
// gained, the flag is true and the result false.
Async::Task<bool> MainAssistantScreen::CheckTokensAvailability(bool withAnimation) {
    auto self = Engine::StrongRef(this);
    if (assistantService->IsAvailable()) co_return true;
    if (auto& limit = assistantService->OnTokensLimitPassed()) limit();
    moobleResponseComponent->ResponseTypingCancellationTokenSource().Cancel();
    moobleResponseComponent->ResponseProcessingCancellationToken().Cancel();
    if (withAnimation) co_await moobleResponseComponent->ShowTired(true);
    if (_isAssistantMiniShopEnabled) co_await ShowMiniShop();
    assistantService->SetIsTiredAnimationWasPlayed(!assistantService->IsAvailable());
    // An onboarding still due at the greeting wins over the tokens: the result is false even if
    // some arrived during the wait, so BecomeActive neither replays nor greets.
    if (userOnBoardingService && !userOnBoardingService->IsOnBoardingPassed() &&
        !userOnBoardingService->IsOnBoardingSkipped() && userOnBoardingService->IsOnBoardingEnabled() &&
        userOnBoardingService->OnBoardingPlacement() == OnBoardingPlacement::OnGreet) {
        assistantService->ClearContext();
        co_return false;
    }
    co_return assistantService->IsAvailable();
}

Async::Task<bool> MainAssistantScreen::MiniShopFlow() {
    auto self = Engine::StrongRef(this);
    if (!_isAssistantMiniShopEnabled || assistantService->IsAvailable()) co_return true;
    moobleResponseComponent->Replay(true).Forget();
    if (auto& limit = assistantService->OnTokensLimitPassed()) limit();
    moobleResponseComponent->ResponseTypingCancellationTokenSource().Cancel();
    moobleResponseComponent->ResponseProcessingCancellationToken().Cancel();
    co_await ShowMiniShop();
    assistantService->SetIsTiredAnimationWasPlayed(!assistantService->IsAvailable());
    // True even if the wait ended by cancellation, so BecomeActive checks its own token next.
    co_return true;
}

Async::Task<> MainAssistantScreen::ShowMiniShop() {
    auto self = Engine::StrongRef(this);
    // One wait per screen: a caller that comes while it runs waits for the same one.
    if (!_miniShopWait || _miniShopWait->IsCompleted()) {
        // The suggestion chips give way to the offer, and WaitForTokens brings them back when the
        // wait ends.
        if (bottomBackground) bottomBackground->SetActive(true);
        SetBottomInteractable(true);
        if (auto chips = suggestionsComponent->Container()) chips->GameObject().SetActive(false);
        tokensOfferComponent->Show();
        _miniShopWait = WaitForTokens(_activeSource.Token());
    }
    // Copied out of the member, since a later call may put a new wait there once this one has
    // completed.
    auto wait = *_miniShopWait;
    co_await wait.Settled();
}

// Polls availability on each Update, so tokens from any source end the wait, not just a purchase
// made in the offer panel.
Async::Task<> MainAssistantScreen::WaitForTokens(Async::CancellationToken token) {
    auto self = Engine::StrongRef(this);
    auto assistant = assistantService;
    // Named first: GCC 12 destroys temporaries made for an awaited call's arguments twice.
    std::function<bool()> available = [assistant] { return assistant->IsAvailable(); };
    auto wait = Async::WaitUntil(available, Async::PlayerLoopTiming::Update, token);
    auto waiting = Detail::AwaitUnlessCanceled(wait, token);
    co_await waiting;
    tokensOfferComponent->Hide();
    if (auto chips = suggestionsComponent->Container()) chips->GameObject().SetActive(true);
}

Async::Task<> MainAssistantScreen::WaitWhileRewardsShow(Async::CancellationToken token) {
    if (!levelsRewardsService) co_return;
    auto rewards = levelsRewardsService;
    // Named first: GCC 12 destroys a lambda converted as an argument inside a co_await twice.
    std::function<bool()> presenting = [rewards] { return rewards->RewardsPresenting(); };
    co_await Async::WaitWhile(presenting, Async::PlayerLoopTiming::Update, token);
}

// Applies two remote values: one to the mixer's pitch parameter for the spoken answers, the other
// straight to the source of the "hmm". It can be repeated, and OnPitchSignal does so after an
// advert is shown.
void MainAssistantScreen::SetupPitch() {
    const double pitch = remoteConfigService->GetValue("assistantPitch").DoubleValue();
    // The engine's mixer exposes volumes only; a mixer without a pitch effect keeps its voice.
    if (_mixer && _mixer->IsExposed(PitchShiftParam))
        _mixer->SetFloat(PitchShiftParam, static_cast<float>(pitch));
    if (_hmmAudioSource)
        _hmmAudioSource->SetPitch(
            static_cast<float>(remoteConfigService->GetValue("prerecordedPitch").DoubleValue()));
    Engine::Debug::Log("[Assistant] get pitch " + std::to_string(pitch) + " from rc");
}

void MainAssistantScreen::OnPitchSignal() {
    SetupPitch();
}

Async::Task<> MainAssistantScreen::HandleClothButtonClick() {
    auto self = Engine::StrongRef(this);
    if (adsMonetizationService)
        co_await adsMonetizationService->TryShowInterstitial("CustomizationMain", false);
    // The advert may outlast the screen, and past this point the navigator would be asked to
    // replace a screen that is gone.
    if (IsDestroyed()) co_return;
    analyticsService->TrackEvent("customization", "main_screen_open", nullptr, nullptr);
    if (auto navigator = Navigator()) navigator->ReplaceWith<MainScreen>();
}

// Stops the turn, opens the offer and waits for it to close or for the screen to end. The fresh
// activation afterwards checks the tokens again, so newly bought ones count at once.
Async::Task<> MainAssistantScreen::OnTokensButtonClick() {
    auto self = Engine::StrongRef(this);
    CancelAll().Forget();
    auto offers = _container->TryResolveId<Zorbin::Navigation::StackNavigator>(UI::NavigatorsIds::RootOffers);
    if (!offers) co_return;
    UI::Navigation::Screens::TokensOffer::TokensOfferScreenPresenter presenter(offers);
    auto screen = presenter.Present("assistant_header");
    if (auto shown = screen.Lock()) {
        auto closed = shown->GetAwaiter();
        auto lifetime = Lifetime();
        auto waiting = Detail::AwaitUnlessCanceled(closed, lifetime);
        co_await waiting;
    }
    if (IsDestroyed()) co_return;
    co_await BecomeActive({});
}

// Can only clear the flag. True with tokens available becomes false, true without tokens stays
// true, and false is left alone because only the token flows mark the pet as tired.
void MainAssistantScreen::OnTokenUpdate(TokensUpdateData) {
    if (assistantService->IsTiredAnimationWasPlayed())
        assistantService->SetIsTiredAnimationWasPlayed(!assistantService->IsAvailable());
}

// Suggestions appear once the response has been processed. A null response leaves the current
// chips untouched.
void MainAssistantScreen::OnResponseProcessComplete(ResponsePtr response) {
    if (!response) return;
    Engine::Ref<MainAssistantScreen> weak(this);
    suggestionsComponent->SetupSuggestions(
        *response, *assistantCommandService,
        [weak](const std::string& text, const std::string& emoji, CommandPtr command) {
            if (auto screen = weak.Lock()) screen->OnSuggestionSelected(text, emoji, std::move(command));
        });
}

void MainAssistantScreen::SetBottomInteractable(bool interactable) {
    if (bottomContainerCanvasRenderer) bottomContainerCanvasRenderer->SetInteractable(interactable);
}

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen
