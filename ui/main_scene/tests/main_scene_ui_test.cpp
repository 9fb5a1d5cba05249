// The main scene's screens as a scene load sets them up: its first screen by the name the pet's
// root screen passes, the chat screen once registered, and the screen-change signal.
#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <vector>

#include "di/scene_loader.h"
#include "engine/log.h"
#include "engine/scenes/scene_manager.h"
#include "main_screen_test_world.h"
#include "ui/main_scene/main_scene_ui.h"
#include "ui/main_scene/main_screens.h"
#include "ui/shell/main_active_screen_changed.h"

namespace MainSceneTest {
namespace {

using UI::Navigation::Scenes::Main::MainSceneScreens;

// Stands for the chat screen.
class ChatScreen final : public StackScreen {};

// Subscribes as the scene's container initialises, ahead of the screen-change listener.
class ScreenChangeRecorder final : public Di::IInitializable {
  public:
    // Keeps the screens in the order their signals arrive, the first of them while the scene is
    // still loading. The handler captures this, so the recorder has to outlive the signals; the
    // fixture holds it.
    void Initialize() override {
        bus->Subscribe<UI::Shell::OnMainActiveScreenChanged>(
            Engine::Delegate<void(const UI::Shell::OnMainActiveScreenChanged&)>(
                [this](const UI::Shell::OnMainActiveScreenChanged& signal) {
                    screens.push_back(signal.activeScreen);
                }));
    }
    std::shared_ptr<Di::SignalBus> bus;
    std::vector<Engine::Ref<StackScreen>> screens;
};

// Gives the recorder the scene container's signal bus at install time, because Initialize already
// needs it, and binds the fixture's own instance so that the test reads the same list the handler
// fills.
class ScreenChangeRecorderInstaller final : public Di::Installer {
  public:
    explicit ScreenChangeRecorderInstaller(std::shared_ptr<ScreenChangeRecorder> recorder)
        : recorder(std::move(recorder)) {}
    void InstallBindings(Di::Container& container) override {
        recorder->bus = container.Resolve<Di::SignalBus>();
        container.Bind<ScreenChangeRecorder>().FromInstance(recorder);
    }
    std::shared_ptr<ScreenChangeRecorder> recorder;
};

class MainSceneUi : public MainSceneWorld {
  protected:
    // Loads the scene through the scene loader and leaves `scene` on the navigator found in the
    // loaded scene's own container. A mainScreenId without a value binds no name at all, which is
    // a different case from binding a name that matches no screen.
    void Load(std::optional<std::string> mainScreenId, bool withChatScreen) {
        namespace T = UI::Navigation::Scenes::Main::Screens::Templates;
        ComposeShell();
        catalog.Add("MainUi", [this, withChatScreen](Engine::Scene& built) {
            // Added before the main scene's UI, so that the recorder is already subscribed when
            // the first screen's signal goes out.
            Di::SceneContext::Of(built).AddInstaller<ScreenChangeRecorderInstaller>(recorder);
            MainSceneScreens screens(
                {T::MainScreen(), MakeScreenTemplate<ShellTest::CoverScreen>("Screens/Cover")});
            if (withChatScreen)
                screens.AddAssistantScreen<ChatScreen>(MakeScreenTemplate<ChatScreen>("Screens/Chat"));
            UI::Navigation::Scenes::Main::AddMainSceneUi(built, std::move(screens));
        });
        // The name is captured by value, so the binding callback does not depend on this
        // function's argument while the loop drives the load.
        auto load = app.Container().Resolve<Di::SceneLoader>()->LoadSceneAsync(
            "MainUi", Engine::LoadSceneMode::Single, [mainScreenId](Di::Container& c) {
                if (mainScreenId)
                    c.Bind<std::string>().WithId(UI::MainScreens::MainScreenParamId).FromValue(*mainScreenId);
            });
        loop.RunFor(0.5);
        ASSERT_EQ(load.Status(), Async::TaskStatus::Succeeded);
        auto* loaded = Engine::SceneManager::GetSceneByName("MainUi");
        sceneContainer = Di::SceneContext::Find(*loaded)->ContainerPtr();
        scene = sceneContainer->ResolveId<StackNavigator>(UI::NavigatorsIds::MainSceneScreens);
    }

    template <class T>
    bool IsTop() const {
        // An empty stack counts as no match.
        return scene->Current() && scene->Current()->GameObject().GetComponent<T>();
    }

    std::shared_ptr<ScreenChangeRecorder> recorder = std::make_shared<ScreenChangeRecorder>();
    std::shared_ptr<Di::Container> sceneContainer;
};

struct FirstScreenCase {
    const char* name;
    std::optional<std::string> mainScreenId;
    bool withChatScreen;
    // Also true where the main screen merely stands in for a chat screen that was not registered.
    bool opensMain;
};

class FirstScreen : public MainSceneUi, public ::testing::WithParamInterface<FirstScreenCase> {};

// Only the exact name "MainScreen" opens the main screen; any other, or none, the chat screen, and
// the main screen in its place (said once) while the app has none.
TEST_P(FirstScreen, OpensByTheNameThePetsRootScreenPasses) {
    const auto& c = GetParam();
    Engine::LogCapture log;
    Load(c.mainScreenId, c.withChatScreen);
    EXPECT_EQ(scene->StackSize(), 1);
    if (c.opensMain)
        EXPECT_TRUE(IsTop<MainScreen>());
    else
        EXPECT_TRUE(IsTop<ChatScreen>());
    // The message is expected only when the main screen opens without having been asked for by
    // name. "MainAssistantScreen" without a chat screen gives true, and so does no name, since an
    // empty optional differs from any string. "MainScreen" gives false with or without the chat
    // screen.
    const bool standsIn = c.opensMain && c.mainScreenId != std::string(UI::MainScreens::Main);
    EXPECT_EQ(log.Contains(Engine::LogType::Log, "The chat screen is not in the app yet"), standsIn);
}

// The first four cases have the chat screen and the last three do not, so a name that opens chat
// above opens the main screen below.
INSTANTIATE_TEST_SUITE_P(, FirstScreen,
                         ::testing::Values(FirstScreenCase{"MainScreen", "MainScreen", true, true},
                                           FirstScreenCase{"Assistant", "MainAssistantScreen", true, false},
                                           FirstScreenCase{"NoName", std::nullopt, true, false},
                                           FirstScreenCase{"OtherCase", "mainscreen", true, false},
                                           FirstScreenCase{"MainWithoutChat", "MainScreen", false, true},
                                           FirstScreenCase{"AssistantWithoutChat", "MainAssistantScreen",
                                                           false, true},
                                           FirstScreenCase{"NoNameWithoutChat", std::nullopt, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainSceneUi, TheScreenChangeSignalFiresOnceAtStartThenOncePerChange) {
    Load("MainScreen", false);
    // This signal was sent during Load, before the test touched the stack.
    ASSERT_EQ(recorder->screens.size(), 1u);
    EXPECT_EQ(recorder->screens[0], scene->Current());
    auto cover = scene->Push<ShellTest::CoverScreen>();
    loop.RunFor(0.5);
    scene->Pop();
    loop.RunFor(0.5);
    // One signal from the start, one from pushing the cover and one from popping it, which brings
    // the main screen back to the top.
    ASSERT_EQ(recorder->screens.size(), 3u);
    EXPECT_EQ(recorder->screens[1], Engine::Ref<StackScreen>(cover));
    EXPECT_TRUE(recorder->screens[2]->GetComponent<MainScreen>());
}

// With the chat screen registered the main screen's header offers back, even first on the scene,
// and back swaps the two.
TEST_F(MainSceneUi, BackSwapsTheMainScreenForTheChatScreen) {
    Load("MainScreen", true);
    // HeaderShowsBack wants an alpha of exactly 1, so the loop runs on to give the bar time to
    // finish appearing.
    loop.RunFor(0.5);
    EXPECT_TRUE(HeaderShowsBack());
    ui.Tap(header->BackButton());
    loop.RunFor(0.5);
    // A size of 1 shows that the chat screen took the main screen's place; a push on top would
    // have made it 2.
    EXPECT_EQ(scene->StackSize(), 1);
    EXPECT_TRUE(IsTop<ChatScreen>());
}

// The scene's screens lie under the root screens and the header.
TEST_F(MainSceneUi, TheScenesCanvasDrawsBelowTheRootCanvas) {
    Load("MainScreen", false);
    auto main = scene->Current();
    // The canvas with the lower sorting order is drawn first and so ends up underneath. The
    // screen's root canvas is compared, as the screen may sit in a nested one.
    EXPECT_LT(main->GetComponentInParent<Engine::UI::Canvas>()->RootCanvas().SortingOrder(),
              canvas->SortingOrder());
}

}  // namespace
}  // namespace MainSceneTest
