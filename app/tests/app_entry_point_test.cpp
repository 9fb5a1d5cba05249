// GameBootstrappedSignal leads into the pet's main state: the root stack is reset to the pet's root screen,
// which loads the scene "Main".
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "app/bootstrap/app_entry_point.h"
#include "app/interim/interim_levels_rewards_service.h"
#include "di/context.h"
#include "engine/scenes/scene_catalog.h"
#include "engine/testing/ui_world.h"
#include "foundation/services/bootstrap/i_game_bootstrap_service.h"
#include "foundation/services/scenes/i_scenes_service.h"
#include "foundation/services/scenes/scenes_service_installer.h"
#include "foundation/utils/commands/command.h"
#include "pet/states/apply_main_game_state.h"
#include "ui/navigation/navigator_installer.h"
#include "ui/shell/mooble_screen.h"
#include "ui/shell/shell_templates.h"

namespace {

using Game::Services::Bootstrap::GameBootstrappedSignal;
using UI::Shell::MoobleScreen;
using Zorbin::Navigation::StackNavigator;

// Composes just enough of the app to reach the main state: a root stack that knows one screen, the
// scenes service, and a catalogue whose "Main" holds a single object. Both tests start from the
// composed container with no screen opened by the fixture.
class MainState : public UiTest::UiWorld {
  protected:
    MainState() {
        loop.RunFrame();
        catalog.Add("Main", [](Engine::Scene&) { Engine::GameObject::Create("Main root"); });
        auto canvas = MakeCanvas("RootCanvas");
        // The stack's canvas has to outlive the scene change that its own screen sets off.
        scenes.DontDestroyOnLoad(canvas->GameObject());
        auto installer = Engine::GameObject::CreateRect("RootScreens", canvas->Transform())
                             ->AddComponent<Zorbin::Navigation::StackNavigatorInstaller>();
        installer->SetNavigatorId(UI::NavigatorsIds::RootScreens);
        installer->Settings().ScreensPrefabs = {UI::Shell::Templates::MoobleScreen()};

        // The signal is declared here because the fixture fires it itself, in place of the real
        // start-up.
        context.AddBindings([](Di::Container& c) {
            Di::SignalBusInstaller::Install(c);
            c.DeclareSignal<GameBootstrappedSignal>().OptionalSubscriber();
        });
        context.AddInstaller<Services::Scenes::ScenesServiceInstaller>();
        context.AddInstaller<Game::Services::LevelsRewards::LevelsRewardsServiceInstaller>();
        context.AddInstaller(installer.Lock());
        context.AddInstaller<Services::Bootstrap::AppEntryPointInstaller>();
        context.Compose();
        // The navigator is bound by its installer, so it can be resolved only after Compose.
        root = context.Container().ResolveId<StackNavigator>(UI::NavigatorsIds::RootScreens);
    }
    ~MainState() override { context.Dispose(); }

    // Gives an empty reference when the current screen is of another type, so the IsAlive check
    // fails instead of a wrong cast passing.
    Engine::Ref<MoobleScreen> Current() const {
        auto current = root->Current().Lock();
        return Engine::Ref<MoobleScreen>(dynamic_cast<MoobleScreen*>(current.get()));
    }
    bool MainLoaded() {
        return context.Container().Resolve<Services::Scenes::IScenesService>()->IsLoaded("Main");
    }

    Engine::SceneCatalog catalog;
    Di::Context context{"Project"};
    std::shared_ptr<StackNavigator> root;
};

// No frame runs between the signal and the first checks, so the reset of the stack must happen
// inside Fire. Only the loading of the scene is given frames. No screen name is bound here, so the
// chat screen is what the start-up chooses by itself.
TEST_F(MainState, TheGameStartUpsSignalOpensThePetsSceneOnTheChatScreen) {
    context.Container().Resolve<Di::SignalBus>()->Fire(GameBootstrappedSignal{});
    ASSERT_TRUE(Current().IsAlive());
    EXPECT_EQ(root->StackSize(), 1);
    EXPECT_EQ(Current()->MainSceneId(), "MainAssistantScreen");
    loop.RunFrames(5);
    EXPECT_TRUE(MainLoaded());
}

TEST_F(MainState, TheCommandOpensTheScreenItsContainerNamesAndCallsBackOnceLoaded) {
    // The screen name is bound in a child container, which leaves the fixture's own container
    // unchanged and shows that the command takes the name from the container it is created with.
    auto scope = context.Container().CreateSubContainer();
    scope->Bind<std::string>()
        .WithId(Game::States::ApplyMainGameState::MainScreenParamId)
        .FromValue("MainScreen");
    int applied = 0;
    // The callback travels as an extra argument rather than a binding.
    Zorbin::Navigation::Action onApplied = [&applied] { ++applied; };
    auto command = Utils::Commands::Command::Create<Game::States::ApplyMainGameState>(
        *scope, std::vector<Di::ExtraArg>{Di::ExtraArg(onApplied)});
    auto execution = command->Execute();
    command.reset();  // the caller lets go at once; the screen keeps what it needs

    EXPECT_TRUE(execution.IsCompleted());
    EXPECT_EQ(Current()->MainSceneId(), "MainScreen");
    // Execute has already completed, yet the callback must still wait for the scene. The count
    // goes from 0 here to exactly 1 after the frames, which would also expose a second call.
    EXPECT_EQ(applied, 0);
    loop.RunFrames(5);
    EXPECT_TRUE(MainLoaded());
    EXPECT_EQ(applied, 1);
}

}  // namespace
