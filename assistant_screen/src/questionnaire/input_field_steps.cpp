/*
 * Runs the name and wishes steps on a shared base that follows their text field. The base listens
 * to the field and, on a screen with little room below it, slides the screen to a target height
 * while the field has focus. Each step fills its field from the onboarding service, reports an
 * empty answer as a skip, and writes the text back when the screen becomes inactive. Button and
 * field listeners added in SetupScreen are taken off again in OnDestroy.
 */
#include <cmath>

#include "assistant_screen/questionnaire/step_screens.h"
#include "tween/transform_tweens.h"
#include "tween/ui_tweens.h"

namespace UI::OnBoarding {

namespace {
constexpr float kKeyboardMove = 0.25f;
}

void OnBoardingStepWithInputField::SetupScreen() {
    OnBoardingStepScreen::SetupScreen();
    if (_field.inputField) {
        _field.inputField->OnValueChange().AddListener({this, &OnBoardingStepWithInputField::ValueChanged});
        _field.inputField->OnFocusChange().AddListener({this, &OnBoardingStepWithInputField::FocusChanged});
    }
    // The overlay starts fully transparent; FocusChanged fades it to 1 and back.
    if (_field.topOverlay) _field.topOverlay->SetColor({1, 1, 1, 0});
}

void OnBoardingStepWithInputField::OnDestroy() {
    if (_field.inputField.IsAlive()) {
        _field.inputField->OnValueChange().RemoveListener(
            {this, &OnBoardingStepWithInputField::ValueChanged});
        _field.inputField->OnFocusChange().RemoveListener(
            {this, &OnBoardingStepWithInputField::FocusChanged});
    }
    // A tween left running would go on changing a screen that is being destroyed.
    if (screenMoveTween) screenMoveTween->Kill();
    if (overlayFadeTween) overlayFadeTween->Kill();
    OnBoardingStepScreen::OnDestroy();
}

void OnBoardingStepWithInputField::RefreshContinue() {
    if (_field.continueButton) _field.continueButton->SetActiveButton(!FieldText().empty());
}

// Estimates the room left below the field and compares it with the height the screen would move
// to. A screen 800 high with a field at y -300, 170 high and with a size delta of 170, leaves 800
// - 300 - 170 - 85 = 245, which is small for a target of 300. Without a screen or field rectangle
// the answer is false and nothing moves.
bool OnBoardingStepWithInputField::IsSmallHeight() const {
    auto rect = GetComponent<Engine::RectTransform>();
    const auto& field = _field.inputFieldRectTransform;
    if (!rect || !field) return false;
    return rect->Height() - std::abs(field->AnchoredPosition().y) - field->Height() -
               0.5f * field->SizeDelta().y <
           _field.targetPosY;
}

void OnBoardingStepWithInputField::FocusChanged(bool focused) {
    if (!IsSmallHeight()) return;
    // Scrolling is off while typing and comes back only if CalculateLayout found content that
    // needs it.
    if (_parts.scrollRect) _parts.scrollRect->SetEnabled(!focused && isScreenScrollEnabled);
    // Focus can change again within the quarter second of a move, and two tweens must not pull the
    // same screen in different directions.
    if (screenMoveTween) screenMoveTween->Kill();
    if (overlayFadeTween) overlayFadeTween->Kill();
    Engine::Ref<Engine::RectTransform> rect = GetComponent<Engine::RectTransform>();
    screenMoveTween = Tween::DOAnchorPosY(rect, focused ? _field.targetPosY : 0.f, kKeyboardMove);
    if (_field.topOverlay) {
        Engine::Ref<Engine::UI::Graphic> overlay = _field.topOverlay;
        overlayFadeTween = Tween::DOFade(overlay, focused ? 1.f : 0.f, kKeyboardMove);
    }
}

void NameOnBoardingStepScreen::SetupScreen() {
    OnBoardingStepWithInputField::SetupScreen();
    if (_field.continueButton)
        _field.continueButton->OnClick().AddListener({this, &NameOnBoardingStepScreen::ContinuePressed});
    if (userOnBoardingService) {
        std::string name = userOnBoardingService->ChildName();
        // The default name is shown as an empty field, so it counts as no answer and the
        // placeholder appears.
        SetFieldText(name == userOnBoardingService->DefaultChildName() ? "" : name);
    }
    // TextInput raises no event when its text stays the same, so the button's state is set here
    // explicitly.
    RefreshContinue();
    TrackStartEvent("Name");
}

void NameOnBoardingStepScreen::OnDestroy() {
    if (_field.continueButton.IsAlive())
        _field.continueButton->OnClick().RemoveListener({this, &NameOnBoardingStepScreen::ContinuePressed});
    OnBoardingStepWithInputField::OnDestroy();
}

void NameOnBoardingStepScreen::Skip() {
    if (!BeginCompletion()) return;
    if (userOnBoardingService) {
        userOnBoardingService->SetChildName(FieldText());
        // Reads the name back after storing it, so that isNameSet and the tracked option rest on
        // what the service now holds.
        SetFieldText(userOnBoardingService->ChildName());
    }
    isNameSet = !FieldText().empty();
    TrackEndEvent("Name", isNameSet ? "continue" : "skip");
    OnSkip().Forget();
}

void NameOnBoardingStepScreen::OnBecameInactive(Zorbin::Navigation::Action onComplete) {
    // Back does not go through Skip, so this is where a name typed before going back gets stored.
    if (userOnBoardingService) userOnBoardingService->SetChildName(FieldText());
    OnBoardingStepWithInputField::OnBecameInactive(std::move(onComplete));
}

void ParentsWishesOnBoardingScreen::SetupScreen() {
    if (_field.continueButton)
        _field.continueButton->OnClick().AddListener({this, &ParentsWishesOnBoardingScreen::ContinuePressed});
    OnBoardingStepWithInputField::SetupScreen();
    TrackStartEvent("ParentWishes");
    if (userOnBoardingService) SetFieldText(userOnBoardingService->ParentWishes());
    RefreshContinue();
}

void ParentsWishesOnBoardingScreen::OnDestroy() {
    if (_field.continueButton.IsAlive())
        _field.continueButton->OnClick().RemoveListener(
            {this, &ParentsWishesOnBoardingScreen::ContinuePressed});
    OnBoardingStepWithInputField::OnDestroy();
}

void ParentsWishesOnBoardingScreen::Skip() {
    if (!BeginCompletion()) return;
    OnSkip().Forget();
    TrackEndEvent("ParentWishes", FieldText().empty() ? "skip" : "continue");
}

void ParentsWishesOnBoardingScreen::OnBecameInactive(Zorbin::Navigation::Action onComplete) {
    // Skip stores nothing for this step; the wishes reach the service here.
    if (userOnBoardingService) userOnBoardingService->SetParentWishes(FieldText());
    OnBoardingStepWithInputField::OnBecameInactive(std::move(onComplete));
}

}  // namespace UI::OnBoarding
