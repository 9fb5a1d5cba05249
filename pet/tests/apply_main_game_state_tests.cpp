// The command that returns the app to the pet's main state, on a root stack with the scenes
// service and a "Main" scene that records the first screen it was asked to open.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "di/container.h"
#include "di/context.h"
#include "engine/scenes/scene_catalog.h"
#include "engine/scenes/scene_manager.h"
#include "engine/testing/ui_world.h"
#include "foundation/services/scenes/i_scenes_service.h"
#include "foundation/services/scenes/scenes_service_installer.h"
#include "foundation/utils/commands/command.h"
#include "orders/i_levels_rewards_service.h"
#include "orders/presenter_screen.h"
#include "orders/testing/queued_rewards.h"
#include "pet/states/apply_main_game_state.h"
#include "ui/navigation/navigator_installer.h"
#include "ui/navigation/screen_template.h"
#include "ui/shell/mooble_screen.h"
#include "ui/shell/shell_templates.h"

namespace {

using Game::Orders::PresenterScreen;
using Game::Services::LevelsRewards::ILevelsRewardsService;
using Game::Services::LevelsRewards::LevelRewardConfig;
using Game::States::ApplyMainGameState;
using Zorbin::Navigation::StackNavigator;

using Game::Services::LevelsRewards::Testing::QueuedRewards;

// Composes a project context with the scenes service, a root stack and a queue of rewards that
// tests fill by hand. Commands made by Command() run against it, and the counters tell how often
// the scene was built and the callback ran.
class MainGameState : public UiTest::UiWorld {
  protected:
    MainGameState() {
        loop.RunFrame();
        // Runs whenever the "Main" scene is built, so the counter tells a reload from a scene that
        // was merely kept.
        catalog.Add("Main", [this](Engine::Scene&) {
            ++mainBuilds;
            Engine::GameObject::Create("Main root");
        });
        auto canvas = MakeCanvas("RootCanvas");
        // The root stack has to survive the loading of "Main", so its canvas is kept out of the
        // scene that gets replaced.
        scenes.DontDestroyOnLoad(canvas->GameObject());
        auto installer = Engine::GameObject::CreateRect("RootScreens", canvas->Transform())
                             ->AddComponent<Zorbin::Navigation::StackNavigatorInstaller>();
        installer->SetNavigatorId(UI::NavigatorsIds::RootScreens);
        // The id and the screen templates must be in place before Compose, which runs the
        // installer.
        installer->Settings().ScreensPrefabs = {
            UI::Shell::Templates::MoobleScreen(),
            Zorbin::Navigation::MakeScreenTemplate<PresenterScreen>("Root/Presenter")};
        context.AddBindings(
            [this](Di::Container& c) { c.Bind<ILevelsRewardsService>().FromInstance(rewards); });
        context.AddInstaller<Services::Scenes::ScenesServiceInstaller>();
        context.AddInstaller(installer.Lock());
        context.Compose();
        root = context.Container().ResolveId<StackNavigator>(UI::NavigatorsIds::RootScreens);
        scenesService = context.Container().Resolve<Services::Scenes::IScenesService>();
    }
    ~MainGameState() override { context.Dispose(); }

    // Makes a new command in a container of its own, so each can name a different first screen
    // under the same id. The callback goes in as an extra argument and counts how often the
    // command reports that it has been applied.
    std::shared_ptr<ApplyMainGameState> Command(const std::string& mainScreen) {
        auto scope = context.Container().CreateSubContainer();
        scope->Bind<std::string>().WithId(ApplyMainGameState::MainScreenParamId).FromValue(mainScreen);
        Zorbin::Navigation::Action onApplied = [this] { ++applied; };
        return Utils::Commands::Command::Create<ApplyMainGameState>(
            *scope, std::vector<Di::ExtraArg>{Di::ExtraArg(onApplied)});
    }
    void Apply(const std::string& mainScreen) {
        // The command finishes over several frames. Its task is let go here, and the ten frames
        // that follow give it time to load the scene and call back.
        Command(mainScreen)->Execute().Forget();
        loop.RunFrames(10);
    }
    // The first screen the loaded "Main" scene was asked to open.
    std::string MainScreenInScene() const {
        auto* scene = Engine::SceneManager::GetSceneByName("Main");
        // An empty string covers both a scene that is not loaded and one without a context. A
        // scene whose container lacks the parameter gives the same answer through ValueOr below.
        if (!scene || !Di::SceneContext::Find(*scene)) return "";
        auto container = Di::SceneContext::Find(*scene)->ContainerPtr();
        return container->ValueOr<std::string>(UI::Shell::MoobleScreen::MainScreenParamId, std::string());
    }
    Engine::Ref<PresenterScreen> TopPresenter() const {
        auto top = root->Current().Lock();
        // The cast gives null when the stack is empty or another screen is on top, and the Ref
        // made from it is then not alive. Callers must check IsAlive before using it.
        return Engine::Ref<PresenterScreen>(dynamic_cast<PresenterScreen*>(top.get()));
    }

    Engine::SceneCatalog catalog;
    Di::Context context{"Project"};
    std::shared_ptr<QueuedRewards> rewards = std::make_shared<QueuedRewards>();
    std::shared_ptr<StackNavigator> root;
    std::shared_ptr<Services::Scenes::IScenesService> scenesService;
    int mainBuilds = 0;
    int applied = 0;
};

// mainAlreadyLoaded makes the test apply the state once beforehand, with another first screen.
struct StartCase {
    const char* name;
    bool mainAlreadyLoaded;
};

class MainGameStateFrom : public MainGameState, public ::testing::WithParamInterface<StartCase> {};

TEST_P(MainGameStateFrom, OpensTheFirstScreenCallsBackAndPresentsTheRewards) {
    if (GetParam().mainAlreadyLoaded) {
        Apply("MainAssistantScreen");
        ASSERT_TRUE(scenesService->IsLoaded("Main"));
        // The first run has called back too, so the count is cleared to measure the second run
        // alone.
        applied = 0;
    }
    // Queued after the preparing run, which would otherwise have presented this reward itself.
    rewards->queue.push_back({"FreeTokens", 5});
    Apply("MainScreen");
    EXPECT_TRUE(scenesService->IsLoaded("Main"));
    EXPECT_EQ(MainScreenInScene(), "MainScreen") << "the scene opens the screen this command names";
    // A second build is expected when "Main" was already loaded: the scene is loaded again, and
    // that is how it gets the new first screen.
    EXPECT_EQ(mainBuilds, GetParam().mainAlreadyLoaded ? 2 : 1);
    EXPECT_EQ(applied, 1);
    ASSERT_TRUE(TopPresenter().IsAlive()) << "the waiting reward is presented";
    EXPECT_EQ(TopPresenter()->Rewards().size(), 1u);
    EXPECT_TRUE(rewards->queue.empty());
    // The base screen and the presenter above it.
    EXPECT_EQ(root->StackSize(), 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, MainGameStateFrom,
                         ::testing::Values(StartCase{"AFreshStart", false},
                                           StartCase{"MainStillLoaded", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainGameState, WithoutRewardsNothingIsPushed) {
    Apply("MainScreen");
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(root->StackSize(), 1);
    EXPECT_FALSE(TopPresenter().IsAlive());
}

TEST_F(MainGameState, APresenterAlreadyOnTopIsNotPushedAgain) {
    // No frame has run yet when the presenter is pushed by hand below, so the command reaches its
    // reward step with a presenter already on top.
    Command("MainScreen")->Execute().Forget();
    rewards->queue.push_back({"FreeTokens", 5});
    root->Push<PresenterScreen>();  // takes that reward
    // Gives the command something to present. The reward still being queued at the end shows that
    // neither the command nor the open presenter took it.
    rewards->queue.push_back({"FreeTokens", 7});
    loop.RunFrames(10);
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(root->StackSize(), 2);
    EXPECT_EQ(rewards->queue.size(), 1u) << "the later reward waits for the next time";
}

TEST_F(MainGameState, ThePresentationIsAwaitedUntilItIsOver) {
    // This first run, with an empty queue, brings the stack to its base screen; the reward is
    // added after it.
    Apply("MainScreen");
    rewards->queue.push_back({"FreeTokens", 5});
    auto command = Command("MainScreen");
    // Calls the closing step directly, without loading the scene again, to get hold of the task
    // that Execute().Forget() would throw away. The presenter is on top as soon as the call
    // returns.
    auto presentation = command->OnExecuted();
    ASSERT_TRUE(TopPresenter().IsAlive());
    loop.RunFrames(30);
    EXPECT_FALSE(presentation.IsCompleted()) << "the chest has not been opened and closed yet";
    EXPECT_TRUE(rewards->presenting);

    // Stands in for the player opening and closing the chest. The task then completes, the
    // presenter leaves the stack and the base screen remains.
    TopPresenter()->FinishPresentation();
    loop.RunFrames(2);
    EXPECT_TRUE(presentation.IsCompleted());
    EXPECT_FALSE(rewards->presenting);
    EXPECT_EQ(root->StackSize(), 1);
}

TEST_F(MainGameState, APresenterWithAnEmptyQueueIsDoneAtOnce) {
    auto presenter = root->Push<PresenterScreen>();
    // Checked without running a frame: with nothing to present, a caller that awaits the presenter
    // does not wait at all.
    EXPECT_TRUE(presenter->GetPresenterAwaiter().IsCompleted());
}

}  // namespace
