// The chat screen's turn: the record button, the recogniser's result, a chip, the request and the
// recogniser's errors.
#include <exception>
#include <utility>

#include "assistant/speech/speech_to_text.h"
#include "assistant_screen/chat/main_assistant_screen.h"
#include "async/waits.h"
#include "await_unless_canceled.h"
#include "engine/log.h"
#include "pet/reactions/animation_trigger_name.h"
#include "ui/modals/permission_request_modal.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen {

namespace {

using Game::Mooble::View::Reactions::AnimationTriggerName;

// Strips spaces at both ends and leaves tabs and newlines alone; text of nothing but spaces gives
// an empty string. For "  hi " first is 2 and the last non-space is 3, so substr(2, 2) gives "hi".
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// What leaves the device of the child's words: their size.
std::string SizeOf(const std::string& text) {
    // The size is in bytes, so a letter outside ASCII can count for more than one.
    return std::to_string(text.size());
}

}  // namespace

// HandleSpeechToTextError also uses this as its retry action, so a retry passes through all the
// permission and token checks again.
void MainAssistantScreen::HandleRecordButtonClick() {
    RecordFlow().Forget();
}

// Passes four gates in turn: microphone permission, speech permission, tokens, and the wait for
// rewards to go. A refusal at one of the first three ends the flow before any recording state has
// changed.
Async::Task<> MainAssistantScreen::RecordFlow() {
    // The flow goes on after the click handler has returned, so it holds its own reference to the
    // screen across each co_await.
    auto self = Engine::StrongRef(this);
    // Awaited into named values: GCC 12 mishandles a co_await inside a condition.
    const bool permitted = co_await CheckPermission(PermissionType::Microphone);
    if (!permitted) {
        Engine::Debug::Log("[Assistant] no mic permission");
        co_return;
    }
    auto* speech = SpeechToText();
    // A missing recogniser leaves this false and so counts as a refusal.
    bool speechPermitted = false;
    if (speech) speechPermitted = co_await speech->RequestPermissionStatusAsync();
    if (!speechPermitted) {
        Engine::Debug::Log("[Assistant] No speech to text permission");
        co_return;
    }
    const bool available = co_await CheckTokensAvailability(!assistantService->IsTiredAnimationWasPlayed());
    if (!available) co_return;
    auto lifetime = Lifetime();
    auto rewardsShown = WaitWhileRewardsShow(lifetime);
    co_await rewardsShown;
    // State and layout change only after the last wait, so the early exits above have nothing to
    // undo.
    screenStateData->IsRecording = true;
    moobleResponseComponent->CancelAll();
    moobleResponseComponent->SetReplayAndSkipButtonsActive(false, false);
    if (auto area = userResponseComponent->Container()) area->GameObject().SetActive(false);
    // The loop is not awaited. OnRecordFinished or HandleSpeechToTextError stops it with StopLoop.
    reactionsView->PlayAnimation(AnimationTriggerName::Listening, true).ForgetQuietly();
    recordComponent->OnRecordStart();
}

// Gives true at once when there is no permission service or the permission is already granted;
// otherwise the answer comes from a modal. Without a navigator to show one, the answer is false.
Async::Task<bool> MainAssistantScreen::CheckPermission(PermissionType type) {
    auto self = Engine::StrongRef(this);
    if (!permissionService || permissionService->GetPermissionStatus(type)) co_return true;
    if (!_modalsNavigator) co_return false;
    using UI::Root::ModalsNavigator::Modals::PermissionRequestModal;
    auto modal = _modalsNavigator->Enqueue<PermissionRequestModal>(
        PermissionRequestModal::GetContextDecorator(type, "assistant", true));
    // A modal that can no longer be locked cannot be asked, which counts as a refusal. The locked
    // reference is held until the child or parent has answered.
    auto shown = modal.Lock();
    if (!shown) co_return false;
    co_return co_await shown->GetPermissionStatus();
}

void MainAssistantScreen::OnRecordFinishedHandler(std::string text) {
    OnRecordFinished(std::move(text)).Forget();
}

// Turns the recogniser's final text into a request. Cancelled recordings, empty results and
// refused tokens end early, and words that arrive during a running request are queued instead of
// sent.
Async::Task<> MainAssistantScreen::OnRecordFinished(std::string text) {
    auto self = Engine::StrongRef(this);
    Engine::Debug::Log("[Assistant] On Record Finished");
    // Checked before anything is touched, so a cancelled recording leaves the layout as it is.
    if (recordComponent->RecordingCancellationToken().IsCancellationRequested()) co_return;
    SetBottomInteractable(false);
    Engine::Debug::Log("[Assistant] On Record Finished, length " + SizeOf(text) + ", last partial length " +
                       SizeOf(recordComponent->LastPartialResult));
    recordComponent->SetApplyButtonActive(false);
    // The Listening loop has to end before Idle is started, hence the await.
    co_await reactionsView->StopLoop();
    reactionsView->PlayAnimation(AnimationTriggerName::Idle, true).ForgetQuietly();
    // The last partial result stands in for an empty final one: "" with a partial of " hello "
    // becomes "hello". A final text that is not empty is used untrimmed.
    if (text.empty()) text = Trim(recordComponent->LastPartialResult);
    // The literal text "nil" is treated as no speech, the same as an empty result.
    if (text.empty() || text == "nil") {
        SetBottomInteractable(true);
        ReturnToIdleLayout();
        co_return;
    }
    recordComponent->SetRecognizedText("");
    // There is a single slot, shared with SuggestionFlow, so newer words replace those already
    // waiting.
    if (_requestInFlight) {
        // The running turn goes on; these words are sent once its answer has been presented.
        _queued = Pending{std::move(text), "", "micro"};
        if (auto record = recordComponent->Container()) record->GameObject().SetActive(false);
        recordComponent->SetApplyButtonActive(true);
        co_return;
    }
    // The words are shown before the token check; on a refusal ReturnToIdleLayout hides them
    // again.
    SetFinalText(text, "");
    const bool available = co_await CheckTokensAvailability(true);
    if (!available) {
        ReturnToIdleLayout();
        SetBottomInteractable(true);
        co_return;
    }
    if (auto record = recordComponent->Container()) record->GameObject().SetActive(false);
    // Cleared once used, so that a later empty result cannot fall back on these words.
    recordComponent->LastPartialResult.clear();
    moobleResponseComponent->SetResponseTextActive(false);
    suggestionsComponent->DeactivateInstances();
    // Send returns only after it has also dealt with words queued meanwhile, so the buttons below
    // come back at the end of the whole chain.
    auto sending = Send(Pending{std::move(text), "", "micro"});
    co_await sending;
    recordComponent->SetApplyButtonActive(true);
    SetBottomInteractable(true);
}

// Undoes what RecordFlow and SetFinalText did to the layout. It leaves the bottom buttons'
// interactability to its callers.
void MainAssistantScreen::ReturnToIdleLayout() {
    if (auto record = recordComponent->Container()) record->GameObject().SetActive(false);
    if (auto area = userResponseComponent->Container()) area->GameObject().SetActive(true);
    recordComponent->SetApplyButtonActive(true);
    if (auto full = userResponseComponent->FullTextContainer()) full->SetActive(false);
    moobleResponseComponent->SetReplayButtonActive(true);
}

// The text and emoji are copied into the coroutine's parameters, because the flow can outlast the
// references given here.
void MainAssistantScreen::OnSuggestionSelected(const std::string& text, const std::string& emoji,
                                               CommandPtr command) {
    SuggestionFlow(text, emoji, std::move(command)).Forget();
}

// A chip with a command runs it and its text is not sent. A plain chip becomes a request, or waits
// in the queue while another request is in flight.
Async::Task<> MainAssistantScreen::SuggestionFlow(std::string text, std::string emoji, CommandPtr command) {
    auto self = Engine::StrongRef(this);
    if (command) {
        auto running = RunCommand(std::move(command));
        co_await running;
        co_return;
    }
    if (_requestInFlight) {
        _queued = Pending{std::move(text), std::move(emoji), "suggest"};
        co_return;
    }
    SetBottomInteractable(false);
    try {
        // Stops the previous answer's typing and processing before the token check. SendRequest
        // takes its own tokens later, so this cancel is not aimed at the new request.
        moobleResponseComponent->ResponseTypingCancellationTokenSource().Cancel();
        moobleResponseComponent->ResponseProcessingCancellationToken().Cancel();
        const bool available =
            co_await CheckTokensAvailability(!assistantService->IsTiredAnimationWasPlayed());
        if (available) {
            auto lifetime = Lifetime();
            auto rewardsShown = WaitWhileRewardsShow(lifetime);
            co_await rewardsShown;
            auto sending = Send(Pending{std::move(text), std::move(emoji), "suggest"});
            co_await sending;
        }
    } catch (const std::exception& error) {
        // The error ends here, so the line after the handler still runs and the child can tap
        // again.
        Engine::Debug::LogException(error);
    }
    SetBottomInteractable(true);
}

Async::Task<> MainAssistantScreen::RunCommand(CommandPtr command) {
    auto self = Engine::StrongRef(this);
    SetBottomInteractable(false);
    // Whoever waits on an earlier command is released before its source is replaced.
    if (assistantCommandCompletionSource) assistantCommandCompletionSource->TrySetCanceled();
    // Kept in a local as well, so this command completes its own source even if a newer command
    // has replaced the member by then.
    auto source = assistantCommandCompletionSource.emplace();
    try {
        analyticsService->TrackEvent(
            "assist", "request_action",
            Services::Analytics::MakeParameters({{"command", std::string(ToString(command->Command()))}}),
            nullptr);
        co_await command->Action();
    } catch (const Async::OperationCanceledException&) {
    } catch (const std::exception& error) {
        Engine::Debug::LogException(error);
    }
    // Whichever way the command ended, the tutorials waiting on it go on and the child can tap again.
    source.TrySetResult();
    // The command may have destroyed the screen while it ran, and self does not prevent that, so
    // the components are touched only if it still stands.
    if (!IsDestroyed()) SetBottomInteractable(true);
}

// An empty emoji hides the emoji label, as happens for spoken words.
void MainAssistantScreen::SetFinalText(const std::string& text, const std::string& emoji) {
    if (auto full = userResponseComponent->FullTextContainer()) full->SetActive(true);
    userResponseComponent->SetFullText(text);
    userResponseComponent->SetEmojiFullTextActive(!emoji.empty());
    if (!emoji.empty()) userResponseComponent->SetEmojiFullText(emoji);
    if (auto record = recordComponent->Container()) record->GameObject().SetActive(false);
}

// Spoken "hello" is tracked as type "micro" with content_length "5".
void MainAssistantScreen::TrackRequest(const Pending& pending) {
    // The kind of request and the size of the child's words; the words stay on the device.
    analyticsService->TrackEvent("assist", "request",
                                 Services::Analytics::MakeParameters(
                                     {{"type", pending.type}, {"content_length", SizeOf(pending.text)}}),
                                 nullptr);
}

// Runs one request and then whatever was queued during it, calling itself until the slot is empty.
Async::Task<> MainAssistantScreen::Send(Pending pending) {
    auto self = Engine::StrongRef(this);
    // Spoken words were already shown by OnRecordFinished, so only chips need it here.
    if (pending.type == "suggest") SetFinalText(pending.text, pending.emoji);
    TrackRequest(pending);
    // Arguments of awaited calls are named first (GCC 12 may destroy such temporaries twice).
    auto request = SendRequest(pending.text);
    co_await request;
    // Words that came while this request ran are the next request.
    if (IsDestroyed() || !_queued) co_return;
    // The slot is emptied before the next request starts, so the same words are not sent twice and
    // newer ones can take their place.
    Pending next = std::move(*_queued);
    _queued.reset();
    SetFinalText(next.text, next.emoji);
    moobleResponseComponent->SetResponseTextActive(false);
    suggestionsComponent->DeactivateInstances();
    // Availability can change during the request that just ended. If it is gone, the queued words
    // have been shown but are not sent.
    if (!assistantService->IsAvailable()) {
        auto check = CheckTokensAvailability(!assistantService->IsTiredAnimationWasPlayed());
        co_await check;
        co_return;
    }
    auto sending = Send(std::move(next));
    co_await sending;
}

// Sends the text, waits for the answer and presents it. Cancellation returns the pet to Idle; an
// error offers a retry. In both cases queued words are dropped.
Async::Task<> MainAssistantScreen::SendRequest(std::string text) {
    auto self = Engine::StrongRef(this);
    // Comes before the tokens are taken below, so it cancels the former answer and not this
    // request.
    moobleResponseComponent->CancelAll();
    if (auto full = userResponseComponent->FullTextContainer()) full->SetActive(true);
    moobleResponseComponent->SetReplayButtonActive(false);
    userResponseComponent->SetRequestText(text);
    if (text.empty()) co_return;
    // Leaves before _requestInFlight is set, so the flag still belongs to the turn that set it.
    if (assistantService->IsProcessing()) {
        Engine::Debug::Log("is processing .return");
        co_return;
    }
    _requestInFlight = true;
    // Clears the flag on each way out from here, exceptions included. It is declared after self
    // and so destroyed before it, which keeps the pointer to the member valid.
    struct InFlight {
        bool* flag;
        ~InFlight() { *flag = false; }
    } inFlight{&_requestInFlight};

    // The tokens are copied here, so this turn keeps watching the same ones. The typing token goes
    // to the service, the processing token bounds the waits below.
    const auto typing = moobleResponseComponent->ResponseTypingCancellationTokenSource().Token();
    const auto processing = moobleResponseComponent->ResponseProcessingCancellationToken().Token();
    bool canceled = false;
    try {
        moobleResponseComponent->SetResponseTextActive(false);
        if (auto area = userResponseComponent->Container()) area->GameObject().SetActive(false);
        co_await reactionsView->StopLoop();
        SayHm();
        // The request is made before the interstitial is tried, and its result is awaited only
        // after that.
        auto request = assistantService->MakeRequest(text, typing, "user", true, true);
        if (adsMonetizationService) {
            auto interstitial = adsMonetizationService->TryShowInterstitial("AssistantRequest", false);
            co_await interstitial;
        }
        moobleResponseComponent->ShowThinking().Forget();
        auto answer = co_await Detail::AwaitResultUnlessCanceled(request, processing);
        // The token is asked as well, because an answer can arrive just as the turn is cancelled.
        if (!answer || processing.IsCancellationRequested()) {
            canceled = true;
        } else {
            moobleResponseComponent->SetResponseTextActive(false);
            auto presenting = moobleResponseComponent->ProcessResponse(
                std::make_shared<Response>(std::move(*answer)), false, true);
            auto presented = Detail::AwaitUnlessCanceled(presenting, processing);
            canceled = co_await presented;
        }
    } catch (const Async::OperationCanceledException&) {
        canceled = true;
    } catch (const std::exception& error) {
        Engine::Debug::LogException(error);
        _queued.reset();
        moobleResponseComponent->CancelThinking();
        // The retry action may be kept longer than the screen lives, so it holds a weak reference.
        // It calls SendRequest directly, so a retry is not tracked as a new request.
        Engine::Ref<MainAssistantScreen> weak(this);
        retryAction->SetAction([weak, text] {
            if (auto screen = weak.Lock()) screen->SendRequest(text).Forget();
        });
        errorComponent->ShowError(
            error.what(), "send",
            AssistantErrorComponent::Info{{"exception", error.what()}, {"text", "length " + SizeOf(text)}});
    }
    // C++ does not allow co_await inside a catch handler, so the handlers only set a flag and the
    // waiting is done here.
    if (canceled) {
        _queued.reset();
        co_await reactionsView->ForceStop();
        reactionsView->PlayAnimation(AnimationTriggerName::Idle, true).ForgetQuietly();
    }
    if (auto full = userResponseComponent->FullTextContainer()) full->SetActive(false);
}

void MainAssistantScreen::SayHm() {
    if (_hmmAudioSource) _hmmAudioSource->Play();
}

// Brings the pet back to Idle and drops the partial text. A missing match then restores the layout
// quietly, while other codes show an error with a retry.
void MainAssistantScreen::HandleSpeechToTextError(std::string message, int code) {
    Engine::Debug::LogError("speech to text error " + message);
    if (!message.empty())
        analyticsService->TrackEvent(
            "assist", "error",
            Services::Analytics::MakeParameters({{"source", std::string("speechToText")}, {"info", message}}),
            nullptr);
    reactionsView->StopLoop().ForgetQuietly();
    reactionsView->PlayAnimation(AnimationTriggerName::Idle, true).ForgetQuietly();
    // Without this, the next empty result would fall back on words from the failed attempt.
    recordComponent->LastPartialResult.clear();
    recordComponent->SetRecognizedText("");
    if (code == Services::TextSpeech::SpeechToText::ERROR_NO_MATCH) {
        moobleResponseComponent->SetReplayButtonActive(true);
        if (auto record = recordComponent->Container()) record->GameObject().SetActive(false);
        if (auto area = userResponseComponent->Container()) area->GameObject().SetActive(true);
        return;
    }
    Engine::Ref<MainAssistantScreen> weak(this);
    retryAction->SetAction([weak] {
        if (auto screen = weak.Lock()) screen->HandleRecordButtonClick();
    });
    errorComponent->ShowError(message);
}

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen
