#pragma once
// The greeting onboarding on the chat screen: the pet arrives (with its first appearance, or with
// a greeting from the relay), explains itself and asks who is there. A parent passes the age gate,
// hears the parents' line and fills in the questionnaire; a child hears a greeting with suggested
// answers and can talk at once. The chat's headers and controls are hidden while it runs and come
// back when it ends or fails; a failed run offers a retry on the error panel, and the greeting
// counts as played only once its end is reached.
//
// The role buttons are listened to once for the component's life, so a click has one effect
// however many runs there were. While the age gate is up the role buttons take no taps. Logs
// and analytics carry steps and the chosen role only, never what the pet or the child said.
#include <functional>
#include <memory>
#include <optional>

#include "ads_analytics/ads_monetization/i_ads_monetization_service.h"
#include "assistant/i_assistant_service.h"
#include "assistant/voice/i_text_to_speech_player_wrapper.h"
#include "assistant_screen/chat/assistant_error_component.h"
#include "assistant_screen/chat/assistant_header_component.h"
#include "assistant_screen/chat/assistant_mooble_response_component.h"
#include "assistant_screen/chat/assistant_record_component.h"
#include "assistant_screen/chat/assistant_retry_action.h"
#include "assistant_screen/chat/assistant_screen_components_ids.h"
#include "assistant_screen/chat/assistant_suggestions_component.h"
#include "assistant_screen/chat/assistant_user_response_component.h"
#include "assistant_screen/chat/dots_animator.h"
#include "assistant_screen/chat/main_assistant_screen_state_data.h"
#include "assistant_screen/greeting/on_boarding_environment_controller.h"
#include "assistant_screen/onboarding/i_user_on_boarding_service.h"
#include "async/cancellation.h"
#include "async/completion_source.h"
#include "async/task.h"
#include "di/injection.h"
#include "di/installer.h"
#include "di/lifecycle.h"
#include "engine/disposable.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/ref.h"
#include "engine/ui/button.h"
#include "pet/ambient/i_ambient_sound_controller.h"
#include "ui/shell/age_check/age_check_alert_presenter.h"
#include "ui/shell/header/header.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen {

class AssistantOnBoardingComponent final : public Di::IInitializable,
                                           public System::IDisposable,
                                           public std::enable_shared_from_this<AssistantOnBoardingComponent> {
  public:
    using Ids = AssistantScreenComponentsIds;
    using IUserOnBoardingService = Services::UserOnBoarding::IUserOnBoardingService;
    using IAdsMonetizationService = Game::Services::AdsMonetization::IAdsMonetizationService;
    using IAssistantService = Services::TextSpeech::IAssistantService;
    using ITextToSpeechPlayerWrapper =
        UI::Navigation::Scenes::Main::Screens::MainAssistant::SpeechToTextPlayer::ITextToSpeechPlayerWrapper;
    using IAmbientSoundController = Game::Sounds::Ambient::IAmbientSoundController;
    using AgeCheckAlertPresenter = UI::Shell::AgeCheck::AgeCheckAlertPresenter;
    using GreetOnBoardingStep = Configs::GreetOnBoardingStep;
    using OnBoardingResponsePtr = Services::TextSpeech::OnBoardingResponsePtr;
    using ResponseConfigs = OnBoardingEnvironmentController::ResponseConfigs;
    using Interfaces = Di::Interfaces<Di::IInitializable, System::IDisposable>;
    using Inject = Di::Args<
        Di::Optional<IUserOnBoardingService>, Di::Optional<IAdsMonetizationService>, IAssistantService,
        ITextToSpeechPlayerWrapper, Di::Optional<OnBoardingEnvironmentController>,
        MainAssistantScreenStateData, AssistantMoobleResponseComponent, AssistantUserResponseComponent,
        AssistantSuggestionsComponent, AssistantRecordComponent, AssistantHeaderComponent,
        Di::Optional<UI::Shell::Header>, DotsAnimator, Di::Optional<IAmbientSoundController>,
        Di::Optional<AgeCheckAlertPresenter>, AssistantRetryAction, AssistantErrorComponent,
        Di::Id<Engine::GameObject, Ids::BOTTOM_BACKGROUND>,
        Di::Id<Engine::RectTransform, Ids::BODY_CONTAINER>, Di::Id<Engine::UI::Button, Ids::PARENT_BUTTON>,
        Di::Id<Engine::UI::Button, Ids::CHILD_BUTTON>,
        Di::Id<Engine::GameObject, Ids::ON_BOARDING_BUTTONS_CONTAINER>>;

    AssistantOnBoardingComponent(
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
        std::shared_ptr<Engine::GameObject> greetOnBoardingButtonsContainer);

    // Listens to personalisation requests and to the role buttons, once.
    void Initialize() override;
    void Dispose() override;

    // Starts the greeting onboarding when it is due; true when it has taken over the screen. Without
    // the onboarding service, the scene's stage or the age gate it never starts.
    bool TryToStartGreetOnBoarding(std::function<void()> greetAfterOnBoarding);
    // Never fails: a failure restores the chat screen and offers a retry.
    Async::Task<> GreetOnBoarding(std::function<void()> greetAfterOnBoarding);
    // The pet's first appearance; false at once when the show is off.
    Async::Task<bool> ShowOnBoardingAppearance(ResponseConfigs responseConfigs);
    Async::Task<> OnOnboardingEnd();
    void RestartOnBoarding();
    int DialogueRequestCount() const;
    static void SetUIElementsActive(std::initializer_list<Engine::GameObject*> elements, bool isActive);

    bool IsParentChosen() const noexcept { return _parentChosen; }

  private:
    Async::Task<> RunGreetOnBoarding(std::function<void()> greetAfterOnBoarding);
    Async::Task<> RoleLoop(std::function<void()> greetAfterOnBoarding);
    // Puts back what the run hid and offers the run again.
    void RecoverFromFailure(const std::string& message, std::function<void()> greetAfterOnBoarding);
    void ShowChatControls();
    void SetRoleButtonsInteractable(bool interactable);
    void HandleParentClick();
    void HandleChildClick();
    void HandleRoleClick(bool parent);
    void SetHeadersActive(bool isActive);
    void SetBodyTopOffset(float top);
    void CancelAnswer();
    Async::Task<OnBoardingResponsePtr> ResponseTask(GreetOnBoardingStep step) const;
    Async::Task<> PlayConfig(GreetOnBoardingStep step, bool animate, bool stop);
    Engine::GameObject* RecordButtonObject() const;
    Engine::GameObject* SuggestionsObject() const;
    Engine::GameObject* RequestObject() const;

    std::shared_ptr<IUserOnBoardingService> userOnBoardingService;
    std::shared_ptr<IAdsMonetizationService> adsMonetizationService;
    std::shared_ptr<IAssistantService> assistantService;
    std::shared_ptr<ITextToSpeechPlayerWrapper> textToSpeechPlayer;
    std::shared_ptr<OnBoardingEnvironmentController> onBoardingEnvironmentController;
    std::shared_ptr<MainAssistantScreenStateData> screenStateData;
    std::shared_ptr<AssistantMoobleResponseComponent> moobleResponseComponent;
    std::shared_ptr<AssistantUserResponseComponent> userResponseComponent;
    std::shared_ptr<AssistantSuggestionsComponent> suggestionsComponent;
    std::shared_ptr<AssistantRecordComponent> recordComponent;
    std::shared_ptr<AssistantHeaderComponent> headerComponent;
    Engine::Ref<UI::Shell::Header> header;
    Engine::Ref<DotsAnimator> dotsAnimator;
    std::shared_ptr<IAmbientSoundController> ambientSoundController;
    std::shared_ptr<AgeCheckAlertPresenter> ageCheckAlertPresenter;
    std::shared_ptr<AssistantRetryAction> retryAction;
    std::shared_ptr<AssistantErrorComponent> errorComponent;
    Engine::Ref<Engine::GameObject> bottomBackground;
    Engine::Ref<Engine::RectTransform> bodyContainer;
    Engine::Ref<Engine::UI::Button> onBoardingParentButton;
    Engine::Ref<Engine::UI::Button> onBoardingChildButton;
    Engine::Ref<Engine::GameObject> greetOnBoardingButtonsContainer;

    ResponseConfigs _responseConfigs;
    bool _parentChosen = false;
    bool _roleSettled = false;
    bool _tokensOut = false;
    bool _bannerHidden = false;
    std::optional<Async::CompletionSource<>> _roleClicked;
    Async::CancellationTokenSource _lifetime;
};

class AssistantOnBoardingComponentInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override {
        container.BindInterfacesAndSelfTo<AssistantOnBoardingComponent>().AsSingle().NonLazy();
    }
};

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen
