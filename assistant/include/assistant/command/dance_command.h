#pragma once
// The pet dances in disco light: the ambience pauses, the room's two lights fade out, the disco
// ball comes in with its music, the pet loops its "Disco" animation and the dance screen offers a
// stop button. The dance ends when the child presses it, when that screen goes, or after 30 s of
// scaled time; then the lights fade back to where they were, the ball goes out (and is destroyed
// once its animation time has passed), the ambience comes back and the dance screen is closed:
// at once when it is on top, otherwise as soon as it is on top again, never another screen. Every
// way out (the end, a failure, a cancellation) undoes what the dance had changed; a failure then
// still faults the task.
#include <exception>
#include <memory>
#include <optional>

#include "assistant/command/base_assistant_command.h"
#include "assistant/command/dance_command_screen.h"
#include "assistant/command/disco_ball.h"
#include "async/cancellation.h"
#include "di/container.h"
#include "di/injection.h"
#include "engine/objects/instantiate.h"
#include "engine/objects/ref.h"
#include "engine/objects/transform.h"
#include "engine/rendering/light.h"
#include "pet/ambient/i_ambient_sound_controller.h"
#include "pet/reactions/i_reactions_view.h"
#include "ui/navigation/navigator_ids.h"
#include "ui/navigation/stack_navigator.h"

class DanceCommand final : public Services::Assistant::Command::BaseAssistantCommand {
  public:
    // The ball's template and its anchor are both bound under this id.
    static constexpr char DiscoBallId[] = "DiscoBall";
    static constexpr char MainSceneLightId[] = "MainSceneLight";
    static constexpr char MainSceneAdditionalLightId[] = "MainSceneAdditionalLight";
    static constexpr double kDanceSeconds = 30;
    static constexpr float kLightsFadeSeconds = 2;
    static constexpr float kAmbientFadeOutSeconds = 1.0f;
    static constexpr float kAmbientFadeInSeconds = 0.5f;

    using StackNavigator = Zorbin::Navigation::StackNavigator;
    using IAmbientSoundController = Game::Sounds::Ambient::IAmbientSoundController;
    using IReactionsView = Game::Mooble::View::Reactions::IReactionsView;
    using Inject = Di::Args<Di::Container, IAmbientSoundController, Di::Id<Engine::Transform, DiscoBallId>,
                            Di::Id<Engine::Template, DiscoBallId>, Di::Id<Engine::Light, MainSceneLightId>,
                            Di::Id<Engine::Light, MainSceneAdditionalLightId>,
                            Di::Id<StackNavigator, UI::NavigatorsIds::MainSceneScreens>, IReactionsView>;

    DanceCommand(std::shared_ptr<Di::Container> diContainer,
                 std::shared_ptr<IAmbientSoundController> ambientSoundController,
                 std::shared_ptr<Engine::Transform> discoBallParent,
                 std::shared_ptr<Engine::Template> discoBall, std::shared_ptr<Engine::Light> mainSceneLight,
                 std::shared_ptr<Engine::Light> mainSceneAdditionalLight,
                 std::shared_ptr<StackNavigator> navigator, std::shared_ptr<IReactionsView> reactionsView);

    Async::Task<> Action() override;
    ::AssistantCommand Command() const override { return ::AssistantCommand::Dancing; }

  private:
    // What a dance has changed so far, so that its end undoes exactly that.
    struct Changes {
        std::optional<float> mainIntensity, additionalIntensity;
        Engine::Ref<DanceCommandScreen> screen;
        bool danceStarted = false;
    };

    Async::Task<> Dance();
    void Restore();
    void CompleteLightTweens();
    Async::Task<> DestroyInstance();

    std::shared_ptr<Di::Container> diContainer;
    std::shared_ptr<IAmbientSoundController> ambientSoundController;
    Engine::Ref<Engine::Transform> discoBallParent;
    Engine::Template discoBall;
    Engine::Ref<Engine::Light> mainSceneLight;
    Engine::Ref<Engine::Light> mainSceneAdditionalLight;
    std::shared_ptr<StackNavigator> navigator;
    std::shared_ptr<IReactionsView> reactionsView;

    Engine::Ref<DiscoBall> discoBallInstance;
    Changes changes;
    Async::CancellationTokenSource animationTokenSource;
};
