#pragma once
// The stage of the pet's first appearance in the main scene: the gum bubble, the effects, the
// sounds and the hand pointer, the pet's and the gum's trigger animations, and the greeting
// onboarding's relay answers asked for ahead of time. It also sends the greeting onboarding's
// "greetings_step" events, which carry stage names and the role chosen, nothing of the child.
//
// The pet is moved out of sight only when the show starts (HidePetForShow) and is put back where
// it stood when a show that moved it does not finish (RestorePet), so that a child who never
// reaches the chat, or whose show broke off, still finds the pet in its room.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assistant/i_assistant_service.h"
#include "assistant/on_boarding_response.h"
#include "assistant_screen/onboarding/i_user_on_boarding_service.h"
#include "assistant_screen/onboarding/on_boarding_response_config.h"
#include "async/cancellation.h"
#include "async/task.h"
#include "di/container.h"
#include "di/injection.h"
#include "di/installer.h"
#include "di/lifecycle.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/disposable.h"
#include "engine/math/vector3.h"
#include "engine/objects/game_object.h"
#include "engine/objects/instantiate.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/ref.h"
#include "foundation/services/analytics/i_analytics_service.h"
#include "foundation/services/remote_config/i_remote_config_service.h"
#include "pet/reactions/animation_trigger_name.h"
#include "pet/reactions/i_reactions_view.h"
#include "pet/squish/bubble_gum_instance.h"
#include "pet/view/mooble_view.h"
#include "pet/view/vfx_keypoint.h"
#include "ui/components/tutorial_pointer_wrapper.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen {

enum class AppearanceAudioType {
    Landing = 0,
    Chewing = 1,
    InflateGum = 2,
    BlowUpGum = 3,
    BubblePop = 4,
    Fall = 5,
    Stunned = 6
};

struct AppearanceAudio {
    AppearanceAudioType type = AppearanceAudioType::Landing;
    std::shared_ptr<Engine::AudioClip> audioClip;
    float volume = 1;
};

struct AudioEffectSetup {
    AppearanceAudioType type = AppearanceAudioType::Landing;
    // Milliseconds; below 1 means no wait.
    std::int32_t delay = 0;
    // The effect counts as finished this many milliseconds before its clip ends.
    std::int32_t durationNegativeOffset = 0;
    float pitch = 1;
};

// The scene's objects of the show, by the identifiers the scene binds them under.
struct OnBoardingAppearanceIds {
    static constexpr char BUBBLE_GUM_ON_FLOOR_ID[] = "BUBBLE_GUM_ON_FLOOR_ID";
    static constexpr char STUNNED_HEAD_VFX_ID[] = "STUNNED_HEAD_VFX_ID";
    static constexpr char FALL_BOTTOM_VFX_ID[] = "FALL_BOTTOM_VFX_ID";
    static constexpr char BUBBLE_VFX_ID[] = "BUBBLE_VFX_ID";
    static constexpr char BUBBLE_TAP_TARGET_ID[] = "BUBBLE_TAP_TARGET_ID";
    static constexpr char BUBBLE_CONTAINER_ID[] = "BUBBLE_CONTAINER_ID";
    static constexpr char TUTORIAL_POINTER_ID[] = "TUTORIAL_POINTER_ID";
    static constexpr char EFFECTS_AUDIO_SOURCE_ID[] = "EFFECTS_AUDIO_SOURCE_ID";
    static constexpr char BUBBLE_POP_EFFECTS_AUDIO_SOURCE_ID[] = "BUBBLE_POP_EFFECTS_AUDIO_SOURCE_ID";
    static constexpr char APPEARANCE_AUDIO_ID[] = "APPEARANCE_AUDIO_ID";
    // The gum's template (a BubbleGumInstance at its root).
    static constexpr char BUBBLE_GUM_TEMPLATE_ID[] = "BUBBLE_GUM_TEMPLATE_ID";
};

class OnBoardingEnvironmentController final
    : public Di::IInitializable,
      public System::IDisposable,
      public std::enable_shared_from_this<OnBoardingEnvironmentController> {
  public:
    using Ids = OnBoardingAppearanceIds;
    using IAssistantService = Services::TextSpeech::IAssistantService;
    using IUserOnBoardingService = Services::UserOnBoarding::IUserOnBoardingService;
    using IReactionsView = Game::Mooble::View::Reactions::IReactionsView;
    using AnimationTriggerName = Game::Mooble::View::Reactions::AnimationTriggerName;
    using GreetOnBoardingStep = Configs::GreetOnBoardingStep;
    using ResponseTasks = IAssistantService::ResponseTasks;
    using ResponseConfigs =
        std::map<GreetOnBoardingStep, const Services::UserOnBoarding::OnBoardingResponseConfig*>;
    using Interfaces = Di::Interfaces<Di::IInitializable, System::IDisposable>;
    using Inject =
        Di::Args<Services::RemoteConfig::IRemoteConfigService, Services::Analytics::IAnalyticsService,
                 IUserOnBoardingService, IAssistantService, Di::Optional<Game::Mooble::View::MoobleView>,
                 IReactionsView, Di::Container,
                 Di::Optional<Services::UserOnBoarding::OnBoardingResponseConfigsSet>,
                 Di::Optional<Di::Id<Engine::Template, Ids::BUBBLE_GUM_TEMPLATE_ID>>,
                 Di::Optional<Di::Id<Engine::GameObject, Ids::BUBBLE_GUM_ON_FLOOR_ID>>,
                 Di::Optional<Di::Id<Engine::Template, Ids::STUNNED_HEAD_VFX_ID>>,
                 Di::Optional<Di::Id<Engine::Template, Ids::FALL_BOTTOM_VFX_ID>>,
                 Di::Optional<Di::Id<Engine::Template, Ids::BUBBLE_VFX_ID>>,
                 Di::Optional<Di::Id<Engine::RectTransform, Ids::BUBBLE_TAP_TARGET_ID>>,
                 Di::Optional<Di::Id<Engine::Transform, Ids::BUBBLE_CONTAINER_ID>>,
                 Di::Optional<Di::Id<UI::Components::TutorialPointerWrapper, Ids::TUTORIAL_POINTER_ID>>,
                 Di::Optional<Di::Id<Engine::AudioSource, Ids::EFFECTS_AUDIO_SOURCE_ID>>,
                 Di::Optional<Di::Id<Engine::AudioSource, Ids::BUBBLE_POP_EFFECTS_AUDIO_SOURCE_ID>>,
                 Di::Optional<Di::Id<std::vector<AppearanceAudio>, Ids::APPEARANCE_AUDIO_ID>>>;

    // Where the pet waits out of sight until it jumps in.
    static constexpr Engine::Vector3 kHiddenPetPosition{0, 20, 0};

    OnBoardingEnvironmentController(
        std::shared_ptr<Services::RemoteConfig::IRemoteConfigService> remoteConfigService,
        std::shared_ptr<Services::Analytics::IAnalyticsService> analyticsService,
        std::shared_ptr<IUserOnBoardingService> userOnBoardingService,
        std::shared_ptr<IAssistantService> assistantService,
        std::shared_ptr<Game::Mooble::View::MoobleView> moobleView,
        std::shared_ptr<IReactionsView> reactionsView, std::shared_ptr<Di::Container> container,
        std::shared_ptr<Services::UserOnBoarding::OnBoardingResponseConfigsSet> configsSet,
        std::shared_ptr<Engine::Template> bubbleGumTemplate,
        std::shared_ptr<Engine::GameObject> bubbleGumOnFloor,
        std::shared_ptr<Engine::Template> stunnedHeadVfx, std::shared_ptr<Engine::Template> fallBottomVfx,
        std::shared_ptr<Engine::Template> bubbleVfx, std::shared_ptr<Engine::RectTransform> bubbleTapTarget,
        std::shared_ptr<Engine::Transform> bubbleContainer,
        std::shared_ptr<UI::Components::TutorialPointerWrapper> tutorialPointer,
        std::shared_ptr<Engine::AudioSource> effectsAudioSource,
        std::shared_ptr<Engine::AudioSource> bubblePopAudioSource,
        std::shared_ptr<std::vector<AppearanceAudio>> appearanceAudio);

    // Reads the show's remote settings; sets the stage and asks for the answers when the greeting
    // onboarding will run.
    void Initialize() override;
    void Dispose() override;

    // Creates the gum (hidden until the show) and listens to its taps; nothing while the show is
    // off. The pet is not moved here.
    void PrepareEnvironment();
    Async::Task<> PrepareResponses();
    void ClearResponses();
    void AddResponseConfigToMap(GreetOnBoardingStep step);
    void HandleSquishingEnd();

    // The show begins: the pet goes out of sight above the room and the gum comes with it.
    void HidePetForShow();
    // The show is over: the pet stands where it stood before it.
    void MarkShowFinished();
    // Puts the pet back where it stood when a show that hid it did not finish.
    void RestorePet();

    Async::Task<> PlayOnBoardingAppearanceAnimation(AnimationTriggerName triggerName, bool loop);
    Async::Task<> MoobleJumpOut();
    Async::Task<> BlowUpGum();
    Async::Task<> ShowTapPointer(int delayMs);
    Async::Task<> GumTapsCountDown();
    Async::Task<> FallAndStandUp();
    Async::Task<> DestroyVfx(Engine::Ref<Engine::GameObject> vfx, int delayMs, bool animated);
    Async::Task<> PlayAudioEffect(AppearanceAudioType type,
                                  std::shared_ptr<Engine::AudioSource> audioSourceOverride,
                                  std::optional<AudioEffectSetup> setup);
    Async::Task<> PlayAudioClip(AppearanceAudio audio,
                                std::shared_ptr<Engine::AudioSource> audioSourceOverride,
                                std::optional<AudioEffectSetup> setup);
    Async::Task<> PlayAudioEffectsInRow(std::vector<AudioEffectSetup> audioSetups,
                                        std::shared_ptr<Engine::AudioSource> audioSourceOverride);
    void StopEffect(AppearanceAudioType type,
                    std::shared_ptr<Engine::AudioSource> audioSourceOverride = nullptr);
    void TrackGreetingsStepStartEvent(const std::string& stepName);
    void TrackGreetingsStepEndEvent(const std::string& stepName, const std::string& selectedOption);

    bool IsRequestsSend() const noexcept { return _isRequestsSend; }
    const ResponseTasks& GetResponseTasks() const noexcept { return _responseTasks; }
    const ResponseConfigs& GetResponseConfigs() const noexcept { return _responseConfigs; }
    bool IsOnBoardingAppearanceEnabled() const noexcept { return _isOnBoardingAppearanceEnabled; }
    bool HideBannerOnOnBoardingGreeting() const noexcept { return _hideBannerOnOnBoardingGreeting; }
    std::int32_t BubbleTapsCount() const noexcept { return bubbleTapsCount; }
    std::int32_t TargetBubbleTapsCount() const noexcept { return targetBubbleTapsCount; }
    const Engine::Ref<Game::Squishing::BubbleGumInstance>& BubbleGum() const noexcept {
        return bubbleGumInstance;
    }
    bool IsPetHidden() const noexcept { return _petOrigin.has_value(); }

  private:
    Engine::Ref<Engine::Transform> PetTransform() const;
    std::shared_ptr<Engine::AudioSource> SourceOr(const std::shared_ptr<Engine::AudioSource>& override) const;
    Engine::Ref<Engine::GameObject> SpawnVfx(const std::shared_ptr<Engine::Template>& vfx,
                                             Engine::Transform* parent);
    Async::Task<> Wait(int ms);

    std::shared_ptr<Services::RemoteConfig::IRemoteConfigService> remoteConfigService;
    std::shared_ptr<Services::Analytics::IAnalyticsService> analyticsService;
    std::shared_ptr<IUserOnBoardingService> userOnBoardingService;
    std::shared_ptr<IAssistantService> assistantService;
    Engine::Ref<Game::Mooble::View::MoobleView> moobleView;
    std::shared_ptr<IReactionsView> reactionsView;
    std::weak_ptr<Di::Container> container;
    std::shared_ptr<Services::UserOnBoarding::OnBoardingResponseConfigsSet> configsSet;
    std::shared_ptr<Engine::Template> bubbleGumTemplate;
    Engine::Ref<Engine::GameObject> bubbleGumOnFloor;
    std::shared_ptr<Engine::Template> stunnedHeadVfx, fallBottomVfx, bubbleVfx;
    Engine::Ref<Engine::RectTransform> bubbleTapTarget;
    Engine::Ref<Engine::Transform> bubbleContainer;
    Engine::Ref<UI::Components::TutorialPointerWrapper> tutorialPointer;
    std::shared_ptr<Engine::AudioSource> effectsAudioSource, bubblePopAudioSource;
    std::vector<AppearanceAudio> appearanceAudio;

    Engine::Ref<Game::Squishing::BubbleGumInstance> bubbleGumInstance;
    std::int32_t bubbleTapsCount = 0;
    std::int32_t targetBubbleTapsCount = 5;
    std::optional<AppearanceAudioType> currentAudioType;
    bool _isRequestsSend = false;
    ResponseTasks _responseTasks;
    ResponseConfigs _responseConfigs;
    bool _isOnBoardingAppearanceEnabled = false;
    bool _hideBannerOnOnBoardingGreeting = false;
    // Where the pet stood before the show hid it; set only while a show that moved it runs.
    std::optional<Engine::Vector3> _petOrigin;
    Async::CancellationTokenSource _lifetime;
};

class OnBoardingAppearanceComponentInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override {
        container.BindInterfacesAndSelfTo<OnBoardingEnvironmentController>().AsSingle().NonLazy();
    }
};

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen
