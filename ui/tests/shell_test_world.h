#pragma once
// A world for the shell's screens: the UI test world (a virtual loop with scenes, scripted input,
// the event system, a 1000 x 1000 screen), a root canvas, and a project context with the signal
// bus, the start-up signals, the scenes service and the root navigators given the shell's own
// templates; an empty "Main" scene in the catalogue.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "di/context.h"
#include "di/signal_bus.h"
#include "engine/objects/objects.h"
#include "engine/scenes/scene_catalog.h"
#include "engine/testing/ui_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/raycaster.h"
#include "foundation/services/bootstrap/bootstrap_signals.h"
#include "foundation/services/scenes/scenes_service_installer.h"
#include "ui/navigation/navigator_ids.h"
#include "ui/navigation/navigator_installer.h"
#include "ui/settings/settings_screen_base.h"
#include "ui/shell/shell_templates.h"

namespace ShellTest {

using namespace Zorbin::Navigation;

// A plain root screen that stands on top of others.
class CoverScreen final : public StackScreen {};

// The settings page as the shell sees it: a close button at the top left.
class SettingsFrame final : public UI::Navigation::Scenes::Main::Screens::SettingsScreen::SettingsScreenBase {
};

inline ScreenTemplate SettingsFrameTemplate() {
    return MakeScreenTemplate<SettingsFrame>("Screens/SettingsScreen", [](SettingsFrame& screen) {
        screen.GameObject().AddComponent<Engine::UI::GraphicRaycaster>();
        auto close = Engine::GameObject::CreateRect("CloseButton", screen.Transform());
        auto rect = close->GetComponent<Engine::RectTransform>();
        rect->SetAnchorMin({0, 1});
        rect->SetAnchorMax({0, 1});
        rect->SetPivot({0, 1});
        rect->SetAnchoredPosition({40, -200});
        rect->SetSizeDelta({120, 120});
        close->AddComponent<Engine::UI::Image>();
        screen.SetCloseButton(close->AddComponent<Engine::UI::Button>());
    });
}

class ShellWorld : public UiTest::UiWorld {
  public:
    ShellWorld() {
        loop.RunFrame();
        auto canvasObject = Engine::GameObject::Create("RootCanvas");
        // The root UI outlives single-mode scene loads.
        scenes.DontDestroyOnLoad(*canvasObject);
        canvasObject->AddComponent<Engine::RectTransform>();
        canvas = canvasObject->AddComponent<Engine::UI::Canvas>();
        canvasObject->AddComponent<Engine::UI::GraphicRaycaster>();
        catalog.Add("Main", [this](Engine::Scene&) {
            ++mainBuilds;
            Engine::GameObject::Create("Main root");
        });
    }
    ~ShellWorld() override { app.Dispose(); }

    // Root stack, modals queue and alerts queue with the shell's templates; `extra` adds bindings
    // and installers, `afterInstall` runs between binding and initialising.
    void Compose(const std::function<void(Di::Context&)>& extra = {},
                 const std::function<void()>& afterInstall = {}) {
        AddNavigator<StackNavigatorInstaller>(
            UI::NavigatorsIds::RootScreens,
            Templates(moreRootScreens,
                      {UI::Shell::Templates::BootstrapUIScreen(), UI::Shell::Templates::MoobleScreen(),
                       SettingsFrameTemplate(), MakeScreenTemplate<CoverScreen>("Screens/Cover")}));
        AddNavigator<QueueNavigatorInstaller>(
            UI::NavigatorsIds::RootModals,
            Templates(moreModals, {UI::Shell::Templates::SkipTutorialModal(),
                                   UI::Shell::Templates::DiscardVideoModal()}));
        AddNavigator<QueueNavigatorInstaller>(
            UI::NavigatorsIds::AlertsNavigator,
            Templates(moreAlerts,
                      {UI::Shell::Templates::LoaderAlert(), UI::Shell::Templates::DiscardVideoModal()}));
        app.AddInstaller<Di::SignalBusInstaller>()
            .AddInstaller<Services::Scenes::ScenesServiceInstaller>()
            .AddLateBindings([](Di::Container& c) {
                c.DeclareSignal<Services::Bootstrap::AppLoadingProgressSignal>().OptionalSubscriber();
                c.DeclareSignal<Services::Bootstrap::AppBootstrappedSignal>().OptionalSubscriber();
            });
        for (auto& installer : installers) app.AddInstaller(installer);
        if (extra) extra(app);
        app.Install();
        if (afterInstall) afterInstall();
        app.Initialize();
        root = app.Container().ResolveId<StackNavigator>(UI::NavigatorsIds::RootScreens);
        modals = app.Container().ResolveId<QueueNavigator>(UI::NavigatorsIds::RootModals);
        alerts = app.Container().ResolveId<QueueNavigator>(UI::NavigatorsIds::AlertsNavigator);
    }

    Di::SignalBus& Bus() { return *app.Container().Resolve<Di::SignalBus>(); }
    void ReportProgress(float progress) {
        Bus().Fire(Services::Bootstrap::AppLoadingProgressSignal{progress});
    }

    Engine::SceneCatalog catalog;
    Engine::Ref<Engine::UI::Canvas> canvas;
    Di::Context app{"Project"};
    std::shared_ptr<StackNavigator> root;
    std::shared_ptr<QueueNavigator> modals;
    std::shared_ptr<QueueNavigator> alerts;
    int mainBuilds = 0;
    // Given to the alerts queue beside the shell's own, when set before Compose.
    std::vector<ScreenTemplate> moreAlerts;
    // The same for the modals queue.
    std::vector<ScreenTemplate> moreModals;
    // Given to the root stack beside the shell's own, when set before Compose.
    std::vector<ScreenTemplate> moreRootScreens;

  protected:
    // A navigator under its own full-canvas rect, installed by Compose.
    template <class TInstaller>
    void AddNavigator(const char* id, std::vector<ScreenTemplate> templates) {
        auto object = Engine::GameObject::CreateRect(id, canvas->Transform());
        auto rect = object->GetComponent<Engine::RectTransform>();
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetSizeDelta({0, 0});
        auto installer = object->AddComponent<TInstaller>();
        installer->SetNavigatorId(id);
        installer->Settings().ScreensPrefabs = std::move(templates);
        installers.push_back(installer.Lock());
    }

  private:
    static std::vector<ScreenTemplate> Templates(const std::vector<ScreenTemplate>& more,
                                                 std::vector<ScreenTemplate> own) {
        own.insert(own.end(), more.begin(), more.end());
        return own;
    }

    std::vector<std::shared_ptr<Di::Installer>> installers;
};

}  // namespace ShellTest
