/*
 * Builds the main scene's canvas and a full-size area in it for the stacked screens, and hands the
 * scene's context the installers behind them. The assistant screen's type, the navigator and the
 * screen-change signals reach the container through those installers. The helper that pushes the
 * first screen is added last and relies on the bindings made by the earlier steps.
 */
#include "ui/main_scene/main_scene_ui.h"

#include <memory>

#include "di/container.h"
#include "di/installer.h"
#include "di/scene_loader.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/raycaster.h"
#include "ui/main_scene/main_scene_navigator_helper.h"
#include "ui/main_scene/main_screen_change_events.h"
#include "ui/navigation/navigator_ids.h"
#include "ui/navigation/navigator_installer.h"
#include "ui/shell/shell_templates.h"

namespace UI::Navigation::Scenes::Main {

namespace {

class AssistantScreenInstaller final : public Di::Installer {
  public:
    explicit AssistantScreenInstaller(MainAssistantScreenType type) : _type(type) {}
    // Binds the holder whether or not it carries a type, so resolving it is not enough:
    // MainSceneNavigatorHelper and MainScreen both test its type as well.
    void InstallBindings(Di::Container& container) override {
        container.Bind<MainAssistantScreenType>().FromValue(_type);
    }

  private:
    MainAssistantScreenType _type;
};

}  // namespace

void AddMainSceneUi(Engine::Scene& scene, MainSceneScreens screens) {
    auto& context = Di::SceneContext::Of(scene);
    context.AddInstaller<AssistantScreenInstaller>(screens.AssistantScreen());

    auto canvasObject = Engine::GameObject::Create("MainSceneCanvas");
    canvasObject->AddComponent<Engine::RectTransform>();
    auto canvas = canvasObject->AddComponent<Engine::UI::Canvas>();
    canvas->SetSortingOrder(kMainSceneCanvasSortingOrder);
    UI::Shell::Templates::ScaleWithScreen(*canvasObject);
    canvasObject->AddComponent<Engine::UI::GraphicRaycaster>();

    auto screensRoot =
        Engine::GameObject::CreateRect(UI::NavigatorsIds::MainSceneScreens, canvasObject->Transform());
    auto& rect = static_cast<Engine::RectTransform&>(screensRoot->Transform());
    // Anchors on the parent's corners with a zero size delta keep the area exactly as large as the
    // canvas at whatever resolution.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    auto navigator = screensRoot->AddComponent<Zorbin::Navigation::StackNavigatorInstaller>();
    // MainSceneNavigatorHelper and MainScreenChangeEventsListener ask the container for the
    // navigator under this same id.
    navigator->SetNavigatorId(UI::NavigatorsIds::MainSceneScreens);
    navigator->Settings().ScreensPrefabs = screens.Templates();
    context.AddInstaller(navigator.Lock());

    // This declares the signal that the listener, installed last, fires.
    context.AddInstaller<MainScreenChangedEventsInstaller>();
    context.AddInstaller<MainTabsScreenChangedSignalInstaller>();
    context.AddInstaller<MainScreenChangeEventsListenerInstaller>();
    // Pushes the first screen as the scene's objects wake, before the listener subscribes.
    canvasObject->AddComponent<MainSceneNavigatorHelper>();
}

}  // namespace UI::Navigation::Scenes::Main
