/*
 * Runs the microphone panel: it shows the panel, starts the speech recogniser, mirrors the words
 * heard so far and hands the final text to OnRecordFinished. Initialize subscribes to the
 * recogniser and the apply button, and Dispose undoes both. OnRecordStart clears what the previous
 * recording left, partial results then update LastPartialResult and the label, and the final
 * result ends the recording, whether the user pressed apply or the recogniser stopped by itself.
 * The event handlers log their own exceptions instead of passing them to whoever raised the event.
 */
#include "assistant_screen/chat/assistant_record_component.h"

#include <exception>
#include <utility>

#include "assistant/speech/speech_to_text.h"
#include "engine/log.h"
#include "engine/ui/rich_text.h"
#include "foundation/utils/collection_extensions.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen {

namespace {

// The child's words stay out of the log; their length is enough to follow a recording.
std::string Measure(const std::string& text) {
    return "(" + std::to_string(text.size()) + " bytes)";
}

// Strips spaces from both ends but leaves tabs and line breaks. For "  hi " begin is 2 and end is
// 3, so substr takes 3 - 2 + 1 = 2 characters; a text of spaces alone gives an empty string.
std::string Trim(const std::string& text) {
    const auto begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) return {};
    const auto end = text.find_last_not_of(' ');
    return text.substr(begin, end - begin + 1);
}

// Rethrows the exception being handled to sort it by type, so it may run only inside a catch
// block: a bare throw with no current exception ends the program through std::terminate.
void LogFailure() {
    try {
        throw;
    } catch (const std::exception& error) {
        Engine::Debug::LogException(error);
    } catch (...) {
        Engine::Debug::LogError("[Assistant] microphone panel: unknown failure");
    }
}

}  // namespace

AssistantRecordComponent::AssistantRecordComponent(
    std::shared_ptr<IAssistantService> assistantService, std::shared_ptr<IAnalyticsService> analyticsService,
    std::shared_ptr<MainAssistantScreenStateData> screenStateData,
    std::shared_ptr<Engine::Transform> container, std::shared_ptr<Engine::UI::Button> recordButton,
    std::shared_ptr<Engine::UI::Button> applyButton, std::shared_ptr<Engine::UI::Text> recognizedText,
    std::shared_ptr<Engine::UI::Text> placeholderText)
    : assistantService(std::move(assistantService)),
      analyticsService(std::move(analyticsService)),
      screenStateData(std::move(screenStateData)),
      container(container),
      recordButton(recordButton),
      applyButton(applyButton),
      recognizedText(recognizedText),
      placeholderText(placeholderText) {}

AssistantRecordComponent::~AssistantRecordComponent() {
    Dispose();
}

Services::TextSpeech::SpeechToText* AssistantRecordComponent::SpeechToText() const {
    return assistantService->SpeechToText();
}

void AssistantRecordComponent::Initialize() {
    container->GameObject().SetActive(false);
    SetRecordButtonActive(false);
    applyButton->OnClick().AddListener({this, &AssistantRecordComponent::HandleApplyButtonClick});
    if (auto* bridge = SpeechToText()) {
        bridge->onPartialResultsCallback.Add(
            {this, &AssistantRecordComponent::HandleSpeechToTextPartialResult});
        bridge->onResultCallback.Add({this, &AssistantRecordComponent::HandleSpeechToTextResult});
        // Dispose has to unsubscribe from this very bridge, so it is remembered here and not asked
        // from the service again.
        subscribedBridge = Engine::Ref<Services::TextSpeech::SpeechToText>(bridge);
    } else {
        Engine::Debug::LogWarning("[Assistant] no speech recogniser: the microphone panel hears nothing");
    }
}

void AssistantRecordComponent::Dispose() {
    // The bridge's object may have gone first; its lists went with it then.
    if (subscribedBridge.IsAlive()) {
        subscribedBridge->onPartialResultsCallback.Remove(
            {this, &AssistantRecordComponent::HandleSpeechToTextPartialResult});
        subscribedBridge->onResultCallback.Remove(
            {this, &AssistantRecordComponent::HandleSpeechToTextResult});
    }
    subscribedBridge = {};
    if (applyButton.IsAlive())
        applyButton->OnClick().RemoveListener({this, &AssistantRecordComponent::HandleApplyButtonClick});
    if (recordButton.IsAlive() && recordClick) recordButton->OnClick().RemoveListener(recordClick);
    recordClick = nullptr;
}

// Replaces the record button's handler instead of adding a second one; an empty callback just
// takes the former one off.
void AssistantRecordComponent::Setup(std::function<void()> onRecordClick) {
    if (recordClick) recordButton->OnClick().RemoveListener(recordClick);
    if (!onRecordClick) return;
    recordClick = Engine::Delegate<void()>(std::move(onRecordClick));
    recordButton->OnClick().AddListener(recordClick);
}

void AssistantRecordComponent::SetRecognizedText(const std::string& text) {
    recognizedText->SetText(Engine::UI::RichText::Escape(text));
}

void AssistantRecordComponent::SetPlaceHolderText(const std::string& text) {
    placeholderText->SetText(Engine::UI::RichText::Escape(text));
}

void AssistantRecordComponent::SetRecordButtonActive(bool isActive) {
    recordButton->GameObject().SetActive(isActive);
}

void AssistantRecordComponent::SetApplyButtonActive(bool isActive) {
    applyButton->GameObject().SetActive(isActive);
}

void AssistantRecordComponent::OnRecordStart() {
    try {
        // Without these resets an empty final result could fall back to the words of the previous
        // recording, and its stop could be reported as manual.
        LastPartialResult.clear();
        isWasManualStopped = false;
        SetRecognizedText("");
        // A new source, so that cancelling an earlier recording no longer makes the partial result
        // handler drop text.
        recordingCancellationToken = Async::CancellationTokenSource();
        container->GameObject().SetActive(true);
        analyticsService->TrackEvent("assist", "mic_recognition_started");
        if (auto* bridge = SpeechToText())
            bridge->StartRecording("");
        else
            Engine::Debug::LogWarning("[Assistant] no speech recogniser to start");
        const auto& last = assistantService->LastResponse();
        // There may be no earlier response, or one without suggestions; the placeholder then keeps
        // its text.
        if (last && !last->Suggestions.empty())
            SetPlaceHolderText(Utils::CollectionExtensions::GetRandom(last->Suggestions).Content);
    } catch (...) {
        LogFailure();
    }
}

void AssistantRecordComponent::HandleApplyButtonClick() {
    try {
        // Set before StopRecording, since the result handler reads it to report manual or auto,
        // even if the result arrives during that call.
        isWasManualStopped = true;
        SetIsRecording(false);
        if (auto* bridge = SpeechToText()) bridge->StopRecording();
    } catch (...) {
        LogFailure();
    }
}

void AssistantRecordComponent::HandleSpeechToTextPartialResult(std::string text) {
    try {
        Engine::Debug::Log("HandleSpeechToTextPartialResult " + Measure(text));
        // An empty partial would wipe the words already shown and the fallback kept in
        // LastPartialResult.
        if (text.empty() || recordingCancellationToken.IsCancellationRequested()) return;
        SetPlaceHolderText("");
        LastPartialResult = text;
        SetRecognizedText(text);
    } catch (...) {
        LogFailure();
    }
}

void AssistantRecordComponent::HandleSpeechToTextResult(std::string text) {
    try {
        Engine::Debug::Log("[Assist] Record Stop $" + Measure(text));
        SetPlaceHolderText("");
        SetIsRecording(false);
        analyticsService->TrackEvent(
            "assist", "mic_recognition_completed",
            Services::Analytics::MakeParameters({{"method", isWasManualStopped ? "manual" : "auto"}}));
        // A final result can come back empty after words were heard: with a last partial of "red
        // dress " the listeners get "red dress". If nothing was heard they get an empty string, so
        // they must accept one.
        if (text.empty()) text = Trim(LastPartialResult);
        OnRecordFinished.Invoke(text);
    } catch (...) {
        LogFailure();
    }
}

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen
