#pragma once
// The answer bubble in the chat screen's container: the drawn bubble, chips and bottom strip beside
// the other components' template objects, the real sibling components, and scripted stand-ins for
// the pet's animations and voice. Tests drive it on the virtual clock.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assistant/assistant_response_received.h"
#include "assistant/command/assistant_command_factory.h"
#include "assistant/voice/i_text_to_speech_player_wrapper.h"
#include "assistant_screen/chat/assistant_error_component.h"
#include "assistant_screen/chat/assistant_mooble_response_component.h"
#include "assistant_screen/chat/assistant_record_component.h"
#include "assistant_screen/chat/assistant_retry_action.h"
#include "assistant_screen/chat/assistant_suggestions_component.h"
#include "assistant_screen/chat/assistant_user_response_component.h"
#include "assistant_screen/chat/chat_bubble_templates.h"
#include "assistant_screen/chat/main_assistant_screen_state_data.h"
#include "async/waits.h"
#include "chat_test_world.h"
#include "di/signal_bus.h"
#include "engine/animation/animator.h"
#include "orders/testing/queued_rewards.h"
#include "pet/reactions/animation_trigger_name.h"
#include "pet/reactions/i_reactions_view.h"
#include "ui/navigation/navigator_ids.h"
#include "ui/navigation/screen_template.h"
#include "ui/navigation/stack_navigator.h"
#include "ui/settings/settings_screen_base.h"

namespace ChatTest {

using Game::Mooble::View::Reactions::AnimationParam;
using Game::Mooble::View::Reactions::AnimationTriggerName;

// The pet's animation front: records what it is asked; a gesture lasts one second.
class RecordingPetReactions final : public Game::Mooble::View::Reactions::IReactionsView {
  public:
    // Not a coroutine, so a set failure is thrown by the call itself rather than carried in the
    // returned task. The trigger is recorded first and shows up even when the animation fails.
    Async::Task<> PlayAnimation(AnimationTriggerName trigger, bool) override {
        animations.push_back(trigger);
        if (failure) throw std::runtime_error(*failure);
        return Async::DelaySeconds(1);
    }
    // Remembers only the latest trigger and completes at once, so the trigger counts as current
    // until it is reset or replaced.
    Async::Task<> PlayTrigger(int trigger, Async::CancellationToken, bool, int) override {
        lastTrigger = trigger;
        return Async::CompletedTask();
    }
    Async::Task<> ForceStop() override {
        ++forceStops;
        return Async::CompletedTask();
    }
    Async::Task<> StopLoop() override {
        ++stopLoops;
        return Async::CompletedTask();
    }
    void SetFloat(AnimationParam param, float value) override {
        // Values for other parameters are dropped.
        if (param == AnimationParam::JawOpen) jaw = value;
    }
    // The weight applies at once, without a fade, so IsTalkingActive() changes with the same call.
    void SetTalkingLayerWeight(float weight, float, Async::CancellationToken) override { talking = weight; }
    void ResetTrigger(int trigger) override {
        // Only the current trigger can be cleared: after PlayTrigger(5), ResetTrigger(3) leaves 5
        // in place.
        if (lastTrigger == trigger) lastTrigger.reset();
    }
    // An empty optional equals no int, so this is false until a trigger has been played.
    bool CompareTriggerHash(int hash, int) const override { return lastTrigger == hash; }
    bool CompareTriggerHashes(std::span<const int> hashes, int) const override {
        for (int hash : hashes)
            if (lastTrigger == hash) return true;
        return false;
    }
    Async::Task<> HandleCategoryOpen(CustomizationType) override { return Async::CompletedTask(); }
    Async::Task<> HandleCategoryClose(CustomizationType) override { return Async::CompletedTask(); }
    Async::Task<> HandleItemRemoved(CustomizationType) override { return Async::CompletedTask(); }
    Async::Task<> HandleItemApplied(CustomizationType) override { return Async::CompletedTask(); }
    Async::Task<> PlayReactionAnimation(Game::Mooble::View::Reactions::ReactionType,
                                        const Async::CancellationTokenSource*, bool) override {
        return Async::CompletedTask();
    }
    Async::Task<> PlayRandomInLoop(std::vector<AnimationTriggerName>, Async::CancellationToken) override {
        return Async::CompletedTask();
    }
    bool IsTalkingActive() const override { return talking > 0; }
    bool IsActive() const override { return false; }
    const std::vector<AnimationTriggerName>& TalkingAnimationTriggers() const override { return none; }
    const std::vector<int>& TalkingAnimationTriggerHashes() const override { return noHashes; }

    std::vector<AnimationTriggerName> animations;
    // Set: every animation fails with it.
    std::optional<std::string> failure;
    std::optional<int> lastTrigger;
    int forceStops = 0;
    int stopLoops = 0;
    float jaw = 0;
    float talking = 0;

  private:
    // The two getters return references, so the empty lists have to be members that live as long
    // as this object.
    std::vector<AnimationTriggerName> none;
    std::vector<int> noHashes;
};

// The pet's voice: each play lasts `frames` frames at `loudness`, ends early when cancelled, or
// fails when told to.
class ScriptedVoice final : public UI::Navigation::Scenes::Main::Screens::MainAssistant::SpeechToTextPlayer::
                                ITextToSpeechPlayerWrapper {
  public:
    using ResponsePtr = UI::Navigation::Scenes::Main::Screens::MainAssistant::SpeechToTextPlayer::ResponsePtr;

    void Initialize(Services::TextSpeech::TextToSpeech&) override {}
    void SetAudioSource(std::shared_ptr<Engine::AudioSource>) override {}
    // The token is ignored: when prepared is false, cancelling does not end the wait, only
    // completing the source does. This lets a test finish preparation after a cancellation.
    Async::Task<> Prepare(ResponsePtr, Async::CancellationToken) override {
        ++prepares;
        return prepared ? Async::CompletedTask() : preparing.Task();
    }
    Async::Task<> PrepareTemporaryFile(ResponsePtr, Async::CancellationToken) override {
        return Async::CompletedTask();
    }
    // The play is counted before the failure is thrown, so plays counts attempts and not
    // successes. As this is no coroutine, the exception leaves the call directly.
    Async::Task<> Play(ResponsePtr, Async::CancellationToken token, PlayCallback onPlay) override {
        ++plays;
        if (failure) throw std::runtime_error(*failure);
        return Speak(frames, loudness, token, std::move(onPlay), &speaking);
    }
    // Ready-made clips have their own counter and are not affected by failure.
    Async::Task<> Play(std::shared_ptr<Engine::AudioClip>, Async::CancellationToken token,
                       PlayCallback onPlay) override {
        ++clipPlays;
        return Speak(frames, loudness, token, std::move(onPlay), &speaking);
    }
    void ClearTemporaryClips() override {}

    int frames = 30;
    float loudness = 0.25f;
    std::optional<std::string> failure;
    // False: Prepare waits for `preparing`.
    bool prepared = true;
    Async::CompletionSource<> preparing;
    int prepares = 0, plays = 0, clipPlays = 0;
    // True from the start of a play until its coroutine ends, for whatever reason.
    bool speaking = false;

  private:
    // The settings are passed by value, so changing frames or loudness affects the next play and
    // not the current one. Only the flag is reached through a pointer, so the voice must outlive
    // its plays.
    static Async::Task<> Speak(int frames, float loudness, Async::CancellationToken token,
                               PlayCallback onPlay, bool* speaking) {
        *speaking = true;
        // Clears the flag in a destructor, so it falls on a normal end, on an exception from the
        // wait and when the coroutine is destroyed halfway.
        struct Done {
            bool* speaking;
            ~Done() { *speaking = false; }
        } done{speaking};
        // With 30 frames on a 60 Hz clock one play lasts 0.5 s. Cancellation is seen here between
        // frames, and the token also goes to the wait itself.
        for (int i = 0; i < frames && !token.IsCancellationRequested(); ++i) {
            co_await Async::NextFrame(Async::PlayerLoopTiming::Update, token);
            // Reported after each frame's wait, so the jaw gets its first value a frame into the
            // play; with frames at 0 the callback is never called.
            onPlay(loudness);
        }
    }
};

class AnswerBubbleWorld : public ChatWorld {
  protected:
    using Bubble = AssistantMoobleResponseComponent;
    // Seconds per revealed character. The component gets it through the remote configuration and
    // RunThrough uses the same constant, so the two cannot drift apart.
    static constexpr double kTextSpeed = 0.02;

    // `installMore` binds what a test adds to the chat's container before it is initialised.
    explicit AnswerBubbleWorld(
        std::function<void(Di::Container&, Engine::Transform& root)> installMore = {}) {
        auto& root = canvas->GameObject().Transform();
        // A phone's chat: the answer above the chips, the bottom strip under the microphone.
        bottomBackground = MakeRect("BottomBackground", root, {0, 0, 1000, 160});
        // Moved to the front of the sibling list so that the strip lies behind the other panels.
        bottomBackground->SetAsFirstSibling();
        auto chipArea = Templates::MakeSuggestionsArea(*MakeRect("Suggestions", root, {60, 160, 880, 420}));
        bubble = Templates::MakeAnswerBubble(*MakeRect("MoobleResponse", root, {60, 600, 880, 280}));
        BindId<Engine::RectTransform>(Ids::SUGGESTION_CONTAINER, chipArea.container);
        BindId<Engine::RectTransform>(Ids::SUGGESTION_INSTANCES_CONTAINER, chipArea.instancesContainer);
        BindId<Engine::UI::ScrollRect>(Ids::SUGGESTIONS_SCROLL, chipArea.scroll);
        container->Bind<Engine::Template>()
            .WithId(Ids::SUGGESTION_TEMPLATE)
            .FromValue(Templates::SuggestionChip());
        BindId<Engine::RectTransform>(Ids::MOOBLE_RESPONSE_CONTAINER, bubble.container);
        BindId<Engine::UI::ScrollRect>(Ids::MOOBLE_RESPONSE_SCROLL, bubble.scroll);
        BindId<Engine::UI::Text>(Ids::RESPONSE_TEXT, bubble.responseText);
        BindId<Engine::UI::Button>(Ids::REPLAY_BUTTON, bubble.replayButton);
        BindId<Engine::UI::Button>(Ids::SKIP_BUTTON, bubble.skipButton);
        container->Bind<Engine::GameObject>()
            .WithId(Ids::BOTTOM_BACKGROUND)
            .FromInstance(Engine::Ref<Engine::GameObject>(bottomBackground->GameObject()).Lock());
        // The dots come with the drawn bubble, so the component animates the very object the tests
        // look at.
        container->BindInstance<DotsAnimator>(bubble.dots.Lock());

        // The parental check of the error panel's report, on the alerts queue over the chat.
        InstallAgeCheck(*container, canvas->Transform());
        container->BindInstance<IAssistantReportPlatform>(std::make_shared<NoReports>());

        container->Install<Di::SignalBusInstaller>();
        container->DeclareSignal<Services::TextSpeech::AssistantResponseReceived>().OptionalSubscriber();
        // The root stack, where the header opens the settings page over the chat.
        auto rootContainer = container->CreateSubContainer();
        auto rootManager = std::make_shared<Zorbin::Navigation::StackScreensInstancesManager>(
            rootContainer,
            std::vector<Zorbin::Navigation::ScreenTemplate>{
                Zorbin::Navigation::MakeScreenTemplate<SettingsPage>("Root/Settings")},
            MakeRect("RootScreens", root, {0, 0, 1000, 1000}));
        // Gives the settings page a stack of its own on a sub-container, apart from the chat's
        // bindings.
        rootScreens = std::make_shared<Zorbin::Navigation::StackNavigator>(rootContainer, rootManager);
        container->Bind<Zorbin::Navigation::StackNavigator>()
            .WithId(UI::NavigatorsIds::RootScreens)
            .FromInstance(rootScreens);
        // Bound as a null pointer: the id has a binding, but no main-scene stack stands behind it.
        container->Bind<Zorbin::Navigation::StackNavigator>()
            .WithId(UI::NavigatorsIds::MainSceneScreens)
            .FromInstance(std::shared_ptr<Zorbin::Navigation::StackNavigator>());
        container->Bind<Services::Assistant::Command::AssistantCommandFactory>().AsSingle();
        // The container receives the same objects the fixture holds, so voice->failure or
        // rewards->presenting set in a test reach the component.
        container->BindInstance<Game::Mooble::View::Reactions::IReactionsView>(reactions);
        container->BindInstance<Bubble::ITextToSpeechPlayerWrapper>(voice);
        container->BindInstance<Game::Services::LevelsRewards::ILevelsRewardsService>(rewards);
        // Set before the components are installed and initialised, so the speed is in place
        // whenever they read it. The configuration holds text, hence the conversion to "0.020000".
        remote->values["assistantTextSpeed"] =
            Services::RemoteConfig::ParameterVariant(std::to_string(kTextSpeed));

        container->Install<MainAssistantScreenStateDataInstaller>();
        container->Install<AssistantRetryActionInstaller>();
        container->Install<AssistantSuggestionsComponentInstaller>();
        container->Install<AssistantRecordComponentInstaller>();
        container->Install<AssistantUserResponseComponentInstaller>();
        container->Install<AssistantErrorComponentInstaller>();
        container->Install<AssistantMoobleResponseComponentInstaller>();
        if (installMore) installMore(*container, root);
        // Everything has to be bound by this point, including what installMore adds; the
        // components are resolved only afterwards.
        container->Initialize();
        component = container->Resolve<Bubble>();
        chips = container->Resolve<AssistantSuggestionsComponent>();
        errorPanel = container->Resolve<AssistantErrorComponent>();
        record = container->Resolve<AssistantRecordComponent>();
        container->Resolve<Di::SignalBus>()->Subscribe<Services::TextSpeech::AssistantResponseReceived>(
            Engine::Delegate<void(const Services::TextSpeech::AssistantResponseReceived&)>(
                [this](const Services::TextSpeech::AssistantResponseReceived& signal) {
                    // Notes the count each answered turn carries; tired and scripted lines are
                    // expected to leave this list empty.
                    received.push_back(signal.responseCount);
                }));
        // Notes the text each time the component reports a finished response, which is when the
        // chat would offer its chips.
        component->OnResponseProcessComplete.Add(Engine::Delegate<void(Bubble::ResponsePtr)>(
            [this](Bubble::ResponsePtr response) { presented.push_back(response->Content); }));
        // Lets start-up work that waits for a frame finish before the test body begins.
        loop.RunFrame();
    }
    // Disposed while the fixture's members still exist, because the handlers above capture this
    // and write to them. Members of a derived fixture are already gone by then.
    ~AnswerBubbleWorld() override { container->Dispose(); }

    // Binds by type and id together, since the chat has several objects of one type, such as the
    // replay and skip buttons.
    template <class T>
    void BindId(const char* id, const Engine::Ref<T>& object) {
        container->Bind<T>().WithId(id).FromInstance(object.Lock());
    }

    // Makes a new response on each call, so two answers with the same text are still separate
    // objects.
    static Bubble::ResponsePtr Answer(std::string content,
                                      std::vector<Services::TextSpeech::Suggestion> s = {}) {
        auto answer = std::make_shared<Response>();
        answer->Content = std::move(content);
        answer->Suggestions = std::move(s);
        return answer;
    }
    std::string ShownAnswer() const { return bubble.responseText->ShownText(); }
    // Past the voice and the reveal of `text`.
    void RunThrough(const std::string& text) {
        // Voice and reveal times are added although the two may overlap, which gives an upper
        // bound: 45 characters make 30 / 60 + 0.02 * 45 + 0.2 = 1.6 s. The size is in bytes, so
        // text outside ASCII only waits longer.
        loop.RunFor(voice->frames / 60.0 + kTextSpeed * static_cast<double>(text.size()) + 0.2);
    }

    // An empty page is enough: the tests only need something of the settings type on top of the
    // root stack.
    class SettingsPage final
        : public UI::Navigation::Scenes::Main::Screens::SettingsScreen::SettingsScreenBase {};

    // Answers with fixed values and opens nothing, so a report from the error panel has no effect
    // outside the test.
    class NoReports final : public IAssistantReportPlatform {
      public:
        std::string PlatformName() override { return "Android"; }
        std::string AdvertisingId() override { return {}; }
        std::string InstallId() override { return {}; }
        void OpenLink(const std::string&) override {}
    };

    Engine::Ref<Engine::RectTransform> bottomBackground;
    Templates::AnswerBubble bubble;
    // Created by member initialisers, before the constructor body binds them; tests can adjust
    // them from then on.
    std::shared_ptr<RecordingPetReactions> reactions = std::make_shared<RecordingPetReactions>();
    std::shared_ptr<ScriptedVoice> voice = std::make_shared<ScriptedVoice>();
    std::shared_ptr<Game::Services::LevelsRewards::Testing::QueuedRewards> rewards =
        std::make_shared<Game::Services::LevelsRewards::Testing::QueuedRewards>();
    std::shared_ptr<Zorbin::Navigation::StackNavigator> rootScreens;
    // The real components, filled in only after the container is initialised.
    std::shared_ptr<Bubble> component;
    std::shared_ptr<AssistantSuggestionsComponent> chips;
    std::shared_ptr<AssistantErrorComponent> errorPanel;
    std::shared_ptr<AssistantRecordComponent> record;
    // Both lists grow over the whole test and are never cleared here, so checks that follow
    // several answers see all of them in order.
    std::vector<int> received;
    std::vector<std::string> presented;
};

}  // namespace ChatTest
