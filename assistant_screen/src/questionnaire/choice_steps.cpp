/*
 * Implements three questionnaire steps: the child's age, the topics and access to the microphone.
 * They add their listeners in SetupScreen, remove them in OnDestroy and finish through Skip,
 * whether or not the user gave an answer. BeginCompletion guards each Skip against a second run;
 * after it comes the end event, then OnSkip or Complete. The age is stored at the tap, the topics
 * when their screen becomes inactive.
 */
#include <algorithm>

#include "assistant/i_assistant_service.h"
#include "assistant/speech/speech_to_text.h"
#include "assistant_screen/questionnaire/step_screens.h"
#include "di/container.h"

namespace UI::OnBoarding {

using Services::Permissions::PermissionType;

void ChildAgeOnBoardingStepScreen::SetupScreen() {
    SetupChildName();
    OnBoardingStepScreen::SetupScreen();
    if (numbersPad)
        numbersPad->OnNumberClick().AddListener({this, &ChildAgeOnBoardingStepScreen::NumberTapped});
    TrackStartEvent("ChildAge");
}

void ChildAgeOnBoardingStepScreen::OnDestroy() {
    if (numbersPad.IsAlive())
        numbersPad->OnNumberClick().RemoveListener({this, &ChildAgeOnBoardingStepScreen::NumberTapped});
    OnBoardingStepScreen::OnDestroy();
}

void ChildAgeOnBoardingStepScreen::NumberTapped(int number) {
    // A second number while the step is leaving changes nothing.
    if (IsCompleting()) return;
    if (userOnBoardingService) userOnBoardingService->SetChildAge(number);
    // Set before Skip, which reads it to report "continue" and not "skip".
    isAgeSet = true;
    Skip();
}

void ChildAgeOnBoardingStepScreen::Skip() {
    if (!BeginCompletion()) return;
    TrackEndEvent("ChildAge", isAgeSet ? "continue" : "skip");
    OnSkip().Forget();
}

void TopicsOnBoardingStepScreen::SetupScreen() {
    OnBoardingStepScreen::SetupScreen();
    SetupChildName();
    if (_continue) _continue->OnClick().AddListener({this, &TopicsOnBoardingStepScreen::ContinuePressed});
    // The selection is rebuilt from the stored answers, so a user who returns to the step finds
    // the earlier choice.
    _selectedTopics.clear();
    const auto stored = userOnBoardingService ? userOnBoardingService->Topics() : std::vector<std::string>{};
    for (const auto& button : _topicButtons) {
        if (!button) continue;
        button->OnTopicSelect().AddListener({this, &TopicsOnBoardingStepScreen::TopicPressed});
        const bool selected =
            std::find(stored.begin(), stored.end(), TopicName(button->Topic())) != stored.end();
        // The button's look and _selectedTopics must start out equal: on a press each flips its
        // own state, and a mismatch would stay for the life of the screen.
        button->UpdateState(selected);
        if (selected) _selectedTopics.push_back(button->Topic());
    }
    TrackStartEvent("Topics");
    UpdateButtons();
}

void TopicsOnBoardingStepScreen::OnDestroy() {
    if (_continue.IsAlive())
        _continue->OnClick().RemoveListener({this, &TopicsOnBoardingStepScreen::ContinuePressed});
    // The buttons can be destroyed before this screen, so each is tested for being alive before it
    // is touched.
    for (const auto& button : _topicButtons)
        if (button.IsAlive())
            button->OnTopicSelect().RemoveListener({this, &TopicsOnBoardingStepScreen::TopicPressed});
    OnBoardingStepScreen::OnDestroy();
}

// Works as a toggle and keeps the order of choice: pressing Robots, Books and Robots again leaves
// only Books. The order matters because SetTopics cuts the list off at its limit, so the latest
// choices are the ones dropped.
void TopicsOnBoardingStepScreen::TopicPressed(TopicType topic) {
    auto found = std::find(_selectedTopics.begin(), _selectedTopics.end(), topic);
    if (found != _selectedTopics.end())
        _selectedTopics.erase(found);
    else
        _selectedTopics.push_back(topic);
    UpdateButtons();
}

// Shows exactly one way forward: continue once something is selected, skip while nothing is.
void TopicsOnBoardingStepScreen::UpdateButtons() {
    const bool any = !_selectedTopics.empty();
    if (_continue) _continue->GameObject().SetActive(any);
    if (_parts.skip) _parts.skip->GameObject().SetActive(!any);
}

void TopicsOnBoardingStepScreen::ContinuePressed() {
    // Taken off at the first press so that further taps do not come back here while the step is
    // leaving.
    if (_continue) _continue->OnClick().RemoveListener({this, &TopicsOnBoardingStepScreen::ContinuePressed});
    Skip();
}

void TopicsOnBoardingStepScreen::Skip() {
    if (!BeginCompletion()) return;
    TrackEndEvent("Topics", _selectedTopics.empty() ? "skip" : "continue");
    OnSkip().Forget();
}

// The topics are stored before the base class receives onComplete, so whatever that callback
// starts can already read them. An empty selection is stored too and clears an earlier list.
void TopicsOnBoardingStepScreen::OnBecameInactive(Zorbin::Navigation::Action onComplete) {
    if (userOnBoardingService) {
        std::vector<std::string> names;
        for (TopicType topic : _selectedTopics) names.push_back(TopicName(topic));
        userOnBoardingService->SetTopics(std::move(names));
    }
    OnBoardingStepScreen::OnBecameInactive(std::move(onComplete));
}

// Both services are optional. Without the permission service _status stays false, and Allow ends
// as a refusal.
void MicrophoneAccessOnBoardingStepScreen::Inject(Di::Container& container) {
    OnBoardingStepScreen::Inject(container);
    _permissionService = container.TryResolve<Services::Permissions::IPermissionService>();
    _assistantService = container.TryResolve<Services::TextSpeech::IAssistantService>();
}

void MicrophoneAccessOnBoardingStepScreen::SetupScreen() {
    if (_assistantService)
        speechToText = Engine::Ref<Services::TextSpeech::SpeechToText>(_assistantService->SpeechToText());
    _status = _permissionService && _permissionService->GetPermissionStatus(PermissionType::Microphone);
    // Without a recogniser there is nothing more to ask for.
    _STTstatus = !speechToText || speechToText->CheckPermissionStatus();
    // With both permissions already held the step completes without waiting for a press.
    if (_status && _STTstatus) Skip();
    if (_continueButton)
        _continueButton->OnClick().AddListener({this, &MicrophoneAccessOnBoardingStepScreen::AllowPressed});
    if (_dontAllowButton)
        _dontAllowButton->OnClick().AddListener({this, &MicrophoneAccessOnBoardingStepScreen::ClosePressed});
    TrackPermissionEvent("shown");
    TrackStartEvent("MicrophonePermission");
    OnBoardingStepScreen::SetupScreen();
}

void MicrophoneAccessOnBoardingStepScreen::OnDestroy() {
    if (_continueButton.IsAlive())
        _continueButton->OnClick().RemoveListener(
            {this, &MicrophoneAccessOnBoardingStepScreen::AllowPressed});
    if (_dontAllowButton.IsAlive())
        _dontAllowButton->OnClick().RemoveListener(
            {this, &MicrophoneAccessOnBoardingStepScreen::ClosePressed});
    OnBoardingStepScreen::OnDestroy();
}

void MicrophoneAccessOnBoardingStepScreen::TrackPermissionEvent(const std::string& action) {
    if (!analyticsService) return;
    analyticsService->TrackEvent("permission_modal", action,
                                 Services::Analytics::MakeParameters(
                                     {{"permission_type", "Microphone"}, {"placement", "OnBoarding"}}));
}

// Asks in two stages: first for the microphone, then for speech recognition, and a refusal of the
// first ends the attempt. The answers stay in the fields, so a later press asks only for what is
// missing: with the microphone granted and recognition refused, it goes straight to recognition.
Async::Task<> MicrophoneAccessOnBoardingStepScreen::Allow() {
    auto self = Engine::StrongRef(this);
    TrackPermissionEvent("allow_pressed");
    if (!_status) {
        bool granted = false;
        if (_permissionService)
            granted = co_await _permissionService->TryGetPermission(PermissionType::Microphone);
        _status = granted;
        if (!_status) {
            PermissionResult(false);
            co_return;
        }
    }
    if (_status && !_STTstatus && speechToText) {
        const bool recognition = co_await speechToText->RequestPermissionStatusAsync();
        _STTstatus = recognition;
    }
    PermissionResult(_status && _STTstatus);
}

// A refusal is reported but leaves the step open, so the user can try again or close it.
void MicrophoneAccessOnBoardingStepScreen::PermissionResult(bool granted) {
    // An answer that arrives after the step has completed is not reported again.
    if (IsCompleting()) return;
    TrackPermissionEvent(granted ? "accept" : "decline");
    if (granted) Skip();
}

void MicrophoneAccessOnBoardingStepScreen::ClosePressed() {
    // Checked here as well as in Skip, because the event would otherwise be sent again for a press
    // after completion.
    if (IsCompleting()) return;
    TrackPermissionEvent("close_pressed");
    Skip();
}

void MicrophoneAccessOnBoardingStepScreen::Skip() {
    if (!BeginCompletion()) return;
    TrackEndEvent("MicrophonePermission", _status ? "continue" : "skip");
    Complete(true);
}

}  // namespace UI::OnBoarding
