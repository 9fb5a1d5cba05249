#pragma once
// A world for the shell's screens: a virtual loop with scenes, scripted input and the event
// system; a project context with the signal bus, the start-up signals, the scenes service and the
// root navigators given the shell's own templates; an empty "Main" scene in the catalogue.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "di/context.h"
#include "di/signal_bus.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "engine/objects/objects.h"
#include "engine/scenes/scene_catalog.h"
#include "engine/testing/ui_driver.h"
#include "engine/testing/virtual_loop.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/raycaster.h"
#include "engine/ui/screen.h"
#include "foundation/services/bootstrap/bootstrap_signals.h"
#include "foundation/services/scenes/scenes_service_installer.h"
#include "ui/navigation/navigator_ids.h"
#include "ui/navigation/navigator_installer.h"
#include "ui/settings/settings_screen.h"
#include "ui/shell/shell_templates.h"

namespace ShellTest {

using namespace Zorbin::Navigation;

// A plain root screen that stands on top of others.
class CoverScreen final : public StackScreen {};

class ShellWorld : public ::testing::Test {
public:
    ShellWorld() {
        Engine::Screen::SetSize(1000, 1000);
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
    ~ShellWorld() override {
        app.Dispose();
        Engine::Screen::Reset();
    }

    // Root stack, modals queue and alerts queue with the shell's templates; `extra` adds bindings
    // and installers before composition.
    void Compose(const std::function<void(Di::Context&)>& extra = {}) {
        AddNavigator<StackNavigatorInstaller>(UI::NavigatorsIds::RootScreens,
                                              {UI::Shell::Templates::BootstrapUIScreen(),
                                               UI::Shell::Templates::MoobleScreen(),
                                               UI::Navigation::Scenes::Main::Screens::SettingsScreenTemplate(),
                                               MakeScreenTemplate<CoverScreen>("Screens/Cover")});
        AddNavigator<QueueNavigatorInstaller>(
            UI::NavigatorsIds::RootModals,
            {UI::Shell::Templates::DiscardVideoModal()});
        AddNavigator<QueueNavigatorInstaller>(
            UI::NavigatorsIds::AlertsNavigator,
            {UI::Shell::Templates::LoaderAlert(), UI::Shell::Templates::DiscardVideoModal()});
        app.AddInstaller<Di::SignalBusInstaller>()
            .AddInstaller<Services::Scenes::ScenesServiceInstaller>()
            .AddLateBindings([](Di::Container& c) {
                c.DeclareSignal<Services::Bootstrap::AppLoadingProgressSignal>().OptionalSubscriber();
                c.DeclareSignal<Services::Bootstrap::AppBootstrappedSignal>().OptionalSubscriber();
            });
        for (auto& installer : installers) app.AddInstaller(installer);
        if (extra) extra(app);
        app.Compose();
        root = app.Container().ResolveId<StackNavigator>(UI::NavigatorsIds::RootScreens);
        modals = app.Container().ResolveId<QueueNavigator>(UI::NavigatorsIds::RootModals);
        alerts = app.Container().ResolveId<QueueNavigator>(UI::NavigatorsIds::AlertsNavigator);
    }

    Di::SignalBus& Bus() { return *app.Container().Resolve<Di::SignalBus>(); }
    void ReportProgress(float progress) { Bus().Fire(Services::Bootstrap::AppLoadingProgressSignal{progress}); }

    Engine::Testing::VirtualLoop loop;
    Engine::SceneRegistry scenes{&loop.Loop()};
    std::shared_ptr<Engine::Input::ScriptedInput> script = std::make_shared<Engine::Input::ScriptedInput>();
    Engine::Input::InputSystem input{loop.Loop(), script};
    Engine::UI::EventSystem events{loop.Loop()};
    Engine::Testing::UiDriver ui{loop, *script};
    Engine::SceneCatalog catalog;
    Engine::Ref<Engine::UI::Canvas> canvas;
    Di::Context app{"Project"};
    std::shared_ptr<StackNavigator> root;
    std::shared_ptr<QueueNavigator> modals;
    std::shared_ptr<QueueNavigator> alerts;
    int mainBuilds = 0;

private:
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

    std::vector<std::shared_ptr<Di::Installer>> installers;
};

}  // namespace ShellTest
