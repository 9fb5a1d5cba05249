/*
 * Asks a multiplication question and completes `_result` with whether the user passed. Awake wires
 * the keypad and draws the first question; OnDigit collects digits and judges the answer once
 * enough are typed. A wrong answer leads to a short rest and a new question until the attempts run
 * out. Closing or destroying the alert counts as not passed, so whoever awaits the result always
 * gets one.
 */
#include "ui/shell/age_check/age_check_alert.h"

#include "async/waits.h"
#include "di/container.h"

namespace UI::Shell::AgeCheck {

namespace {
constexpr const char* kCategory = "age_modal";
}

void AgeCheckAlert::Inject(Di::Container& container) {
    QueueScreen::Inject(container);
    _analyticsService = container.Resolve<Services::Analytics::IAnalyticsService>();
}

void AgeCheckAlert::Awake() {
    for (std::size_t digit = 0; digit < _parts.digits.size(); ++digit) {
        // The handlers are kept in a member because OnDestroy needs the same ones to remove them
        // from the buttons.
        _digitHandlers.push_back([this, digit] { OnDigit(static_cast<int>(digit)); });
        _parts.digits[digit]->OnClick().AddListener(_digitHandlers.back());
    }
    _parts.backspace->OnClick().AddListener({this, &AgeCheckAlert::OnBackspace});
    _parts.closeButton->OnClick().AddListener({this, &AgeCheckAlert::OnClose});
    Ask();
}

void AgeCheckAlert::Start() {
    QueueScreen::Start();
    // The presenter calls SetCloseOffered only after Enqueue has returned the created alert, so
    // the flag is applied here and not in Awake.
    _parts.closeButton->GameObject().SetActive(_closeOffered);
    _analyticsService->TrackEvent(kCategory, "screen_showed");
}

void AgeCheckAlert::OnDestroy() {
    // Set before Complete below: the waiting presenter may resume at once, and it checks this flag
    // to avoid dequeuing an alert that is already going.
    _leaving = true;
    for (std::size_t digit = 0; digit < _parts.digits.size() && digit < _digitHandlers.size(); ++digit)
        if (auto button = _parts.digits[digit].Lock())
            button->OnClick().RemoveListener(_digitHandlers[digit]);
    if (auto button = _parts.backspace.Lock())
        button->OnClick().RemoveListener({this, &AgeCheckAlert::OnBackspace});
    if (auto button = _parts.closeButton.Lock())
        button->OnClick().RemoveListener({this, &AgeCheckAlert::OnClose});
    // A flow whose alert went some other way never passes.
    Complete(false);
    _analyticsService->TrackEvent(kCategory, "close",
                                  Services::Analytics::MakeParameters({{"isAgeValid", _isAgeValid}}));
    QueueScreen::OnDestroy();
}

void AgeCheckAlert::Ask() {
    _challenge = AgeCheckChallenge::Draw(_random);
    _typed.clear();
    _parts.question->SetText(_challenge.Question());
    ShowTyped();
}

void AgeCheckAlert::ShowTyped() {
    for (std::size_t cell = 0; cell < _parts.cells.size(); ++cell)
        _parts.cells[cell]->SetText(cell < _typed.size() ? std::string(1, _typed[cell]) : std::string());
}

void AgeCheckAlert::OnDigit(int digit) {
    // Keys are ignored during the rest, after an outcome and when the answer is full.
    if (_resting || _result.Task().IsCompleted() || _typed.size() >= AnswerDigits) return;
    _typed += static_cast<char>('0' + digit);
    ShowTyped();
    if (_typed.size() < AnswerDigits) return;
    // `_typed` holds nothing but digits and is not empty here, so the conversion cannot fail.
    // Typed "56" matches seven times eight.
    if (std::stoi(_typed) == _challenge.Answer()) {
        _isAgeValid = true;
        Complete(true);
        return;
    }
    // The count runs across questions, since Ask does not reset it.
    if (++_wrongAnswers >= MaxAttempts) {
        // Guessing is not a way through.
        Complete(false);
        return;
    }
    RestAfterWrong().Forget();
}

Async::Task<> AgeCheckAlert::RestAfterWrong() {
    // The wait may outlast the alert, so its liveness is checked through this reference before any
    // member is touched again.
    Engine::Ref<AgeCheckAlert> own(this);
    // Blocks the digit keys and backspace until the next question; the close button keeps working.
    _resting = true;
    _parts.hint->SetText("Not quite. Try this one.");
    for (auto& button : _parts.digits) button->SetInteractable(false);
    co_await Async::DelaySeconds(RestAfterWrongSeconds);
    // The alert may have been closed meanwhile.
    if (!own.IsAlive()) co_return;
    for (auto& button : own->_parts.digits) button->SetInteractable(true);
    own->_parts.hint->SetText("");
    own->_resting = false;
    own->Ask();
}

void AgeCheckAlert::OnBackspace() {
    if (_resting || _typed.empty()) return;
    _typed.pop_back();
    ShowTyped();
}

void AgeCheckAlert::OnClose() {
    Complete(false);
}

void AgeCheckAlert::Complete(bool passed) {
    // OnDestroy calls this even when an outcome was already given, hence the Try form and not a
    // plain set.
    _result.TrySetResult(passed);
}

}  // namespace UI::Shell::AgeCheck
