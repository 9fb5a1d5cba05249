/*
 * Sets up the world that the main scene's tests share and records what the screens ask of their
 * services. ComposeMainScene adds the scene's navigators and then calls ComposeShell, which binds
 * the recorders and the header; a test that loads a real scene calls ComposeShell alone and sets
 * `scene` itself. Time moves only when the loop is run, so the helpers for pushing and tapping run
 * it for 0.3 seconds before they return. The tests then read the public lists of the recorders,
 * which are the same instances the container hands out.
 */
#pragma once
// The shell's world with the main scene's stack beside the root navigators: the main screen's
// drawn template and a plain screen to cover it, the header above them, a recording ads policy and
// analytics, scripted tasks, a recording camera adjuster, and the canvas scaled from the shell's
// reference resolution.
#include <memory>
#include <string>
#include <vector>

#include "async/task.h"
#include "di/injection.h"
#include "engine/ui/canvas_group.h"
#include "foundation/testing/null_analytics_service.h"
#include "orders/i_game_tasks_service.h"
#include "orders/orders_screen.h"
#include "pet/camera/i_camera_by_keypoints_adjuster.h"
#include "pet/camera/main_scene_camera_keypoint_type.h"
#include "shell_test_world.h"
#include "ui/main_scene/main_screen.h"
#include "ui/main_scene/main_screen_templates.h"
#include "ui/shell/header/header.h"
#include "ui/shell/header/header_installer.h"

namespace MainSceneTest {

using namespace Zorbin::Navigation;
using UI::Navigation::Scenes::Main::Screens::MainScreen;

class RecordingAds final : public Game::Services::AdsMonetization::IAdsMonetizationService {
  public:
    void Bootstrap() override {}
    // Notes the placement and reports that no ad was shown, without waiting for anything, so a tab
    // change that asks first can go on at once.
    Async::Task<bool> TryShowInterstitial(std::string placement, bool) override {
        placements.push_back(std::move(placement));
        co_return false;
    }
    std::vector<std::string> placements;
};

class RecordingAnalytics final : public Services::Analytics::Testing::NullAnalyticsService {
  public:
    void TrackEvent(const std::string& category, const std::string& action,
                    Services::Analytics::AnalyticsParametersPtr,
                    Services::Analytics::AnalyticsParametersPtr) override {
        // Joins the two names with a slash, as in "customization/makeup_opened"; the event's
        // parameters are not kept.
        events.push_back(category + "/" + action);
    }
    std::vector<std::string> events;
};

// The camera's framings as the main scene's adjuster would be asked for them.
class RecordingCameraAdjuster final : public Game::CameraKeypoints::ICameraByKeypointsAdjuster<
                                          Game::CameraKeypoints::MainSceneCameraKeypointType> {
  public:
    Tween::TweenPtr PushKeypoint(Game::CameraKeypoints::MainSceneCameraKeypointType point) override {
        // The keypoint is written as its enum value, so the one numbered 0 is recorded as "push
        // 0".
        calls.push_back("push " + std::to_string(static_cast<int>(point)));
        // There is no tween to wait for, so a caller in this world has to accept a null one.
        return nullptr;
    }
    Tween::TweenPtr PopKeypoint() override {
        calls.push_back("pop");
        return nullptr;
    }
    std::vector<std::string> calls;
};

// A task service whose state the test sets directly. It starts out initialised, so a test that
// wants the marker to wait has to clear the flag before the screen is pushed.
class ScriptedGameTasks final : public Game::Services::GameTasks::IGameTasksService {
  public:
    void Bootstrap() override { initialized = true; }
    bool IsInitialized() const override { return initialized; }
    // Returns the test's own list by reference, so a change made to it shows at the next read.
    const Game::Services::GameTasks::GameTaskList& Tasks() const override { return tasks; }
    const Game::Services::GameTasks::GameTaskList& PremiumTasks() const override { return premiumTasks; }

    bool initialized = true;
    Game::Services::GameTasks::GameTaskList tasks, premiumTasks;
};

class MainSceneWorld : public ShellTest::ShellWorld {
  protected:
    // `outlivingTabs`: the tab navigator is bound in the project, so it outlives each main screen.
    void ComposeMainScene(bool outlivingTabs = false) {
        namespace T = UI::Navigation::Scenes::Main::Screens::Templates;
        // The navigators are added before ComposeShell, which builds the app; the scene's one is
        // resolved from its container right after.
        AddNavigator<StackNavigatorInstaller>(
            UI::NavigatorsIds::MainSceneScreens,
            {T::MainScreen(), MakeScreenTemplate<ShellTest::CoverScreen>("Screens/Cover")});
        // Without this binding no tab navigator is registered here for the main screen to share
        // between visits.
        if (outlivingTabs)
            AddNavigator<StackNavigatorInstaller>(UI::NavigatorsIds::MainSceneTabs,
                                                  {T::HomeScreen(), T::MakeUpScreen(), T::ClothesScreen()});
        ComposeShell();
        scene = app.Container().ResolveId<StackNavigator>(UI::NavigatorsIds::MainSceneScreens);
        loop.RunFor(0.3);
    }

    // The shell with its header, the recording services and the orders' root screen.
    void ComposeShell() {
        Engine::Screen::SetSize(1080, 1920);
        UI::Shell::Templates::ScaleWithScreen(canvas->GameObject());
        // Registered ahead of Compose, so that the root stack has an orders screen to open when
        // the calendar is tapped.
        moreRootScreens = {MakeScreenTemplate<Game::Orders::OrdersScreen>("Screens/OrdersScreen")};
        Compose(
            [this](Di::Context& context) {
                // The header is created while the context is being set up, because its installer
                // is a component on the header object and has to be added to that same context.
                auto object = Engine::Instantiate(UI::Shell::Templates::Header(), canvas->Transform());
                header = object->GetComponent<UI::Shell::Header>();
                context.AddInstaller(object->GetComponent<UI::Shell::HeaderInstaller>().Lock());
                context.AddBindings([this](Di::Container& c) {
                    c.Bind<Game::Services::AdsMonetization::IAdsMonetizationService>().FromInstance(ads);
                    c.Bind<Services::Analytics::IAnalyticsService>().FromInstance(analytics);
                    c.Bind<Game::Services::GameTasks::IGameTasksService>().FromInstance(tasks);
                    c.Bind<Game::CameraKeypoints::ICameraByKeypointsAdjuster<
                        Game::CameraKeypoints::MainSceneCameraKeypointType>>()
                        .FromInstance(cameraAdjuster);
                });
            },
            [this] {
                // The header was instantiated directly, not by the container, so its components
                // get their dependencies here, once the app has a container to inject from.
                auto inject = Di::InjectFrom(app.ContainerPtr());
                for (auto& component : header->GameObject().GetComponentsInChildren<Engine::Component>(true))
                    inject(*component);
            });
    }

    Engine::Ref<MainScreen> PushMainScreen() {
        auto screen = scene->Push<MainScreen>();
        // Gives the screen time to appear, open its home tab and fade in; tests check these
        // straight after the call.
        loop.RunFor(0.3);
        return screen;
    }

    // Taps through the event system, so a button that is not interactable can be tapped too and
    // should simply not react. The wait lets a tab change finish before the caller looks.
    void Tap(const Engine::Ref<Engine::UI::Button>& button) {
        ui.Tap(button);
        loop.RunFor(0.3);
    }

    bool HeaderShowsBack() const {
        auto back = header->BackButton();
        // The container and the button must both be active and the button fully opaque, so a bar
        // that is still fading counts as not shown.
        return header->Container()->GameObject().ActiveSelf() && back->GameObject().ActiveSelf() &&
               back->GetComponent<Engine::UI::CanvasGroup>()->Alpha() == 1;
    }

    // Held here as well as bound in the container, so the tests can script and read the very
    // objects the screens use.
    std::shared_ptr<RecordingAds> ads = std::make_shared<RecordingAds>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<ScriptedGameTasks> tasks = std::make_shared<ScriptedGameTasks>();
    std::shared_ptr<RecordingCameraAdjuster> cameraAdjuster = std::make_shared<RecordingCameraAdjuster>();
    Engine::Ref<UI::Shell::Header> header;
    // Filled by ComposeMainScene, or by the test itself after loading a scene; PushMainScreen must
    // not be called before that.
    std::shared_ptr<StackNavigator> scene;
};

}  // namespace MainSceneTest
