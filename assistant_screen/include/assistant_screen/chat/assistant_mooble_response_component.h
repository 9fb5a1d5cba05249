#pragma once
// The pet's answer bubble. For each answer it waits until the app has focus, runs the command the
// answer may carry, or else prepares the voice and reveals the text while the voice plays, the
// pet's jaw and talking layer following the voice's loudness, and finally reports the answer as
// presented (the chat screen then sets up the chips). It also shows the thinking dots while a
// request runs, plays the tired answer when the tokens have run out, offers replay and skip, and
// plays the scripted answers of the greeting onboarding.
//
// Flows are told apart by two cancellation sources, typing and processing: CancelAll cancels
// both and installs fresh ones, so an answer that arrives after it is never presented, and a
// cancelled wait ends quietly. Answer texts come from the relay and are shown as written, markup
// included; they never reach the log or analytics.
#include <functional>
#include <memory>
#include <string>

#include "assistant/assistant_response_received.h"
#include "assistant/command/assistant_command_factory.h"
#include "assistant/i_assistant_service.h"
#include "assistant/on_boarding_response.h"
#include "assistant/voice/i_text_to_speech_player_wrapper.h"
#include "assistant_screen/chat/assistant_error_component.h"
#include "assistant_screen/chat/assistant_record_component.h"
#include "assistant_screen/chat/assistant_retry_action.h"
#include "assistant_screen/chat/assistant_screen_components_ids.h"
#include "assistant_screen/chat/assistant_suggestions_component.h"
#include "assistant_screen/chat/assistant_user_response_component.h"
#include "assistant_screen/chat/dots_animator.h"
#include "assistant_screen/chat/main_assistant_screen_state_data.h"
#include "async/cancellation.h"
#include "async/task.h"
#include "di/injection.h"
#include "di/installer.h"
#include "di/lifecycle.h"
#include "di/signal_bus.h"
#include "engine/audio/audio_clip.h"
#include "engine/listener_list.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "foundation/services/analytics/i_analytics_service.h"
#include "foundation/services/remote_config/i_remote_config_service.h"
#include "orders/i_levels_rewards_service.h"
#include "pet/reactions/i_reactions_view.h"
#include "tween/tween_base.h"
#include "ui/navigation/navigator_ids.h"
#include "ui/navigation/stack_navigator.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen {

class AssistantMoobleResponseComponent final
    : public Di::IInitializable,
      public System::IDisposable,
      public std::enable_shared_from_this<AssistantMoobleResponseComponent> {
  public:
    using Ids = AssistantScreenComponentsIds;
    using Response = Services::TextSpeech::Response;
    using ResponsePtr = std::shared_ptr<Response>;
    using OnBoardingResponsePtr = Services::TextSpeech::OnBoardingResponsePtr;
    using IAssistantService = Services::TextSpeech::IAssistantService;
    using IAnalyticsService = Services::Analytics::IAnalyticsService;
    using IRemoteConfigService = Services::RemoteConfig::IRemoteConfigService;
    using IReactionsView = Game::Mooble::View::Reactions::IReactionsView;
    using ILevelsRewardsService = Game::Services::LevelsRewards::ILevelsRewardsService;
    using ITextToSpeechPlayerWrapper =
        UI::Navigation::Scenes::Main::Screens::MainAssistant::SpeechToTextPlayer::ITextToSpeechPlayerWrapper;
    using AssistantCommandFactory = Services::Assistant::Command::AssistantCommandFactory;
    using StackNavigator = Zorbin::Navigation::StackNavigator;
    using Interfaces = Di::Interfaces<Di::IInitializable, System::IDisposable>;
    using Inject =
        Di::Args<Di::SignalBus, DotsAnimator, IReactionsView, IRemoteConfigService, AssistantCommandFactory,
                 IAssistantService, IAnalyticsService, ITextToSpeechPlayerWrapper, ILevelsRewardsService,
                 MainAssistantScreenStateData, AssistantRetryAction, AssistantRecordComponent,
                 AssistantSuggestionsComponent, AssistantUserResponseComponent, AssistantErrorComponent,
                 Di::Id<StackNavigator, UI::NavigatorsIds::RootScreens>,
                 Di::Id<Engine::GameObject, Ids::BOTTOM_BACKGROUND>,
                 Di::Optional<Di::Id<float, Ids::SPECTRUM_MULTIPLICATION>>,
                 Di::Optional<Di::Id<float, Ids::ANIMATION_MULTIPLICATION>>,
                 Di::Optional<Di::Id<float, Ids::VOLUME_THERSHOLD>>,
                 Di::Optional<Di::Id<float, Ids::INTERPOLATION_SPEED>>,
                 Di::Id<Engine::RectTransform, Ids::MOOBLE_RESPONSE_CONTAINER>,
                 Di::Id<Engine::UI::Button, Ids::REPLAY_BUTTON>, Di::Id<Engine::UI::Button, Ids::SKIP_BUTTON>,
                 Di::Id<Engine::UI::ScrollRect, Ids::MOOBLE_RESPONSE_SCROLL>,
                 Di::Id<Engine::UI::Text, Ids::RESPONSE_TEXT>>;

    static constexpr float kContainerScaleDuration = 0.25f;

    AssistantMoobleResponseComponent(
        std::shared_ptr<Di::SignalBus> signalBus, std::shared_ptr<DotsAnimator> dotsAnimator,
        std::shared_ptr<IReactionsView> reactionsView,
        std::shared_ptr<IRemoteConfigService> remoteConfigService,
        std::shared_ptr<AssistantCommandFactory> assistantCommandService,
        std::shared_ptr<IAssistantService> assistantService,
        std::shared_ptr<IAnalyticsService> analyticsService,
        std::shared_ptr<ITextToSpeechPlayerWrapper> textToSpeechPlayer,
        std::shared_ptr<ILevelsRewardsService> levelsRewardsService,
        std::shared_ptr<MainAssistantScreenStateData> screenStateData,
        std::shared_ptr<AssistantRetryAction> retryAction,
        std::shared_ptr<AssistantRecordComponent> recordComponent,
        std::shared_ptr<AssistantSuggestionsComponent> assistantSuggestionsComponent,
        std::shared_ptr<AssistantUserResponseComponent> userResponseComponent,
        std::shared_ptr<AssistantErrorComponent> errorComponent,
        std::shared_ptr<StackNavigator> screensNavigator,
        std::shared_ptr<Engine::GameObject> bottomBackground, std::shared_ptr<float> spectrumMultiplication,
        std::shared_ptr<float> animationMultiplication, std::shared_ptr<float> volumeThreshold,
        std::shared_ptr<float> interpolationSpeed, std::shared_ptr<Engine::RectTransform> container,
        std::shared_ptr<Engine::UI::Button> replayButton, std::shared_ptr<Engine::UI::Button> skipButton,
        std::shared_ptr<Engine::UI::ScrollRect> scrollRect, std::shared_ptr<Engine::UI::Text> responseText);

    // Wires replay and skip, reads "assistantTextSpeed" and hides the bubble.
    void Initialize() override;
    // Ends every flow of this bubble.
    void Dispose() override;

    const Engine::Ref<Engine::RectTransform>& Container() const noexcept { return container; }
    const Engine::Ref<Engine::UI::Button>& ReplayButton() const noexcept { return replayButton; }
    const Engine::Ref<Engine::UI::Button>& SkipButton() const noexcept { return skipButton; }
    const Engine::Ref<Engine::UI::Text>& ResponseText() const noexcept { return responseText; }

    // Cancels the reveal and the voice of the current answer; the chat screen also hands its token
    // to the relay request.
    Async::CancellationTokenSource& ResponseTypingCancellationTokenSource() noexcept { return _typingSource; }
    void SetResponseTypingCancellationTokenSource(Async::CancellationTokenSource source) {
        _typingSource = std::move(source);
    }
    // Cancels the processing of the current answer (a source, whatever its name says).
    Async::CancellationTokenSource& ResponseProcessingCancellationToken() noexcept {
        return _processingSource;
    }
    void SetResponseProcessingCancellationToken(Async::CancellationTokenSource source) {
        _processingSource = std::move(source);
    }

    // Raised with each answer once it has been presented.
    Engine::ListenerList<void(ResponsePtr)> OnResponseProcessComplete;

    const ResponsePtr& LastResponse() const noexcept { return _lastResponse; }
    const OnBoardingResponsePtr& LastOnBoardingResponse() const noexcept { return _lastOnBoardingResponse; }

    // Shows `text` at once, as written (markup shown as text).
    void SetResponseText(const std::string& text);
    void SetResponseTextActive(bool isActive);
    void SetReplayButtonActive(bool isActive);
    void SetSkipButtonActive(bool isActive);
    void SetReplayAndSkipButtonsActive(bool replay, bool skip);

    // At once when the app has focus, else at the first frame it has; cancellable.
    Async::Task<> AwaitAppFocused(Async::CancellationToken token);
    Async::Task<> ShowThinking();
    void CancelThinking();
    // A chat answer: `force` shows the text at once without voice.
    Async::Task<> ProcessResponse(ResponsePtr response, bool force, bool withDelay);
    // A scripted answer of the greeting onboarding, still on its way or at hand, with an optional
    // prerecorded voice.
    Async::Task<> ProcessOnBoardingResponse(Async::Task<OnBoardingResponsePtr> response, bool force,
                                            bool animOnProcess, bool stopAnim);
    Async::Task<> ProcessOnBoardingResponse(OnBoardingResponsePtr response, bool force, bool animOnProcess,
                                            bool stopAnim,
                                            std::shared_ptr<Engine::AudioClip> prerecordedAudio = nullptr);
    Async::Task<> Replay(bool force);
    // The pet says it is tired; with no tired line there is nothing to say and the bottom controls
    // come back as `setUIElementsActive` asks.
    Async::Task<> ShowTired(bool setUIElementsActive);
    void Skip();
    void CancelAll();
    Async::Task<> SetMoobleResponseContainerVisibility(bool isActive);
    static void SetUIElementsActive(std::initializer_list<Engine::GameObject*> elements, bool isActive);
    void StopAnimateByVolume(int triggerHash);

  private:
    using StartCallback = std::function<void(Async::CancellationToken)>;
    using ProcessCallback = std::function<void(float)>;

    Async::Task<> ProcessText(ResponsePtr response, StartCallback onStart,
                              std::function<void()> onSpeakComplete, ProcessCallback onProcess,
                              std::shared_ptr<Engine::AudioClip> prerecordedAudioClip);
    Async::Task<> PlayOnTextProcess(ResponsePtr response, Async::CancellationToken token,
                                    ProcessCallback onProcess);
    Async::Task<> PlayAudioClipOnTextProcess(std::shared_ptr<Engine::AudioClip> clip,
                                             Async::CancellationToken token, ProcessCallback onProcess);
    // However the voice ends, the jaw closes.
    Async::Task<> CloseJawAfter(Async::Task<> playing);
    void PlayAnimationOnTextProcess(const std::string& emotion, float volume, bool stopAnim,
                                    Async::CancellationToken token);
    ProcessCallback FollowVoice(ProcessCallback onProcess);
    Async::Task<> RunCommand(ResponsePtr response,
                             std::shared_ptr<Services::Assistant::Command::IAssistantCommand> command);
    // The greeting gesture at the start of a greeting line.
    Async::Task<> PlayGreetingGesture(int emotionHash);
    bool IsGestureOrTalking(int emotionHash) const;
    void ShowPresented(bool force);
    void ShowTextAtOnce(const std::string& content);
    void ScrollToBottom();
    void HandleReplayButtonClick();
    void HandleSkipButtonClick();
    void SetRecordButtonActive(bool isActive);
    void SetBottomBackgroundActive(bool isActive);
    void SetRequestContainerActive(bool isActive);
    void SetSuggestionsActive(bool isActive);
    void SetContainerActive(bool isActive);

    std::shared_ptr<Di::SignalBus> signalBus;
    std::shared_ptr<DotsAnimator> dotsAnimator;
    std::shared_ptr<IReactionsView> reactionsView;
    std::shared_ptr<IRemoteConfigService> remoteConfigService;
    std::shared_ptr<AssistantCommandFactory> assistantCommandService;
    std::shared_ptr<IAssistantService> assistantService;
    std::shared_ptr<IAnalyticsService> analyticsService;
    std::shared_ptr<ITextToSpeechPlayerWrapper> textToSpeechPlayer;
    std::shared_ptr<ILevelsRewardsService> levelsRewardsService;
    std::shared_ptr<MainAssistantScreenStateData> screenStateData;
    std::shared_ptr<AssistantRetryAction> retryAction;
    std::shared_ptr<AssistantRecordComponent> recordComponent;
    std::shared_ptr<AssistantSuggestionsComponent> assistantSuggestionsComponent;
    std::shared_ptr<AssistantUserResponseComponent> userResponseComponent;
    std::shared_ptr<AssistantErrorComponent> errorComponent;
    // Weak: the navigator's container outlives this bubble's.
    std::weak_ptr<StackNavigator> _screensNavigator;
    Engine::Ref<Engine::GameObject> bottomBackground;
    float spectrumMultiplication = 2;
    float animationMultiplication = 500;
    float volumeThreshold = 0.00055f;
    float interpolationSpeed = 1;
    Engine::Ref<Engine::RectTransform> container;
    Engine::Ref<Engine::UI::Button> replayButton;
    Engine::Ref<Engine::UI::Button> skipButton;
    Engine::Ref<Engine::UI::ScrollRect> scrollRect;
    Engine::Ref<Engine::UI::Text> responseText;

    Async::CancellationTokenSource animateByVolumeCTS;
    std::optional<Async::CancellationTokenSource> thinkingToken;
    double textSpeed = 0.1;
    float correctedVolume = 0;
    Tween::TweenPtr typingTween;
    Tween::TweenPtr moobleResponseContainerTween;
    Async::CancellationTokenSource _typingSource;
    Async::CancellationTokenSource _processingSource;
    // Cancelled by Dispose: every flow's waits end with the bubble.
    Async::CancellationTokenSource _lifetime;
    ResponsePtr _lastResponse;
    OnBoardingResponsePtr _lastOnBoardingResponse;
};

class AssistantMoobleResponseComponentInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override {
        container.BindInterfacesAndSelfTo<AssistantMoobleResponseComponent>().AsSingle().NonLazy();
    }
};

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen
