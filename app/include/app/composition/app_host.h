#pragma once
// The app as one object: the engine's world on a given player loop (scenes, input, event system,
// the asset system over the app's catalogue, the "Main" scene), the root user interface and the project
// kernel that composes the four top installers over the platform services. Starting it runs the start-up
// sequence; a restart recomposes everything in-process.
#include <memory>
#include <optional>
#include <string>

#include "app/composition/platform_services.h"
#include "app/composition/root_ui.h"
#include "di/project_kernel.h"
#include "engine/assets/addressables.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "engine/objects/scene_registry.h"
#include "engine/player_loop.h"
#include "engine/scenes/scene_catalog.h"
#include "engine/ui/event_system.h"

namespace App {

class AppHost {
  public:
    AppHost(Engine::PlayerLoop& loop, PlatformServices platform,
            std::shared_ptr<Engine::Input::IInputSource> input = nullptr);
    ~AppHost();
    AppHost(const AppHost&) = delete;
    AppHost& operator=(const AppHost&) = delete;

    // Composes the project; its start hooks begin the start-up sequence in this frame.
    void Start();
    void Stop();

    // The pet's main state: the root stack shows the pet's root screen and "Main" is loaded.
    bool IsMainStateApplied() const;
    // Set once the app or the game start-up has failed: the failure's log text.
    std::optional<std::string> StartUpFailureCause() const;

    Di::ProjectKernel& Kernel() { return *_kernel; }
    Di::Container& Container() const;
    RootUi& Ui() { return _rootUi; }

  private:
    void Compose(Di::Context& project);
    void WatchStartUp(Di::Container& container);

    PlatformServices _platform;
    Engine::SceneRegistry _scenes;
    Engine::SceneCatalog _catalog;
    Engine::Input::InputSystem _input;
    Engine::UI::EventSystem _events;
    // Current for as long as the app lives; scene builders read its catalogue.
    std::shared_ptr<Engine::Addressables> _assets;
    RootUi _rootUi;
    std::shared_ptr<Di::ProjectKernel> _kernel;
};

}  // namespace App
