#pragma once
// The six steps of the parents' questionnaire. Each writes its answer into the onboarding service:
// the name when it goes forward and whenever it is left, the age when a number is tapped, the
// topics and the wishes whenever they are left.
#include <memory>
#include <string>
#include <vector>

#include "assistant/i_assistant_service.h"
#include "assistant/speech/speech_to_text.h"
#include "assistant_screen/questionnaire/animate_button.h"
#include "assistant_screen/questionnaire/input_field.h"
#include "assistant_screen/questionnaire/numbers_pad.h"
#include "assistant_screen/questionnaire/on_boarding_step_screen.h"
#include "engine/objects/rect_transform.h"
#include "foundation/services/permissions/i_permission_service.h"
#include "tween/tween_base.h"
#include "ui/shell/age_check/age_check_alert_presenter.h"

namespace UI::OnBoarding {

// Opens the questionnaire: says in the parents' words what is kept and why, and lets them on only
// past the age gate.
class InfoOnBoardingStepScreen final : public OnBoardingStepScreen {
  public:
    void SetContinue(Engine::Ref<AnimateButton> button) { _continue = std::move(button); }
    const Engine::Ref<AnimateButton>& ContinueButton() const noexcept { return _continue; }
    // While the gate is up (or being asked for) continue does not take presses.
    bool IsCheckingAge() const noexcept { return _checking; }

    void Inject(Di::Container& container) override;

  protected:
    void SetupScreen() override;
    void Skip() override;
    void OnDestroy() override;

  private:
    void ContinuePressed() { CheckAge().Forget(); }
    Async::Task<> CheckAge();

    std::shared_ptr<UI::Shell::AgeCheck::AgeCheckAlertPresenter> _ageCheckAlertPresenter;
    Engine::Ref<AnimateButton> _continue;
    bool _checking = false;
};

// The base of the name and wishes steps: a text field and a continue button that takes presses
// only while the field holds text; the step moves up while the keyboard is out on a short screen.
class OnBoardingStepWithInputField : public OnBoardingStepScreen {
  public:
    struct FieldParts {
        Engine::Ref<Engine::UI::Image> topOverlay;
        float targetPosY = 0;
        Engine::Ref<InputField> inputField;
        Engine::Ref<Engine::RectTransform> inputFieldRectTransform;
        Engine::Ref<AnimateButton> continueButton;
    };
    void SetFieldParts(FieldParts parts) { _field = std::move(parts); }
    const FieldParts& GetFieldParts() const noexcept { return _field; }

  protected:
    void SetupScreen() override;
    void OnDestroy() override;
    void RefreshContinue();
    std::string FieldText() const { return _field.inputField ? _field.inputField->Text() : ""; }
    void SetFieldText(std::string text) {
        if (_field.inputField) _field.inputField->SetText(std::move(text));
    }

    FieldParts _field;

  private:
    void ValueChanged(std::string) { RefreshContinue(); }
    void FocusChanged(bool focused);
    bool IsSmallHeight() const;

    Tween::TweenPtr screenMoveTween, overlayFadeTween;
};

class NameOnBoardingStepScreen final : public OnBoardingStepWithInputField {
  public:
    void OnBecameInactive(Zorbin::Navigation::Action onComplete) override;

  protected:
    void SetupScreen() override;
    void Skip() override;
    void OnDestroy() override;

  private:
    void ContinuePressed() { Skip(); }
    bool isNameSet = false;
};

class ChildAgeOnBoardingStepScreen final : public OnBoardingStepScreen {
  public:
    void SetNumbersPad(Engine::Ref<NumbersPad> pad) { numbersPad = std::move(pad); }
    const Engine::Ref<NumbersPad>& Pad() const noexcept { return numbersPad; }

  protected:
    void SetupScreen() override;
    void Skip() override;
    void OnDestroy() override;

  private:
    void NumberTapped(int number);
    Engine::Ref<NumbersPad> numbersPad;
    bool isAgeSet = false;
};

class TopicsOnBoardingStepScreen final : public OnBoardingStepScreen {
  public:
    void SetTopicFields(std::vector<Engine::Ref<TopicButton>> buttons,
                        Engine::Ref<AnimateButton> continueButton) {
        _topicButtons = std::move(buttons);
        _continue = std::move(continueButton);
    }
    const std::vector<Engine::Ref<TopicButton>>& TopicButtons() const noexcept { return _topicButtons; }
    const Engine::Ref<AnimateButton>& ContinueButton() const noexcept { return _continue; }
    const std::vector<TopicType>& SelectedTopics() const noexcept { return _selectedTopics; }

    void OnBecameInactive(Zorbin::Navigation::Action onComplete) override;

  protected:
    void SetupScreen() override;
    void Skip() override;
    void OnDestroy() override;

  private:
    void TopicPressed(TopicType topic);
    void ContinuePressed();
    void UpdateButtons();

    std::vector<Engine::Ref<TopicButton>> _topicButtons;
    Engine::Ref<AnimateButton> _continue;
    std::vector<TopicType> _selectedTopics;
};

class ParentsWishesOnBoardingScreen final : public OnBoardingStepWithInputField {
  public:
    void OnBecameInactive(Zorbin::Navigation::Action onComplete) override;

  protected:
    void SetupScreen() override;
    void Skip() override;
    void OnDestroy() override;

  private:
    void ContinuePressed() { Skip(); }
};

class MicrophoneAccessOnBoardingStepScreen final : public OnBoardingStepScreen {
  public:
    void SetPermissionButtons(Engine::Ref<AnimateButton> allow, Engine::Ref<AnimateButton> dontAllow) {
        _continueButton = std::move(allow);
        _dontAllowButton = std::move(dontAllow);
    }
    const Engine::Ref<AnimateButton>& AllowButton() const noexcept { return _continueButton; }
    const Engine::Ref<AnimateButton>& DontAllowButton() const noexcept { return _dontAllowButton; }

    void Inject(Di::Container& container) override;

  protected:
    void SetupScreen() override;
    void Skip() override;
    void OnDestroy() override;

  private:
    void AllowPressed() { Allow().Forget(); }
    void ClosePressed();
    Async::Task<> Allow();
    void PermissionResult(bool granted);
    void TrackPermissionEvent(const std::string& action);

    Engine::Ref<AnimateButton> _continueButton, _dontAllowButton;
    std::shared_ptr<Services::Permissions::IPermissionService> _permissionService;
    std::shared_ptr<Services::TextSpeech::IAssistantService> _assistantService;
    Engine::Ref<Services::TextSpeech::SpeechToText> speechToText;
    bool _status = false;
    bool _STTstatus = false;
};

}  // namespace UI::OnBoarding
