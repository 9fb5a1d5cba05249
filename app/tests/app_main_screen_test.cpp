// The main screen in the composed app: started headless on the pet's content to the main state,
// the pet's scene shows the main screen on its own navigator over the pet, its drawn tab buttons
// switch tabs, the screen-change signal follows its navigator, and the tasks badge shows while a
// task is open.
#include <gmock/gmock.h>

#include <memory>
#include <vector>

#include "app/interim/interim_game_tasks_service.h"
#include "app_test_world.h"
#include "assistant/command/assistant_command_factory.h"
#include "assistant/command/dance_command_screen.h"
#include "di/scene_loader.h"
#include "di/signal_bus.h"
#include "engine/rendering/graphics_device.h"
#include "engine/rendering/scene_renderer.h"
#include "engine/scenes/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/screen.h"
#include "render_image_support.h"
#include "ui/main_scene/main_screen.h"
#include "ui/main_scene/tab_screens/available_tasks_marker.h"
#include "ui/main_scene/tab_screens/home_screen.h"
#include "ui/main_scene/tab_screens/part_buttons_tab.h"
#include "ui/navigation/navigator_ids.h"
#include "ui/shell/main_active_screen_changed.h"

namespace AppTest {
namespace {

using UI::Navigation::Scenes::Main::Screens::MainScreen;
using UI::Navigation::Scenes::Main::Screens::Main::TabScreens::ClothesScreen;
using UI::Navigation::Scenes::Main::Screens::Main::TabScreens::MakeUpScreen;
using UI::Navigation::Scenes::Main::Screens::Main::TabScreens::HomeScreen::AvailableTasksMarker;
using UI::Navigation::Scenes::Main::Screens::Main::TabScreens::HomeScreen::HomeScreen;
using Zorbin::Navigation::StackNavigator;
using Zorbin::Navigation::StackScreen;

class AppMainScreen : public AppWorld {
  protected:
    std::shared_ptr<Di::Container> SceneContainer() const {
        auto* scene = Engine::SceneManager::GetSceneByName("Main");
        return scene ? Di::SceneContext::Find(*scene)->ContainerPtr() : nullptr;
    }
    std::shared_ptr<StackNavigator> SceneNavigator() const {
        return SceneContainer()->ResolveId<StackNavigator>(UI::NavigatorsIds::MainSceneScreens);
    }
    Engine::Ref<MainScreen> Main() const {
        auto current = SceneNavigator()->Current();
        return current ? current->GetComponent<MainScreen>() : Engine::Ref<MainScreen>();
    }
    template <class T>
    bool TabIs() const {
        auto tab = Main()->TabsNavigator()->Current();
        return tab && tab->GetComponent<T>();
    }
    void Tap(const Engine::Ref<Engine::UI::Button>& button) {
        ui.Tap(button);
        loop.RunFor(0.5);
    }
    // Hears the scene's screen changes from the project, declared before the scene loads.
    void RecordScreenChanges() {
        auto bus = app->Container().Resolve<Di::SignalBus>();
        bus->DeclareSignal<UI::Shell::OnMainActiveScreenChanged>().OptionalSubscriber();
        bus->Subscribe<UI::Shell::OnMainActiveScreenChanged>(
            Engine::Delegate<void(const UI::Shell::OnMainActiveScreenChanged&)>(
                [this](const UI::Shell::OnMainActiveScreenChanged& signal) {
                    screenChanges.push_back(signal.activeScreen);
                }));
    }
    void StartOnThePet() {
        auto platform = Platform();
        platform.petCatalog = App::DefaultPetCatalog();
        Start(std::move(platform));
    }

    void GiveAnOpenTask() {
        using Game::Services::GameTasks::GameTask;
        auto tasks = std::dynamic_pointer_cast<Game::Services::GameTasks::InterimGameTasksService>(
            app->Container().Resolve<Game::Services::GameTasks::IGameTasksService>());
        tasks->SetTasks({std::make_shared<GameTask>(true), std::make_shared<GameTask>(false)}, {});
    }

    std::vector<Engine::Ref<StackScreen>> screenChanges;
};

TEST_F(AppMainScreen, ThePetsMainStateShowsTheMainScreenOnTheScenesNavigatorWithHomeOpen) {
    StartWithThePet();
    loop.RunFor(0.5);
    auto navigator = SceneNavigator();
    EXPECT_EQ(navigator->StackSize(), 1);
    auto main = Main();
    ASSERT_TRUE(main);
    EXPECT_TRUE(main->IsAppeared());
    EXPECT_TRUE(TabIs<HomeScreen>());
    EXPECT_TRUE(log.Contains("The chat screen is not in the app yet"));
}

TEST_F(AppMainScreen, TapsOnTheDrawnTabButtonsSwitchTabs) {
    StartWithThePet();
    loop.RunFor(0.5);
    auto main = Main();
    ASSERT_TRUE(main);
    Tap(main->MakeupButton());
    EXPECT_TRUE(TabIs<MakeUpScreen>());
    Tap(main->ClothButton());
    EXPECT_TRUE(TabIs<ClothesScreen>());
    Tap(main->HomeButton());
    EXPECT_TRUE(TabIs<HomeScreen>());
    EXPECT_EQ(main->TabsNavigator()->StackSize(), 1);
}

// Once as the scene starts, with the main screen; then at every change: the dance overlay pushed
// over it and, stopped by its drawn button, gone again.
TEST_F(AppMainScreen, TheScreenChangeSignalFiresOnceAtStartThenAtEachChange) {
    StartOnThePet();
    RecordScreenChanges();
    Settle([&] { return app->IsMainStateApplied(); });
    loop.RunFor(0.5);
    ASSERT_EQ(screenChanges.size(), 1u);
    EXPECT_TRUE(screenChanges[0]->GetComponent<MainScreen>());

    auto factory = SceneContainer()->Resolve<Services::Assistant::Command::AssistantCommandFactory>();
    auto dance = factory->Create("Dancing")->Action();
    loop.RunFor(1.5);
    ASSERT_EQ(screenChanges.size(), 2u);
    auto overlay = screenChanges[1]->GetComponent<DanceCommandScreen>();
    ASSERT_TRUE(overlay);
    Tap(overlay->StopButton());
    Settle([&] { return dance.Status() != Async::TaskStatus::Pending; });
    loop.RunFor(0.5);
    ASSERT_EQ(screenChanges.size(), 3u);
    EXPECT_TRUE(screenChanges[2]->GetComponent<MainScreen>());
}

// A button whose screen the app cannot open yet says so and does nothing when tapped, rather than
// failing inside the tap.
TEST_F(AppMainScreen, TappingAButtonWhoseScreenIsNotInTheAppYetFailsNothing) {
    StartWithThePet();
    loop.RunFor(0.5);
    auto home = Main()->TabsNavigator()->Current()->GetComponent<HomeScreen>();
    Tap(home->CalendarButton());
    Tap(Main()->CameraButton());
    Tap(Main()->SlotsButton());
    EXPECT_TRUE(log.Messages(Engine::LogType::Exception).empty())
        << log.Messages(Engine::LogType::Exception)[0];
    EXPECT_EQ(SceneNavigator()->StackSize(), 1);
}

TEST_F(AppMainScreen, TheTasksBadgeShowsWhileATaskIsOpen) {
    StartWithThePet();
    loop.RunFor(1.5);
    auto marker = [&] {
        auto home = Main()->TabsNavigator()->Current()->GetComponent<HomeScreen>();
        return home->CalendarButton()->GetComponentInChildren<AvailableTasksMarker>();
    };
    EXPECT_FALSE(marker()->IsOn()) << "no tasks";

    GiveAnOpenTask();
    Tap(Main()->MakeupButton());
    Tap(Main()->HomeButton());
    loop.RunFor(1.5);
    EXPECT_TRUE(marker()->IsOn());
    EXPECT_EQ(marker()->GetComponent<Engine::UI::CanvasGroup>()->Alpha(), 1);
}

// The app's frame as a child sees it: the pet in its room, the main screen's bar and the tasks
// button (with its badge: a task is open) over it, the header's settings button above.
TEST_F(AppMainScreen, TheFrameShowsTheMainScreenOverThePet) {
    auto device = Engine::GraphicsDevice::Headless();
    Engine::SceneRenderer renderer(*device, Engine::SceneRenderer::DefaultShaderFolder());
    Engine::Screen::SetSize(360, 640);
    StartOnThePet();
    GiveAnOpenTask();
    Settle([&] { return app->IsMainStateApplied(); });
    loop.RunFor(1.5);
    Engine::UI::Canvas::ForceUpdateCanvases();
    renderer.RenderFrame();
    EXPECT_TRUE(RenderTest::MatchesReference(renderer.ReadDisplay(), "app_main_screen_over_the_pet"));
    app.reset();  // while its drawing context lives
}

}  // namespace
}  // namespace AppTest
