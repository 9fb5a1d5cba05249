/*
 * Presents the pet's answers: types the text out while a voice plays, moves the jaw and animations
 * by the volume, and switches the controls around it. The response, onboarding and tired flows
 * build callbacks and hand them to ProcessText, which turns a failure into an error with a retry;
 * forced answers skip it and appear at once. `_processingSource` cancels a flow, `_typingSource`
 * its voice and reveal, and `animateByVolumeCTS` the volume-driven animation. Coroutines hold
 * `self` so the component outlives their waits, while stored callbacks hold it weakly.
 */
#include "assistant_screen/chat/assistant_mooble_response_component.h"

#include <exception>
#include <utility>

#include "async/exceptions.h"
#include "async/waits.h"
#include "await_unless_canceled.h"
#include "engine/animation/animator.h"
#include "engine/application.h"
#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rich_text.h"
#include "pet/reactions/animation_trigger_name.h"
#include "tween/await.h"
#include "tween/ease.h"
#include "tween/transform_tweens.h"
#include "tween/tween.h"
#include "ui/settings/settings_screen_base.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen {

namespace {

using Detail::AwaitResultUnlessCanceled;
using Detail::AwaitUnlessCanceled;
using Game::Mooble::View::Reactions::AnimationParam;
using Game::Mooble::View::Reactions::AnimationTriggerName;
using Game::Mooble::View::Reactions::TriggerHash;
using Services::TextSpeech::AssistantResponseReceived;

// The length as the reveal counts it: UTF-16 code units.
int Utf16Length(std::string_view text) {
    int units = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Continuation bytes (10xxxxxx) belong to a character already counted at its first byte.
        if ((byte & 0xC0) == 0x80) continue;
        // A lead byte of 0xF0 or more starts a four-byte character, which UTF-16 stores as a
        // surrogate pair. "a" followed by one such emoji is five bytes and counts 1 + 2 = 3.
        units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

// The emotion's name is itself the animator trigger's name, so playing, comparing and resetting
// must all use this same hash.
int EmotionHash(const std::string& emotion) {
    return Engine::Animator::StringToHash(emotion);
}

std::string Describe(Async::TaskStatus status) {
    switch (status) {
        case Async::TaskStatus::Pending:
            return "Pending";
        case Async::TaskStatus::Succeeded:
            return "Succeeded";
        case Async::TaskStatus::Faulted:
            return "Faulted";
        case Async::TaskStatus::Canceled:
            return "Canceled";
    }
    return "Pending";
}

std::string MessageOf(const std::exception_ptr& error) {
    // Rethrowing is the way to look inside an exception_ptr. `error` must not be null, because
    // rethrowing an empty one is undefined.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) {
        return "unknown error";
    }
}

// A voice that fails as it starts fails its task, like one that fails later.
Async::Task<> Started(const std::function<Async::Task<>()>& start) {
    try {
        return start();
    } catch (...) {
        // As a failed task the error still passes through CloseJawAfter, which shuts the jaw
        // before handing it on.
        return Async::Task<>::FromException(std::current_exception());
    }
}

float ValueOr(const std::shared_ptr<float>& value, float fallback) {
    // A null pointer means the value was not supplied, and the default applies.
    return value ? *value : fallback;
}

}  // namespace

// The four tuning values are read once into plain floats, so later changes behind the pointers are
// not seen. The navigator is only locked when needed and may be gone by then.
AssistantMoobleResponseComponent::AssistantMoobleResponseComponent(
    std::shared_ptr<Di::SignalBus> signalBus, std::shared_ptr<DotsAnimator> dotsAnimator,
    std::shared_ptr<IReactionsView> reactionsView, std::shared_ptr<IRemoteConfigService> remoteConfigService,
    std::shared_ptr<AssistantCommandFactory> assistantCommandService,
    std::shared_ptr<IAssistantService> assistantService, std::shared_ptr<IAnalyticsService> analyticsService,
    std::shared_ptr<ITextToSpeechPlayerWrapper> textToSpeechPlayer,
    std::shared_ptr<ILevelsRewardsService> levelsRewardsService,
    std::shared_ptr<MainAssistantScreenStateData> screenStateData,
    std::shared_ptr<AssistantRetryAction> retryAction,
    std::shared_ptr<AssistantRecordComponent> recordComponent,
    std::shared_ptr<AssistantSuggestionsComponent> assistantSuggestionsComponent,
    std::shared_ptr<AssistantUserResponseComponent> userResponseComponent,
    std::shared_ptr<AssistantErrorComponent> errorComponent, std::shared_ptr<StackNavigator> screensNavigator,
    std::shared_ptr<Engine::GameObject> bottomBackground, std::shared_ptr<float> spectrumMultiplication,
    std::shared_ptr<float> animationMultiplication, std::shared_ptr<float> volumeThreshold,
    std::shared_ptr<float> interpolationSpeed, std::shared_ptr<Engine::RectTransform> container,
    std::shared_ptr<Engine::UI::Button> replayButton, std::shared_ptr<Engine::UI::Button> skipButton,
    std::shared_ptr<Engine::UI::ScrollRect> scrollRect, std::shared_ptr<Engine::UI::Text> responseText)
    : signalBus(std::move(signalBus)),
      dotsAnimator(std::move(dotsAnimator)),
      reactionsView(std::move(reactionsView)),
      remoteConfigService(std::move(remoteConfigService)),
      assistantCommandService(std::move(assistantCommandService)),
      assistantService(std::move(assistantService)),
      analyticsService(std::move(analyticsService)),
      textToSpeechPlayer(std::move(textToSpeechPlayer)),
      levelsRewardsService(std::move(levelsRewardsService)),
      screenStateData(std::move(screenStateData)),
      retryAction(std::move(retryAction)),
      recordComponent(std::move(recordComponent)),
      assistantSuggestionsComponent(std::move(assistantSuggestionsComponent)),
      userResponseComponent(std::move(userResponseComponent)),
      errorComponent(std::move(errorComponent)),
      _screensNavigator(screensNavigator),
      bottomBackground(bottomBackground),
      spectrumMultiplication(ValueOr(spectrumMultiplication, 2)),
      animationMultiplication(ValueOr(animationMultiplication, 500)),
      volumeThreshold(ValueOr(volumeThreshold, 0.00055f)),
      interpolationSpeed(ValueOr(interpolationSpeed, 1)),
      container(container),
      replayButton(replayButton),
      skipButton(skipButton),
      scrollRect(scrollRect),
      responseText(responseText) {}

void AssistantMoobleResponseComponent::Initialize() {
    // The replay and skip buttons are optional, so each use of them is guarded.
    if (replayButton)
        replayButton->OnClick().AddListener(
            {this, &AssistantMoobleResponseComponent::HandleReplayButtonClick});
    if (skipButton)
        skipButton->OnClick().AddListener({this, &AssistantMoobleResponseComponent::HandleSkipButtonClick});
    // Used as seconds per UTF-16 unit of the answer when ProcessText computes the typing time.
    textSpeed = remoteConfigService->GetValue("assistantTextSpeed").DoubleValue();
    SetContainerActive(false);
}

void AssistantMoobleResponseComponent::Dispose() {
    // Flows still waiting hold the component alive, so they have to be told to end. This source
    // covers the greeting pause, which the other sources do not reach.
    _lifetime.Cancel();
    CancelThinking();
    _typingSource.Cancel();
    _processingSource.Cancel();
    animateByVolumeCTS.Cancel();
    // A running tween would go on calling back into the text and the container after the screen is
    // gone.
    if (typingTween) typingTween->Kill();
    if (moobleResponseContainerTween) moobleResponseContainerTween->Kill();
    if (replayButton)
        replayButton->OnClick().RemoveListener(
            {this, &AssistantMoobleResponseComponent::HandleReplayButtonClick});
    if (skipButton)
        skipButton->OnClick().RemoveListener(
            {this, &AssistantMoobleResponseComponent::HandleSkipButtonClick});
}

void AssistantMoobleResponseComponent::SetResponseText(const std::string& text) {
    // Escaped, so markup characters in an answer appear as written instead of styling the text.
    if (responseText) responseText->SetText(Engine::UI::RichText::Escape(text));
}

void AssistantMoobleResponseComponent::SetResponseTextActive(bool isActive) {
    if (responseText) responseText->GameObject().SetActive(isActive);
}

void AssistantMoobleResponseComponent::SetReplayButtonActive(bool isActive) {
    if (replayButton) replayButton->GameObject().SetActive(isActive);
}

void AssistantMoobleResponseComponent::SetSkipButtonActive(bool isActive) {
    if (skipButton) skipButton->GameObject().SetActive(isActive);
}

void AssistantMoobleResponseComponent::SetReplayAndSkipButtonsActive(bool replay, bool skip) {
    SetReplayButtonActive(replay);
    SetSkipButtonActive(skip);
}

Async::Task<> AssistantMoobleResponseComponent::AwaitAppFocused(Async::CancellationToken token) {
    // With focus there is no wait at all; otherwise the check is repeated on Update until focus
    // returns or the token ends it.
    if (Engine::Application::IsFocused()) co_return;
    std::function<bool()> focused = [] { return Engine::Application::IsFocused(); };
    co_await Async::WaitUntil(std::move(focused), Async::PlayerLoopTiming::Update, token);
}

Async::Task<> AssistantMoobleResponseComponent::ShowThinking() {
    auto self = shared_from_this();
    // The previous round's token is canceled before it is replaced, since nothing could stop that
    // animation once its source was lost.
    if (thinkingToken) thinkingToken->Cancel();
    thinkingToken.emplace();
    const auto token = thinkingToken->Token();
    Engine::Debug::Log("[Assistant] show thinking");
    SetContainerActive(true);
    SetResponseTextActive(false);
    errorComponent->SetReportButtonActive(false);
    SetReplayAndSkipButtonsActive(false, false);
    // The dots are not awaited: they run beside the pet's animation under the same token, so
    // CancelThinking stops both.
    dotsAnimator->AnimateDots(token);
    const bool stopped = co_await AwaitUnlessCanceled(
        reactionsView->PlayAnimation(AnimationTriggerName::Thinking, true), token);
    // AwaitUnlessCanceled gives true when the token ended the wait. Here that becomes an
    // exception, so an awaiting caller does not mistake a stopped animation for a finished one.
    if (stopped) throw Async::OperationCanceledException();
}

void AssistantMoobleResponseComponent::CancelThinking() {
    if (thinkingToken) thinkingToken->Cancel();
}

Async::Task<> AssistantMoobleResponseComponent::ProcessResponse(ResponsePtr response, bool force,
                                                                bool withDelay) {
    // `force` puts the text up at once, without voice or typing. `withDelay` set to true skips the
    // pause before the answer, as Replay does.
    auto self = shared_from_this();
    _lastResponse = response;
    _processingSource = Async::CancellationTokenSource();
    const auto processing = _processingSource.Token();
    co_await AwaitAppFocused(processing);

    // A command takes the place of the spoken answer. If the factory has none for the name, the
    // response falls through and is shown as ordinary text.
    if (response->AssistantCommand != ::AssistantCommand::None) {
        if (auto command = assistantCommandService->Create(ToString(response->AssistantCommand))) {
            co_await RunCommand(response, std::move(command));
            co_return;
        }
    }

    Engine::Debug::Log("[Assistant] Start processing response");
    errorComponent->SetReportButtonActive(false);
    if (!force && !withDelay) {
        const bool canceled =
            co_await AwaitUnlessCanceled(Async::DelaySeconds(assistantService->AssistantDelay(), false,
                                                             Async::PlayerLoopTiming::Update, processing),
                                         processing);
        if (canceled) co_return;
    }

    // The pet's words stay out of the log: their size tells enough.
    Engine::Debug::Log("[Assistant] response of " + std::to_string(Utf16Length(response->Content)) +
                       " characters");
    Engine::Debug::Log("[Assistant] await clip");
    // The empty token means a cancel does not reach the loading clip; the flow notices it at the
    // check below, once the clip is ready.
    if (!force) co_await textToSpeechPlayer->Prepare(response, {});
    Engine::Debug::Log("[Assistant] clip ready");
    SetContainerActive(true);
    // A forced answer leaves these controls as they are, because no speech follows that they could
    // disturb.
    if (!force) {
        SetSuggestionsActive(false);
        SetRecordButtonActive(false);
        SetBottomBackgroundActive(false);
    }
    if (processing.IsCancellationRequested()) {
        Engine::Debug::Log("[Assistant] token cancelled. return");
        co_return;
    }
    // With a settings screen on top the answer turns into a forced one, so the pet does not speak
    // behind it. The controls hidden above come back through ShowPresented.
    if (auto navigator = _screensNavigator.lock()) {
        auto current = navigator->Current().Lock();
        if (dynamic_cast<SettingsScreen::SettingsScreenBase*>(current.get())) force = true;
    }

    if (!force) {
        Engine::Debug::Log("[Assistant] starting non force text process");
        // Shared by the callbacks below: once the speech is complete, late volume samples find it
        // canceled and do nothing.
        auto onProcessSource = std::make_shared<Async::CancellationTokenSource>();
        // ProcessText may store these callbacks in `retryAction`, which this component owns. A
        // strong pointer in them would form a cycle and keep the component alive for good.
        std::weak_ptr<AssistantMoobleResponseComponent> weak = self;
        const std::string emotion = response->Emotion;
        StartCallback onStart = [weak](Async::CancellationToken) {
            auto alive = weak.lock();
            if (!alive) return;
            alive->animateByVolumeCTS.Cancel();
            // A fresh source is needed because PlayAnimationOnTextProcess returns at once while
            // the current one is canceled.
            alive->animateByVolumeCTS = Async::CancellationTokenSource();
            alive->reactionsView->ForceStop().Forget();
        };
        std::function<void()> onSpeakComplete = [weak, onProcessSource, emotion] {
            auto alive = weak.lock();
            if (!alive) return;
            alive->animateByVolumeCTS.Cancel();
            onProcessSource->Cancel();
            if (!emotion.empty()) alive->reactionsView->ResetTrigger(EmotionHash(emotion));
            alive->reactionsView->ForceStop().Forget();
        };
        ProcessCallback onProcess = [weak, onProcessSource, processing](float volume) {
            auto alive = weak.lock();
            if (!alive || onProcessSource->IsCancellationRequested() || processing.IsCancellationRequested())
                return;
            // The empty emotion selects the talking layer, whose weight follows the volume,
            // instead of an emotion trigger.
            alive->PlayAnimationOnTextProcess({}, volume, true, onProcessSource->Token());
        };
        auto text = ProcessText(response, std::move(onStart), std::move(onSpeakComplete),
                                std::move(onProcess), nullptr);
        // The result is not looked at: after Skip the code below still runs, so the response is
        // counted and the controls come back.
        co_await AwaitUnlessCanceled(std::move(text), processing);
        signalBus->Fire(AssistantResponseReceived(assistantService->ResponseCount()));
    } else {
        Engine::Debug::Log("[Assistant] setting force text process");
        ShowTextAtOnce(response->Content);
    }

    SetRequestContainerActive(true);
    if (auto fullText = userResponseComponent->FullTextContainer()) fullText->SetActive(false);
    // The loop has to end before Idle is started, or the two would compete for the pet.
    co_await reactionsView->StopLoop();
    reactionsView->PlayAnimation(AnimationTriggerName::Idle, true).Forget();
    ShowPresented(true);
    // Raised last, when listeners find the controls already in their final state.
    OnResponseProcessComplete.Invoke(response);
}

Async::Task<> AssistantMoobleResponseComponent::RunCommand(
    ResponsePtr, std::shared_ptr<Services::Assistant::Command::IAssistantCommand> command) {
    auto self = shared_from_this();
    analyticsService->TrackEvent(
        "assist", "request_action",
        Services::Analytics::MakeParameters({{"command", std::string(ToString(command->Command()))}}));
    // The signal waits for the action to finish, so a command that throws is not announced as a
    // received response.
    co_await command->Action();
    signalBus->Fire(AssistantResponseReceived(assistantService->ResponseCount()));
}

Async::Task<> AssistantMoobleResponseComponent::ProcessText(
    ResponsePtr response, StartCallback onStart, std::function<void()> onSpeakComplete,
    ProcessCallback onProcess, std::shared_ptr<Engine::AudioClip> prerecordedAudioClip) {
    // Errors from the voice or the reveal do not leave this method. They are shown with a retry,
    // and the awaiting flow goes on as after a normal end.
    auto self = shared_from_this();
    CancelThinking();
    SetContainerActive(true);
    // Stops an earlier voice and reveal first, since both would write to the same label. The new
    // source then gives this run a token of its own.
    _typingSource.Cancel();
    _typingSource = Async::CancellationTokenSource();
    const auto typing = _typingSource.Token();
    Engine::Debug::Log("[Assistant] starting text process");
    if (responseText) responseText->SetText("");
    SetResponseTextActive(true);

    std::exception_ptr failure;
    try {
        Engine::Debug::Log("[Assistant] create audio clip task");
        // The voice is started before the reveal is built and awaited only afterwards, so sound
        // and text run side by side.
        auto voice = prerecordedAudioClip
                         ? PlayAudioClipOnTextProcess(prerecordedAudioClip, typing, onProcess)
                         : PlayOnTextProcess(response, typing, onProcess);
        Engine::Debug::Log("[Assistant] audio clip task ready");
        SetReplayAndSkipButtonsActive(false, true);

        // Measured on the raw answer, because escaping may add characters the reader never sees.
        // With a speed of 0.05 and 60 units the typing takes 3 seconds.
        const float duration = static_cast<float>(textSpeed * Utf16Length(response->Content));
        // Shown as written: the relay's text never opens a tag, at any point of the reveal.
        const std::string shown = Engine::UI::RichText::Escape(response->Content);
        if (responseText) responseText->SetText("");
        if (typingTween) typingTween->Kill();
        // Copies of the handles go into the tween, which checks them on each step because the
        // scene objects may disappear while it runs.
        Engine::Ref<Engine::UI::Text> label = responseText;
        Engine::Ref<Engine::UI::ScrollRect> scroll = scrollRect;
        // The tween counts visible characters rather than bytes, so a step never cuts an escape in
        // half. With 60 characters over 3 seconds, the linear ease shows 30 of them after 1.5
        // seconds.
        typingTween = Tween::Virtual<float>(
            0.0f, static_cast<float>(Engine::UI::RichText::CharacterCount(shown)), duration,
            [label, scroll, shown](float count) {
                if (label.IsAlive())
                    label->SetText(Engine::UI::RichText::Prefix(shown, static_cast<int>(count)));
                if (scroll.IsAlive()) scroll->SetVerticalNormalizedPosition(0);
            });
        typingTween->SetEase(Tween::Ease::Linear);
        auto revealed = Tween::AwaitCompletion(typingTween);
        auto reveal = AwaitUnlessCanceled(std::move(revealed), typing);

        if (onStart) onStart(Async::CancellationToken());
        Engine::Debug::Log("[Assistant] On Voice Complete");
        // A canceled voice ends this wait too, so `onSpeakComplete` also runs after Skip and can
        // stop the animation.
        co_await AwaitUnlessCanceled(std::move(voice), typing);
        if (onSpeakComplete) onSpeakComplete();
        // The typing may last longer than the voice. `onSpeakComplete` therefore marks the end of
        // the sound, not of the text.
        co_await reveal;
        // Canceling ends only the wait; the tween itself would go on typing without this.
        if (typingTween) typingTween->Kill();
        // After a cancel the buttons belong to whoever canceled. Otherwise replay is offered,
        // except during a recording, which it would disturb.
        if (!typing.IsCancellationRequested()) SetReplayButtonActive(!recordComponent->IsRecording());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return;

    const std::string message = MessageOf(failure);
    Engine::Debug::LogException(failure);
    Engine::Debug::Log("[Assistant] Exception " + message);
    std::weak_ptr<AssistantMoobleResponseComponent> weak = self;
    // Set before ShowError, so the retry button has its action by the time it is visible. The
    // retry passes no clip, so even an answer first played from a prerecorded one is then spoken
    // from the response.
    retryAction->SetAction([weak, response, onStart, onSpeakComplete, onProcess] {
        if (auto alive = weak.lock())
            alive->ProcessText(response, onStart, onSpeakComplete, onProcess, nullptr).Forget();
    });
    // The answer itself stays on the device: analytics learn only what failed.
    errorComponent->ShowError(message, "processing", AssistantErrorComponent::Info{{"exception", message}});
}

Async::Task<> AssistantMoobleResponseComponent::PlayOnTextProcess(ResponsePtr response,
                                                                  Async::CancellationToken token,
                                                                  ProcessCallback onProcess) {
    auto follow = FollowVoice(std::move(onProcess));
    // The lambda may capture by reference because Started calls it before returning.
    return CloseJawAfter(Started([&] { return textToSpeechPlayer->Play(response, token, follow); }));
}

Async::Task<> AssistantMoobleResponseComponent::PlayAudioClipOnTextProcess(
    std::shared_ptr<Engine::AudioClip> clip, Async::CancellationToken token, ProcessCallback onProcess) {
    auto follow = FollowVoice(std::move(onProcess));
    return CloseJawAfter(Started([&] { return textToSpeechPlayer->Play(clip, token, follow); }));
}

// The jaw follows the last volume sample, so without a reset it would stay open when the voice
// ends, fails or is canceled. The error is kept aside until the jaw is shut and then passed on.
Async::Task<> AssistantMoobleResponseComponent::CloseJawAfter(Async::Task<> playing) {
    auto self = shared_from_this();
    std::exception_ptr failure;
    try {
        co_await playing;
    } catch (...) {
        failure = std::current_exception();
    }
    reactionsView->SetFloat(AnimationParam::JawOpen, 0);
    if (failure) std::rethrow_exception(failure);
}

AssistantMoobleResponseComponent::ProcessCallback AssistantMoobleResponseComponent::FollowVoice(
    ProcessCallback onProcess) {
    std::weak_ptr<AssistantMoobleResponseComponent> weak = shared_from_this();
    return [weak, onProcess = std::move(onProcess)](float volume) {
        auto alive = weak.lock();
        if (!alive) return;
        // The jaw moves for any voice, even when no further callback was given. With the default
        // factor 2, a volume of 0.3 opens it to 0.6.
        alive->reactionsView->SetFloat(AnimationParam::JawOpen, alive->spectrumMultiplication * volume);
        if (onProcess) onProcess(volume);
    };
}

void AssistantMoobleResponseComponent::PlayAnimationOnTextProcess(const std::string& emotion, float volume,
                                                                  bool stopAnim,
                                                                  Async::CancellationToken token) {
    if (token.IsCancellationRequested() || animateByVolumeCTS.IsCancellationRequested()) return;
    // Averages each sample with the previous result to smooth the movement. With the defaults, a
    // volume of 0.002 counts as 500 * 0.002 = 1, so the value climbs 0.5, 0.75, 0.875 from zero.
    // Samples at or below the threshold count as 0 and halve it each time.
    correctedVolume =
        ((volume > volumeThreshold ? animationMultiplication * volume : 0.0f) + correctedVolume) * 0.5f;
    if (!emotion.empty()) {
        const int hash = EmotionHash(emotion);
        // A match means the emotion is already set on this layer, so further samples do not start
        // it again.
        if (reactionsView->CompareTriggerHash(hash, 0)) return;
        // Below the threshold the animation is stopped, but only if the caller allows it. A volume
        // exactly at the threshold still plays the trigger.
        if (volume < volumeThreshold && stopAnim)
            StopAnimateByVolume(hash);
        else
            reactionsView->PlayTrigger(hash, token, true, 0).Forget();
        return;
    }
    if (!token.IsCancellationRequested())
        reactionsView->SetTalkingLayerWeight(correctedVolume, interpolationSpeed, token);
}

// True while the greeting, the given emotion or the talking layer is active. Callers use it to
// avoid stopping a pet that already does something else.
bool AssistantMoobleResponseComponent::IsGestureOrTalking(int emotionHash) const {
    return reactionsView->CompareTriggerHash(TriggerHash(AnimationTriggerName::Greetings), 0) ||
           reactionsView->CompareTriggerHash(emotionHash, 0) || reactionsView->IsTalkingActive();
}

Async::Task<> AssistantMoobleResponseComponent::PlayGreetingGesture(int emotionHash) {
    auto self = shared_from_this();
    co_await reactionsView->ForceStop();
    reactionsView->PlayAnimation(AnimationTriggerName::Greetings, true).Forget();
    // The pause is tied to the component's lifetime and not to the flow, so Skip does not shorten
    // it but Dispose does.
    const bool gone =
        co_await AwaitUnlessCanceled(Async::Delay(std::chrono::milliseconds(1500), false,
                                                  Async::PlayerLoopTiming::Update, _lifetime.Token()),
                                     _lifetime.Token());
    if (gone) co_return;
    // After 1.5 seconds something else may be playing, so the stop is made only if a gesture or
    // talking is still active.
    if (IsGestureOrTalking(emotionHash)) reactionsView->ForceStop().Forget();
}

Async::Task<> AssistantMoobleResponseComponent::ProcessOnBoardingResponse(
    Async::Task<OnBoardingResponsePtr> response, bool force, bool animOnProcess, bool stopAnim) {
    auto self = shared_from_this();
    Engine::Debug::Log("[Assistant] Start processing onboarding response " + Describe(response.Status()));
    // The container shrinks away only if there is something to wait for; an answer that is already
    // there causes no flicker.
    if (response.Status() == Async::TaskStatus::Pending) {
        Engine::Debug::Log("[Assistant] onbording response hide");
        co_await SetMoobleResponseContainerVisibility(false);
        Engine::Debug::Log("[Assistant] onbording response continue");
    }
    Engine::Debug::Log("[Assistant] onbording response await");
    auto answer = co_await response;
    Engine::Debug::Log("[Assistant] onbording response end");
    // Not awaited, so the text can start while the container is still growing back.
    SetMoobleResponseContainerVisibility(true).Forget();
    if (!answer) {
        // The relay had no line for this step: nothing to say, and the bottom controls come back.
        Engine::Debug::LogWarning("[Assistant] onboarding response is empty");
        // A missing record button or background goes in as a null pointer, which
        // SetUIElementsActive skips.
        SetUIElementsActive(
            {recordComponent->RecordButton() ? &recordComponent->RecordButton()->GameObject() : nullptr,
             bottomBackground.Get()},
            true);
        co_return;
    }
    co_await ProcessOnBoardingResponse(std::move(answer), force, animOnProcess, stopAnim, nullptr);
}

Async::Task<> AssistantMoobleResponseComponent::ProcessOnBoardingResponse(
    OnBoardingResponsePtr answer, bool force, bool animOnProcess, bool stopAnim,
    std::shared_ptr<Engine::AudioClip> prerecordedAudio) {
    auto self = shared_from_this();
    _lastOnBoardingResponse = answer;
    // During the greeting the request container is left as it is.
    if (!screenStateData->IsOnBoardingGreet) SetRequestContainerActive(true);
    SetSuggestionsActive(false);
    SetRecordButtonActive(false);
    SetBottomBackgroundActive(false);
    dotsAnimator->KillSequence();
    SetContainerActive(true);
    // Canceled before it is replaced, so the callbacks of an earlier answer, which hold the old
    // token, fall silent.
    _processingSource.Cancel();
    _processingSource = Async::CancellationTokenSource();
    const auto processing = _processingSource.Token();
    // Replay later compares the service's last response with the onboarding answer, so both have
    // to be set here.
    assistantService->SetLastResponse(static_cast<const Response&>(*answer));
    errorComponent->SetReportButtonActive(false);

    const int emotionHash = EmotionHash(answer->Emotion);
    if (force) {
        Engine::Debug::Log("[Assistant] setting force text process");
        ShowTextAtOnce(answer->Content);
    } else {
        Engine::Debug::Log("[Assistant] starting non force text process");
        auto onProcessSource = std::make_shared<Async::CancellationTokenSource>();
        animateByVolumeCTS = Async::CancellationTokenSource();
        std::weak_ptr<AssistantMoobleResponseComponent> weak = self;
        const auto step = answer->Step;
        const std::string emotion = answer->Emotion;
        StartCallback onStart = [weak, step, emotionHash](Async::CancellationToken) {
            auto alive = weak.lock();
            if (!alive) return;
            alive->animateByVolumeCTS.Cancel();
            alive->animateByVolumeCTS = Async::CancellationTokenSource();
            // Only these two steps open with the greeting gesture; other steps go straight to the
            // volume-driven animation.
            if (step == Configs::GreetOnBoardingStep::Greet ||
                step == Configs::GreetOnBoardingStep::AppearanceGreet)
                alive->PlayGreetingGesture(emotionHash).Forget();
        };
        std::function<void()> onSpeakComplete = [weak, onProcessSource, stopAnim, emotionHash] {
            auto alive = weak.lock();
            // With `stopAnim` false the animation is meant to outlast the voice, so nothing is
            // stopped or canceled here.
            if (!alive || !stopAnim || !alive->IsGestureOrTalking(emotionHash)) return;
            alive->animateByVolumeCTS.Cancel();
            onProcessSource->Cancel();
            alive->reactionsView->ResetTrigger(emotionHash);
            alive->reactionsView->ForceStop().Forget();
        };
        ProcessCallback onProcess = [weak, onProcessSource, processing, animOnProcess, stopAnim, step,
                                     emotion](float volume) {
            auto alive = weak.lock();
            if (!alive || !animOnProcess || onProcessSource->IsCancellationRequested() ||
                processing.IsCancellationRequested())
                return;
            // A voice from an earlier step may still send samples. Once the stored answer has
            // moved to another step, they must not animate the pet.
            if (!alive->_lastOnBoardingResponse || alive->_lastOnBoardingResponse->Step != step) return;
            // The greeting gesture goes first: a sample arriving during it would replace it with
            // the emotion.
            if (alive->reactionsView->CompareTriggerHash(TriggerHash(AnimationTriggerName::Greetings), 0))
                return;
            alive->PlayAnimationOnTextProcess(emotion, volume, stopAnim, onProcessSource->Token());
        };
        auto text = ProcessText(answer, std::move(onStart), std::move(onSpeakComplete), std::move(onProcess),
                                std::move(prerecordedAudio));
        co_await AwaitUnlessCanceled(std::move(text), processing);
    }

    // The return to Idle is needed only if something is still playing; an idle pet is not
    // restarted.
    if (stopAnim && IsGestureOrTalking(emotionHash)) {
        co_await reactionsView->StopLoop();
        reactionsView->PlayAnimation(AnimationTriggerName::Idle, true).Forget();
    }
    // Also covers the forced path, where no voice task has closed the jaw.
    reactionsView->SetFloat(AnimationParam::JawOpen, 0);
    // Suggestions decide whether the child can answer at this step. Without them the request
    // container, record button and background stay hidden until another step shows them.
    const bool hasSuggestions = !answer->Suggestions.empty();
    SetRequestContainerActive(hasSuggestions);
    SetRecordButtonActive(hasSuggestions);
    SetBottomBackgroundActive(hasSuggestions);
    OnResponseProcessComplete.Invoke(answer);
    errorComponent->SetReportButtonActive(true);
}

Async::Task<> AssistantMoobleResponseComponent::Replay(bool force) {
    auto self = shared_from_this();
    const auto& last = assistantService->LastResponse();
    // A private copy, so a later SetLastResponse cannot change the answer while it is being
    // replayed.
    _lastResponse = last ? std::make_shared<Response>(*last) : nullptr;
    // The service keeps a plain Response without the onboarding step, so the text is what
    // identifies the answer as the same one.
    const bool sameAsOnBoarding = _lastOnBoardingResponse && _lastResponse &&
                                  _lastOnBoardingResponse->Content == _lastResponse->Content;
    if (sameAsOnBoarding || screenStateData->IsOnBoardingGreet) {
        _typingSource.Cancel();
        _processingSource.Cancel();
        // A running recording is ended as well, or the microphone would pick up the replayed
        // voice.
        recordComponent->RecordingCancellationToken().Cancel();
        if (!_lastOnBoardingResponse) co_return;
        // During the appearance step both animation flags are false: the volume does not drive the
        // pet, and its current animation is left running.
        const bool animate = !screenStateData->IsOnBoardingAppearance;
        co_await ProcessOnBoardingResponse(_lastOnBoardingResponse, force, animate, animate, nullptr);
        co_return;
    }
    if (!_lastResponse) co_return;
    co_await ProcessResponse(_lastResponse, force, true);
}

Async::Task<> AssistantMoobleResponseComponent::ShowTired(bool setUIElementsActive) {
    auto self = shared_from_this();
    SetRecordButtonActive(false);
    SetBottomBackgroundActive(false);
    SetRequestContainerActive(false);
    // Marked before the request is made, so a canceled or empty request still counts as played.
    assistantService->SetIsTiredAnimationWasPlayed(true);
    _processingSource = Async::CancellationTokenSource();
    const auto processing = _processingSource.Token();

    auto tiredRequest = assistantService->MakeTiredRequest();
    // A request that is already complete gets no thinking animation, which would only flash up.
    if (tiredRequest.Status() != Async::TaskStatus::Succeeded) ShowThinking().Forget();
    // Two levels of empty: no outer value means the wait was canceled, while an empty inner one
    // means there is no tired answer.
    auto tired = co_await AwaitResultUnlessCanceled(std::move(tiredRequest), processing);
    if (!tired) co_return;
    if (!*tired) {
        // No tired line is configured: the thinking stops and the chat's controls come back.
        Engine::Debug::LogWarning("[Assistant] no tired answer");
        CancelThinking();
        SetContainerActive(false);
        SetRecordButtonActive(setUIElementsActive);
        SetBottomBackgroundActive(setUIElementsActive);
        SetRequestContainerActive(setUIElementsActive);
        co_return;
    }
    auto answer = std::make_shared<Response>(**tired);
    assistantService->SetLastResponse(*answer);

    // Held weakly, so the polling does not keep the service alive. A service that has gone counts
    // as not presenting, and the wait ends.
    std::weak_ptr<ILevelsRewardsService> rewards = levelsRewardsService;
    // Named first: GCC 12 destroys a lambda converted inside a co_await expression twice.
    std::function<bool()> presenting = [rewards] {
        auto service = rewards.lock();
        return service && service->RewardsPresenting();
    };
    // Holds the tired line back until the rewards are off the screen, so the two do not overlap.
    const bool gone = co_await AwaitUnlessCanceled(
        Async::WaitWhile(std::move(presenting), Async::PlayerLoopTiming::Update, processing), processing);
    if (gone) co_return;
    const bool unprepared =
        co_await AwaitUnlessCanceled(textToSpeechPlayer->Prepare(answer, processing), processing);
    if (unprepared) co_return;

    std::weak_ptr<IReactionsView> view = reactionsView;
    StartCallback onStart = [view](Async::CancellationToken) {
        if (auto alive = view.lock()) alive->PlayAnimation(AnimationTriggerName::Happy, true).Forget();
    };
    std::function<void()> onSpeakComplete = [view] {
        if (auto alive = view.lock()) alive->ForceStop().Forget();
    };
    // The volume callback is empty because Happy plays for the whole speech; the jaw still moves
    // through FollowVoice.
    auto text = ProcessText(
        answer, std::move(onStart), std::move(onSpeakComplete), [](float) {}, nullptr);
    co_await AwaitUnlessCanceled(std::move(text), processing);

    // With false the controls stay hidden after the line, so the caller decides whether the chat
    // can go on.
    SetRecordButtonActive(setUIElementsActive);
    SetBottomBackgroundActive(setUIElementsActive);
    SetRequestContainerActive(setUIElementsActive);
    OnResponseProcessComplete.Invoke(answer);
    SetReplayAndSkipButtonsActive(true, false);
}

// Cancels the current work without restoring the controls: the interrupted flow does that when its
// wait ends. In the appearance step the pet's loop is left running.
void AssistantMoobleResponseComponent::Skip() {
    _typingSource.Cancel();
    _processingSource.Cancel();
    reactionsView->SetFloat(AnimationParam::JawOpen, 0);
    if (!screenStateData->IsOnBoardingAppearance) reactionsView->StopLoop().Forget();
}

void AssistantMoobleResponseComponent::CancelAll() {
    CancelThinking();
    _typingSource.Cancel();
    _processingSource.Cancel();
    // New sources replace the canceled ones, so code that takes a token next does not start out
    // canceled. Tokens already handed out stay canceled.
    _typingSource = Async::CancellationTokenSource();
    _processingSource = Async::CancellationTokenSource();
}

Async::Task<> AssistantMoobleResponseComponent::SetMoobleResponseContainerVisibility(bool isActive) {
    auto self = shared_from_this();
    // A scale still in progress is stopped first, or a hide and a show would pull the container in
    // opposite directions.
    if (moobleResponseContainerTween) moobleResponseContainerTween->Kill();
    if (!container) co_return;
    moobleResponseContainerTween = Tween::DOScale(Engine::Ref<Engine::Transform>(container),
                                                  isActive ? 1.0f : 0.0f, kContainerScaleDuration);
    co_await Tween::AwaitCompletion(moobleResponseContainerTween);
}

void AssistantMoobleResponseComponent::SetUIElementsActive(
    std::initializer_list<Engine::GameObject*> elements, bool isActive) {
    // The list lives only for the duration of the call, so the pointers must be used here and not
    // kept.
    for (auto* element : elements)
        if (element) element->SetActive(isActive);
}

void AssistantMoobleResponseComponent::StopAnimateByVolume(int triggerHash) {
    animateByVolumeCTS.Cancel();
    // Replaced at once, so the next loud sample can animate again; left canceled, it would block
    // the volume-driven animation for the rest of the speech.
    animateByVolumeCTS = Async::CancellationTokenSource();
    reactionsView->ForceStop().Forget();
    reactionsView->ResetTrigger(triggerHash);
}

// The resting state after an answer: recording, replay and report are available, and skip is not,
// as nothing is left to skip.
void AssistantMoobleResponseComponent::ShowPresented(bool) {
    SetBottomBackgroundActive(true);
    SetRecordButtonActive(true);
    SetReplayAndSkipButtonsActive(true, false);
    errorComponent->SetReportButtonActive(true);
}

void AssistantMoobleResponseComponent::ShowTextAtOnce(const std::string& content) {
    // The typing tween must go first, or its next step would overwrite the full text with a
    // prefix.
    if (typingTween) typingTween->Kill();
    SetResponseTextActive(true);
    SetReplayButtonActive(true);
    SetResponseText(content);
    // The layout has to take in the new text before scrolling, because the bottom is computed from
    // the content's height.
    Engine::UI::Canvas::ForceUpdateCanvases();
    ScrollToBottom();
}

void AssistantMoobleResponseComponent::ScrollToBottom() {
    // 0 is the lower end of the scroll range and 1 the upper.
    if (scrollRect) scrollRect->SetVerticalNormalizedPosition(0);
}

void AssistantMoobleResponseComponent::HandleReplayButtonClick() {
    // Not forced, so the answer is spoken and typed again.
    Replay(false).Forget();
}

void AssistantMoobleResponseComponent::HandleSkipButtonClick() {
    Skip();
    // Switched here directly, so the buttons change on the press and do not depend on how the
    // canceled flow ends.
    SetReplayAndSkipButtonsActive(true, false);
}

void AssistantMoobleResponseComponent::SetRecordButtonActive(bool isActive) {
    recordComponent->SetRecordButtonActive(isActive);
}

void AssistantMoobleResponseComponent::SetBottomBackgroundActive(bool isActive) {
    if (bottomBackground) bottomBackground->SetActive(isActive);
}

void AssistantMoobleResponseComponent::SetRequestContainerActive(bool isActive) {
    // The container may be absent, and the switch is then ignored.
    if (auto requestContainer = userResponseComponent->Container())
        requestContainer->GameObject().SetActive(isActive);
}

void AssistantMoobleResponseComponent::SetSuggestionsActive(bool isActive) {
    if (auto chips = assistantSuggestionsComponent->Container()) chips->GameObject().SetActive(isActive);
}

void AssistantMoobleResponseComponent::SetContainerActive(bool isActive) {
    if (container) container->GameObject().SetActive(isActive);
}

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen
