#pragma once
// The chat screen, the pet's home in the "Main" scene: the child talks or types to the pet, hears
// it answer and taps the suggested replies. The screen orchestrates its components, which live in
// its own container (MainAssistantScreenComponentsInstaller, on the template's root, is run into
// that container when the screen is made): the microphone panel, the request and answer bubbles,
// the chips, the error panel, the header buttons, the mini shop and the greeting onboarding.
//
// A turn (record or chip, then the request, then the answer) runs one at a time: text that
// arrives while a request is in flight waits for it and is sent next (the latest such text wins),
// so no answer is cut off and analytics count only requests made. Analytics and logs carry the
// kind and size of what the child said, never the words.
#include <memory>
#include <optional>
#include <string>

#include "ads_analytics/ads_monetization/i_ads_monetization_service.h"
#include "assistant/command/assistant_command_factory.h"
#include "assistant/command/i_assistant_command.h"
#include "assistant/i_assistant_service.h"
#include "assistant/tokens/i_tokens_service.h"
#include "assistant/voice/i_text_to_speech_player_wrapper.h"
#include "assistant_screen/chat/assistant_error_component.h"
#include "assistant_screen/chat/assistant_header_component.h"
#include "assistant_screen/chat/assistant_mooble_response_component.h"
#include "assistant_screen/chat/assistant_on_boarding_component.h"
#include "assistant_screen/chat/assistant_record_component.h"
#include "assistant_screen/chat/assistant_retry_action.h"
#include "assistant_screen/chat/assistant_suggestions_component.h"
#include "assistant_screen/chat/assistant_user_response_component.h"
#include "assistant_screen/chat/main_assistant_screen_state_data.h"
#include "assistant_screen/offers/assistant_tokens_offer_component.h"
#include "assistant_screen/onboarding/i_user_on_boarding_service.h"
#include "async/cancellation.h"
#include "async/completion_source.h"
#include "async/task.h"
#include "di/signal_bus.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer.h"
#include "engine/objects/game_object.h"
#include "engine/objects/ref.h"
#include "engine/ui/canvas_group.h"
#include "foundation/services/analytics/i_analytics_service.h"
#include "foundation/services/bootstrap/i_game_bootstrap_service.h"
#include "foundation/services/permissions/i_permission_service.h"
#include "foundation/services/remote_config/i_remote_config_service.h"
#include "orders/i_levels_rewards_service.h"
#include "pet/ambient/i_ambient_sound_controller.h"
#include "pet/camera/i_camera_by_keypoints_adjuster.h"
#include "pet/camera/main_scene_camera_keypoint_type.h"
#include "pet/reactions/i_reactions_view.h"
#include "ui/navigation/queue_navigator.h"
#include "ui/navigation/stack_screen.h"
#include "ui/shell/header/header.h"
#include "ui/shell/header/header_setup.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen {

class MainAssistantScreen final : public Zorbin::Navigation::StackScreen {
  public:
    using Response = Services::TextSpeech::Response;
    using ResponsePtr = std::shared_ptr<Response>;
    using CommandPtr = std::shared_ptr<Services::Assistant::Command::IAssistantCommand>;
    using TokensUpdateData = Services::Tokens::TokensUpdateData;
    using PermissionType = Services::Permissions::PermissionType;

    static constexpr char PitchShiftParam[] = "PitchShift";

    void Inject(Di::Container& container) override;

    void OnBecameActive(Zorbin::Navigation::Action onComplete) override;
    void OnBecameInactive(Zorbin::Navigation::Action onComplete) override;

    // For the tutorials.
    MainAssistantScreenStateData& ScreenStateData() const { return *screenStateData; }
    AssistantTokensOfferComponent& TokensOfferComponent() const { return *tokensOfferComponent; }
    AssistantRecordComponent& RecordComponent() const { return *recordComponent; }
    AssistantMoobleResponseComponent& MoobleResponseComponent() const { return *moobleResponseComponent; }
    AssistantUserResponseComponent& UserResponseComponent() const { return *userResponseComponent; }
    AssistantSuggestionsComponent& SuggestionsComponent() const { return *suggestionsComponent; }
    AssistantHeaderComponent& HeaderComponent() const { return *headerComponent; }
    AssistantErrorComponent& ErrorComponent() const { return *errorComponent; }
    AssistantRetryAction& RetryAction() const { return *retryAction; }
    // The running chip command's end, else a completed task.
    Async::Task<> AssistantCommandAwaiter() const;
    bool IsAssistantMiniShopEnabled() const noexcept { return _isAssistantMiniShopEnabled; }
    void SetIsAssistantMiniShopEnabled(bool value) noexcept { _isAssistantMiniShopEnabled = value; }
    // Whether a request is on its way or its answer is being presented.
    bool IsRequestInFlight() const noexcept { return _requestInFlight; }

    // Stops whatever the chat does and returns to the idle layout; never fails.
    Async::Task<> CancelAll();
    Async::Task<> Greet();
    Async::Task<> GreetAfterOnBoarding();
    Async::Task<bool> CheckTokensAvailability(bool withAnimation);
    Async::Task<bool> MiniShopFlow();
    // Until tokens are back or the screen goes inactive; a second call joins the running wait.
    Async::Task<> ShowMiniShop();
    void SetupPitch();
    Async::Task<> HandleClothButtonClick();
    Async::Task<> OnTokensButtonClick();
    void OnSettingsOpen();
    void OnSettingsClose();

    // The turn.
    void HandleRecordButtonClick();
    Async::Task<bool> CheckPermission(PermissionType type);
    void OnRecordFinishedHandler(std::string text);
    Async::Task<> OnRecordFinished(std::string text);
    void OnSuggestionSelected(const std::string& text, const std::string& emoji, CommandPtr command);
    void SetFinalText(const std::string& text, const std::string& emoji);
    Async::Task<> SendRequest(std::string text);
    void SayHm();
    void HandleSpeechToTextError(std::string message, int code);

  protected:
    void OnDestroy() override;

  private:
    struct Pending {
        std::string text;
        std::string emoji;
        std::string type;
    };

    Async::Task<> Create();
    Async::Task<> BecomeActive(Zorbin::Navigation::Action onComplete);
    Async::Task<> RecordFlow();
    Async::Task<> SuggestionFlow(std::string text, std::string emoji, CommandPtr command);
    Async::Task<> RunCommand(CommandPtr command);
    Async::Task<> WaitForTokens(Async::CancellationToken token);
    // While the reward chest's presentation is up.
    Async::Task<> WaitWhileRewardsShow(Async::CancellationToken token);
    // Sends `pending` as a request made now, or keeps it for when the running one has ended.
    Async::Task<> Send(Pending pending);
    void TrackRequest(const Pending& pending);
    void ReturnToIdleLayout();
    void SetBottomInteractable(bool interactable);
    void AddHeaderSetup();
    void RemoveHeaderSetup();
    void PushCameraKeypoint();
    void PopCameraKeypoint();
    void OnResponseProcessComplete(ResponsePtr response);
    void OnTokenUpdate(TokensUpdateData data);
    void OnPitchSignal();
    Services::TextSpeech::SpeechToText* SpeechToText() const;
    Async::CancellationToken Lifetime() { return DestroyCancellationToken(); }

    std::shared_ptr<Di::Container> _container;
    std::shared_ptr<MainAssistantScreenStateData> screenStateData;
    std::shared_ptr<Game::Sounds::Ambient::IAmbientSoundController> ambientSoundController;
    std::shared_ptr<Di::SignalBus> signalBus;
    std::shared_ptr<Game::Services::AdsMonetization::IAdsMonetizationService> adsMonetizationService;
    std::shared_ptr<MainAssistant::SpeechToTextPlayer::ITextToSpeechPlayerWrapper> textToSpeechPlayer;
    std::shared_ptr<Services::UserOnBoarding::IUserOnBoardingService> userOnBoardingService;
    std::shared_ptr<Game::Services::LevelsRewards::ILevelsRewardsService> levelsRewardsService;
    std::shared_ptr<Services::RemoteConfig::IRemoteConfigService> remoteConfigService;
    std::shared_ptr<Services::Permissions::IPermissionService> permissionService;
    std::shared_ptr<Services::Analytics::IAnalyticsService> analyticsService;
    std::shared_ptr<Game::Services::Bootstrap::IBootstrapService> bootstrapService;
    std::shared_ptr<Services::TextSpeech::IAssistantService> assistantService;
    std::shared_ptr<Services::Tokens::ITokensService> tokensService;
    std::shared_ptr<UI::Shell::Header> header;
    std::shared_ptr<Zorbin::Navigation::QueueNavigator> _modalsNavigator;
    std::shared_ptr<Game::Mooble::View::Reactions::IReactionsView> reactionsView;
    std::shared_ptr<
        Game::CameraKeypoints::ICameraByKeypointsAdjuster<Game::CameraKeypoints::MainSceneCameraKeypointType>>
        cameraAdjuster;
    std::shared_ptr<Services::Assistant::Command::AssistantCommandFactory> assistantCommandService;
    std::shared_ptr<AssistantRecordComponent> recordComponent;
    std::shared_ptr<AssistantOnBoardingComponent> onBoardingComponent;
    std::shared_ptr<AssistantMoobleResponseComponent> moobleResponseComponent;
    std::shared_ptr<AssistantUserResponseComponent> userResponseComponent;
    std::shared_ptr<AssistantSuggestionsComponent> suggestionsComponent;
    std::shared_ptr<AssistantHeaderComponent> headerComponent;
    std::shared_ptr<AssistantErrorComponent> errorComponent;
    std::shared_ptr<AssistantRetryAction> retryAction;
    std::shared_ptr<AssistantTokensOfferComponent> tokensOfferComponent;
    std::shared_ptr<Engine::AudioSource> _audioSource;
    std::shared_ptr<Engine::AudioSource> _hmmAudioSource;
    std::shared_ptr<Engine::Audio::AudioMixer> _mixer;
    Engine::Ref<Engine::UI::CanvasGroup> bottomContainerCanvasRenderer;
    Engine::Ref<Engine::GameObject> bottomBackground;
    std::optional<Async::CompletionSource<>> assistantCommandCompletionSource;
    bool _isAssistantMiniShopEnabled = false;

    // Added at most once: removed when the screen goes inactive or away.
    UI::Shell::HeaderSetupPtr _headerSetup;
    bool _headerSetupAdded = false;
    bool _keypointPushed = false;
    // Cancelled when the screen goes inactive: ends the mini shop's wait.
    Async::CancellationTokenSource _activeSource;
    std::optional<Async::Task<>> _miniShopWait;
    bool _requestInFlight = false;
    std::optional<Pending> _queued;
    bool _created = false;
};

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen
