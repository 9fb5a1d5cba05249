/*
 * Gives command tests a base fixture whose constructor builds the whole scene before a test body
 * starts. It creates the screens, lights and fakes, binds them in one container, and then
 * installs, initializes and resolves the command factory, in that order. The bound fakes are the
 * same objects the fixture's fields hold, so what a command does through the container can be read
 * from those fields. IsTop, DanceScreen and Ball look up what the commands have opened or spawned.
 */
#pragma once
// The pet scene as the assistant commands see it, on a virtual loop: the scene's and the root
// stack navigators with the screens the commands open (and one more to cover them), the room's
// two lights, the disco ball's anchor and template, and recording stand-ins for the pet's
// reactions and the ambience, the root header bar and the profile's save packages; the commands'
// installer has run on the scene's container.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assistant/command/assistant_command_factory.h"
#include "assistant/command/assistant_command_installer.h"
#include "assistant/command/dance_command_screen.h"
#include "assistant/command/disco_ball.h"
#include "async/completion_source.h"
#include "di/container.h"
#include "engine/testing/ui_world.h"
#include "orders/orders_screen.h"
#include "pet/ambient/i_ambient_sound_controller.h"
#include "pet/reactions/i_reactions_view.h"
#include "profile/testing/text_saving_service.h"
#include "ui/main_scene/main_screen.h"
#include "ui/navigation/screen_template.h"
#include "ui/navigation/stack_navigator.h"
#include "ui/shell/header/header.h"
#include "ui/shell/shell_templates.h"

namespace CommandTest {

using Zorbin::Navigation::StackNavigator;
using Zorbin::Navigation::StackScreen;
using MainScreen = UI::Navigation::Scenes::Main::Screens::MainScreen;

// Any other screen that a flow may push over the dance screen.
class CoveringScreen final : public StackScreen {};

// Keeps the calls in order along with the resulting state, so a test can check both the sequence
// and whether the ambience ended up paused.
class RecordingAmbience final : public Game::Sounds::Ambient::IAmbientSoundController {
  public:
    void PlayAmbient(float fadeDuration) override {
        // std::to_string prints a float with six decimals, so a fade of 0.5 is recorded as "Play
        // 0.500000".
        calls.push_back("Play " + std::to_string(fadeDuration));
        paused = false;
    }
    Async::Task<> PauseAmbient(float fadeDuration) override {
        calls.push_back("Pause " + std::to_string(fadeDuration));
        paused = true;
        // The pause is complete on return, so a command awaiting it goes on without waiting for
        // the fade.
        return Async::CompletedTask();
    }
    // Leaves no trace in the calls and does not change the paused flag.
    Async::Task<> DisableAmbient(float) override { return Async::CompletedTask(); }

    std::vector<std::string> calls;
    bool paused = false;
};

// Records the triggers it is asked to play; a trigger's task ends with its token.
class RecordingReactions final : public Game::Mooble::View::Reactions::IReactionsView {
  public:
    // The token is kept with the trigger so that a test can see later whether that particular play
    // was cancelled.
    struct Played {
        int trigger;
        Async::CancellationToken token;
        bool loop;
        int layer;
    };

    Async::Task<> PlayTrigger(int trigger, Async::CancellationToken token, bool loop,
                              int layerIndex) override {
        // This is no coroutine, so the exception leaves the call itself and not a returned task.
        // It is thrown before the push, so a failed play is not recorded.
        if (failToPlay) throw Engine::MissingReferenceException("The pet's animator is gone");
        played.push_back({trigger, token, loop, layerIndex});
        // The task is already complete, so awaiting it returns at once; a later cancellation shows
        // only in the recorded token.
        return Async::CompletedTask();
    }
    Async::Task<> ForceStop() override {
        ++forceStops;
        return Async::CompletedTask();
    }

    // From here on the interface answers like an idle pet: tasks are complete at once, setters do
    // nothing, and queries give false or an empty list.
    Async::Task<> HandleCategoryOpen(CustomizationType) override { return Async::CompletedTask(); }
    Async::Task<> HandleCategoryClose(CustomizationType) override { return Async::CompletedTask(); }
    Async::Task<> HandleItemRemoved(CustomizationType) override { return Async::CompletedTask(); }
    Async::Task<> HandleItemApplied(CustomizationType) override { return Async::CompletedTask(); }
    Async::Task<> PlayAnimation(Game::Mooble::View::Reactions::AnimationTriggerName, bool) override {
        return Async::CompletedTask();
    }
    Async::Task<> StopLoop() override { return Async::CompletedTask(); }
    void SetFloat(Game::Mooble::View::Reactions::AnimationParam, float) override {}
    Async::Task<> PlayReactionAnimation(Game::Mooble::View::Reactions::ReactionType,
                                        const Async::CancellationTokenSource*, bool) override {
        return Async::CompletedTask();
    }
    void ResetTrigger(int) override {}
    bool CompareTriggerHash(int, int) const override { return false; }
    bool CompareTriggerHashes(std::span<const int>, int) const override { return false; }
    Async::Task<> PlayRandomInLoop(std::vector<Game::Mooble::View::Reactions::AnimationTriggerName>,
                                   Async::CancellationToken) override {
        return Async::CompletedTask();
    }
    void SetTalkingLayerWeight(float, float, Async::CancellationToken) override {}
    bool IsTalkingActive() const override { return false; }
    bool IsActive() const override { return false; }
    // Returned by reference, so the empty lists have to be fields that live as long as the fake.
    const std::vector<Game::Mooble::View::Reactions::AnimationTriggerName>& TalkingAnimationTriggers()
        const override {
        return none;
    }
    const std::vector<int>& TalkingAnimationTriggerHashes() const override { return noHashes; }

    std::vector<Played> played;
    int forceStops = 0;
    bool failToPlay = false;

  private:
    std::vector<Game::Mooble::View::Reactions::AnimationTriggerName> none;
    std::vector<int> noHashes;
};

class CommandWorld : public UiTest::UiWorld {
  protected:
    // The two lights start at different intensities, so a test can tell whether each one got back
    // its own value and not the other's.
    static constexpr float kMainIntensity = 1.0f;
    static constexpr float kAdditionalIntensity = 0.5f;
    static constexpr float kBallAnimationTime = 1.0f;

    CommandWorld() {
        loop.RunFrame();
        canvas = MakeCanvas("Canvas");
        // The canvas must exist by now, because MakeStack lays the screens' root on it. The
        // screens are passed as templates with a setup callback for each that needs buttons or
        // lights.
        sceneNavigator = MakeStack(
            "MainSceneScreens", {Zorbin::Navigation::MakeScreenTemplate<MainScreen>(
                                     "Screens/MainScreen",
                                     [](MainScreen& screen) {
                                         screen.SetClothesButton(MakeButton(
                                             "Clothes", Engine::Ref<Engine::Transform>(&screen.Transform()),
                                             {{0, 0}, {100, 100}}));
                                     }),
                                 Zorbin::Navigation::MakeScreenTemplate<DanceCommandScreen>(
                                     "Screens/DanceCommandScreen",
                                     [this](DanceCommandScreen& screen) {
                                         screen.GameObject().AddComponent<Engine::UI::GraphicRaycaster>();
                                         // The overlay's own party lights, gone with it.
                                         discoLights = Engine::GameObject::Create("DiscoLights");
                                         // The field is overwritten each time the setup runs, so
                                         // it refers to the lights of the dance screen built last.
                                         // The callback captures the fixture, which must therefore
                                         // outlive the template.
                                         screen.SetDiscoInstance(discoLights);
                                         // A square of 100 at 450 lies in the centre of the 1000
                                         // by 1000 root, away from the clothes button in the
                                         // corner.
                                         screen.SetStopButton(MakeButton(
                                             "Stop", Engine::Ref<Engine::Transform>(&screen.Transform()),
                                             {{450, 450}, {100, 100}}));
                                     }),
                                 Zorbin::Navigation::MakeScreenTemplate<CoveringScreen>("Screens/Covering")});
        rootNavigator =
            MakeStack("RootScreens",
                      {Zorbin::Navigation::MakeScreenTemplate<Game::Orders::OrdersScreen>("Root/Orders")});

        mainLight = Engine::GameObject::Create("Directional Light")->AddComponent<Engine::Light>();
        mainLight->SetIntensity(kMainIntensity);
        additionalLight = Engine::GameObject::Create("Additional Light")->AddComponent<Engine::Light>();
        additionalLight->SetIntensity(kAdditionalIntensity);
        // Starts without children; Ball relies on this and takes the first child for the spawned
        // ball.
        anchor = Engine::Ref<Engine::Transform>(&Engine::GameObject::Create("DiscoBallAnchor")->Transform());

        // Both navigators have the same type, so the id is what tells them apart when one is
        // injected.
        scene->Bind<StackNavigator>()
            .WithId(UI::NavigatorsIds::MainSceneScreens)
            .FromInstance(sceneNavigator);
        scene->Bind<StackNavigator>().WithId(UI::NavigatorsIds::RootScreens).FromInstance(rootNavigator);
        // The instances are bound as they are, so commands and tests share the same fakes.
        scene->Bind<Game::Sounds::Ambient::IAmbientSoundController>().FromInstance(ambience);
        scene->Bind<Game::Mooble::View::Reactions::IReactionsView>().FromInstance(reactions);
        scene->Bind<Services::SavingService::ISavingService>().FromInstance(saving);
        // The header is injected from the scene's container, so it is created after the bindings
        // above, and is then bound itself for the commands to find.
        auto headerObject =
            Engine::Instantiate(UI::Shell::Templates::Header(), canvas->Transform(), Di::InjectFrom(scene));
        header = headerObject->GetComponent<UI::Shell::Header>();
        scene->Bind<UI::Shell::Header>().FromInstance(header.Lock());
        // The installer receives the ball's template, its anchor and both lights directly, not
        // through bindings.
        auto installer = Engine::GameObject::Create("SceneInstallers")
                             ->AddComponent<Services::Assistant::Command::AssistantCommandInstaller>(
                                 DiscoBallTemplate(), anchor, mainLight, additionalLight);
        // All the bindings above must be in place first. The factory is resolved last, after the
        // installer has added its own bindings and the container is initialized.
        scene->Install(*installer);
        scene->Initialize();
        factory = scene->Resolve<Services::Assistant::Command::AssistantCommandFactory>();
    }
    // The body runs before any field or the base is destroyed, so whatever the container shuts
    // down can still reach the fakes, lights and navigators.
    ~CommandWorld() override { scene->Dispose(); }

    // A ball with a light of its own and the tunes named.
    static Engine::Template DiscoBallTemplate(std::vector<std::string> tunes = {"one", "two"}) {
        // The names are captured by value because the template outlives this call. Each
        // instantiation runs the callback again and makes a separate ball with its own light and
        // clips.
        return Engine::Template("DiscoBall", [tunes] {
            auto object = Engine::GameObject::Create("DiscoBall");
            auto ball = object->AddComponent<DiscoBall>();
            ball->SetAnimationTime(kBallAnimationTime);
            auto light = object->AddComponent<Engine::Light>();
            light->SetType(Engine::LightType::Point);
            // The light starts switched off, so a lit one means that something has turned it on
            // since.
            light->SetEnabled(false);
            ball->SetLight(light);
            // One clip is made per name and in the same order; an empty list gives a ball with no
            // tunes.
            std::vector<std::shared_ptr<Engine::AudioClip>> clips;
            for (const auto& tune : tunes)
                clips.push_back(Engine::AudioClip::Create(tune, 1000, 1, 1000, false));
            ball->SetMusic(object->AddComponent<Engine::AudioSource>(), std::move(clips));
            return object;
        });
    }

    std::shared_ptr<StackNavigator> MakeStack(const std::string& name,
                                              std::vector<Zorbin::Navigation::ScreenTemplate> templates) {
        // Each stack gets a sub-container of its own, shared by the navigator and the manager that
        // creates its screens, so the two stacks stay separate under one scene.
        auto own = scene->CreateSubContainer();
        auto root = MakeRect(name, canvas, {{0, 0}, {1000, 1000}});
        auto manager = std::make_shared<Zorbin::Navigation::StackScreensInstancesManager>(
            own, std::move(templates), root);
        return std::make_shared<StackNavigator>(own, manager);
    }

    template <class T>
    static bool IsTop(const StackNavigator& navigator) {
        // With no current screen the pointer is null and the cast gives null, so the answer is
        // false. A screen derived from T counts as a match too.
        auto top = navigator.Current().Lock();
        return dynamic_cast<T*>(top.get()) != nullptr;
    }
    // Holds a null pointer when another screen is on top, even if a dance screen still lies
    // beneath it.
    Engine::Ref<DanceCommandScreen> DanceScreen() const {
        auto top = sceneNavigator->Current().Lock();
        return Engine::Ref<DanceCommandScreen>(dynamic_cast<DanceCommandScreen*>(top.get()));
    }
    Engine::Ref<DiscoBall> Ball() const {
        // GetChild(0) needs a child, so an empty reference is returned before a ball has been
        // spawned.
        if (anchor->ChildCount() == 0) return {};
        return anchor->GetChild(0).GameObject().GetComponent<DiscoBall>();
    }

    // Initialized here, so it is ready when the constructor's body calls MakeStack and starts
    // binding.
    std::shared_ptr<Di::Container> scene = Di::Container::Create();
    Engine::Ref<Engine::UI::Canvas> canvas;
    std::shared_ptr<StackNavigator> sceneNavigator, rootNavigator;
    Engine::Ref<Engine::Light> mainLight, additionalLight;
    Engine::Ref<Engine::Transform> anchor;
    std::shared_ptr<RecordingAmbience> ambience = std::make_shared<RecordingAmbience>();
    std::shared_ptr<RecordingReactions> reactions = std::make_shared<RecordingReactions>();
    // Held apart from the service so that a test can read or prepare the saved texts directly. It
    // must be declared before the service, whose initializer uses it.
    std::shared_ptr<Services::SavingService::Testing::TextSavingService::Texts> savedTexts =
        std::make_shared<Services::SavingService::Testing::TextSavingService::Texts>();
    std::shared_ptr<Services::SavingService::Testing::TextSavingService> saving =
        std::make_shared<Services::SavingService::Testing::TextSavingService>(savedTexts);
    Engine::Ref<UI::Shell::Header> header;
    // Empty until a dance screen has been set up for the first time.
    Engine::Ref<Engine::GameObject> discoLights;
    // What tests get their commands from; set at the very end of the constructor.
    std::shared_ptr<Services::Assistant::Command::AssistantCommandFactory> factory;
};

}  // namespace CommandTest
