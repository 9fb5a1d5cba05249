/*
 * Holds the running app together: scenes, input, events, assets and the kernel with the project's
 * dependency container. The constructor loads the assets, registers the main scene and gives the
 * kernel Compose, which adds the platform bindings, the installers and the root UI. Start
 * publishes the platform singletons and then starts the kernel, while Stop destroys scene objects
 * before stopping it. The state queries read from the project container and give an empty answer
 * while there is none.
 */
#include "app/composition/app_host.h"

#include <string>
#include <utility>
#include "assistant_screen/onboarding/on_boarding_response_configs_installer.h"

#include "app/bootstrap/app_entry_point.h"
#include "app/bootstrap/start_up_failure.h"
#include "app/composition/app_assets.h"
#include "app/composition/game_services_installer.h"
#include "app/composition/main_scene_commands.h"
#include "app/composition/services_installer.h"
#include "assistant_screen/onboarding/on_boarding_response_configs_installer.h"
#include "di/container.h"
#include "di/signal_bus.h"
#include "engine/log.h"
#include "engine/objects/destroy.h"
#include "engine/scenes/scene_manager.h"
#include "foundation/configs/configs_installer.h"
#include "foundation/services/bootstrap/bootstrap_signals.h"
#include "foundation/services/bootstrap/i_game_bootstrap_service.h"
#include "pet/reactions/reactions_installer.h"
#include "pet/scene/main_scene.h"
#include "pet/scene/main_scene_wiring.h"
#include "ui/navigation/navigator_ids.h"
#include "ui/navigation/stack_navigator.h"
#include "ui/shell/mooble_screen.h"

namespace App {

// The initialiser of _assets reads _platform, so _platform has to be declared before it. With no
// input source given, a ScriptedInput takes its place.
AppHost::AppHost(Engine::PlayerLoop& loop, PlatformServices platform,
                 std::shared_ptr<Engine::Input::IInputSource> input)
    : _platform(std::move(platform)),
      _scenes(&loop),
      _input(loop, input ? std::move(input) : std::make_shared<Engine::Input::ScriptedInput>()),
      _events(loop),
      _assets([this] {
          auto catalog = LoadAppCatalog(_platform.assetCatalog, _platform.petCatalog);
          return std::make_shared<Engine::Addressables>(catalog, MakeAppAssetSource(catalog));
      }()) {
    Game::Mooble::Scene::AddMainScene(_catalog, WireMainSceneWithCommands);
    // The callback captures this, so the host must stay at its address for as long as the kernel
    // may call it.
    _kernel = Di::ProjectKernel::Create([this](Di::Context& project) { Compose(project); });
}

AppHost::~AppHost() {
    // Runs even after an explicit Stop, so Stop has to bear being called twice.
    Stop();
}

void AppHost::Start() {
    // Both singletons are set before the kernel starts, so that services created during its start
    // find them in place.
    Engine::Preferences::SetInstance(_platform.preferences);
    Sdk::PlayGames::PlayGamesPlatform::SetInstance(_platform.playGames);
    _kernel->Start();
}

// The persistent scene is passed over here; the root objects of the other scenes are destroyed
// immediately.
void AppHost::Stop() {
    // The scenes' objects go first, while the services they hand their assets back to still live.
    for (auto* scene : _scenes.Scenes())
        if (scene != &_scenes.PersistentScene())
            for (const auto& root : scene->GetRootGameObjects()) Engine::DestroyImmediate(root);
    if (_kernel) _kernel->Stop();
}

Di::Container& AppHost::Container() const {
    // Throws when there is no project yet. Code that may ask early checks Project() first, as the
    // two queries below do.
    if (!_kernel->Project()) throw System::InvalidOperationException("The app is not started");
    return _kernel->Project()->Container();
}

void AppHost::Compose(Di::Context& project) {
    project.AddBindings([this](Di::Container& c) {
        c.Bind<Engine::AppPaths>().FromInstance(std::make_shared<Engine::AppPaths>(_platform.paths));
        c.Bind<Engine::AppSettings>().FromInstance(std::make_shared<Engine::AppSettings>(_platform.settings));
        // Bound only when given and without a fallback, so users of the credential store must cope
        // with a missing binding. System links differ: a desktop version fills in for them.
        if (_platform.credentials) c.Bind<Engine::ICredentialStore>().FromInstance(_platform.credentials);
        c.Bind<Sdk::IHaptics>().FromInstance(_platform.haptics);
        c.Bind<Sdk::Permissions::IPermissionPlatform>().FromInstance(_platform.permissions);
        c.Bind<Sdk::ISystemLinks>().FromInstance(
            _platform.links ? _platform.links : std::make_shared<Sdk::DesktopSystemLinks>());
        // Called after the platform bindings above, so the hook receives a container that already
        // holds them.
        if (_platform.onComposed) _platform.onComposed(c);
    });
    project.AddInstaller<Configs::ConfigsInstaller>(_platform.configsFolder)
        .AddInstaller<Game::Mooble::View::Reactions::ReactionsSettingsInstaller>(_platform.configsFolder)
        .AddInstaller<Services::UserOnBoarding::OnBoardingResponseConfigsInstaller>(_platform.configsFolder)
        .AddInstaller<ServicesInstaller>()
        .AddInstaller<GameServicesInstaller>()
        .AddInstaller<Services::Bootstrap::AppEntryPointInstaller>();
    _rootUi.Build(project);
    // Registered as a late binding because it resolves the signal bus and subscribes to signals
    // that installers declare, such as GameBootstrappedSignal.
    project.AddLateBindings([this](Di::Container& c) { WatchStartUp(c); });
}

// The subscriptions only write to the log, and their lambdas capture nothing, so they do not
// depend on the host's lifetime.
void AppHost::WatchStartUp(Di::Container& container) {
    auto bus = container.Resolve<Di::SignalBus>();
    bus->Subscribe<Services::Bootstrap::AppLoadingProgressSignal>(
        Engine::Delegate<void(const Services::Bootstrap::AppLoadingProgressSignal&)>(
            [](const Services::Bootstrap::AppLoadingProgressSignal& signal) {
                Engine::Debug::Log("[App] start-up progress " +
                                   Services::Bootstrap::ProgressText(signal.progress));
            }));
    bus->Subscribe<Services::Bootstrap::AppBootstrappedSignal>(
        Engine::Delegate<void()>([] { Engine::Debug::Log("[App] AppBootstrappedSignal"); }));
    bus->Subscribe<Game::Services::Bootstrap::GameBootstrappedSignal>(
        Engine::Delegate<void()>([] { Engine::Debug::Log("[App] GameBootstrappedSignal"); }));
}

// Needs both a MoobleScreen as the root navigator's current screen and a scene named "Main"; one
// without the other is still false.
bool AppHost::IsMainStateApplied() const {
    if (!_kernel->Project()) return false;
    auto root = Container().TryResolveId<Zorbin::Navigation::StackNavigator>(UI::NavigatorsIds::RootScreens);
    if (!root || !root->Current().As<UI::Shell::MoobleScreen>()) return false;
    return Engine::SceneManager::GetSceneByName("Main") != nullptr;
}

std::optional<std::string> AppHost::StartUpFailureCause() const {
    if (!_kernel->Project()) return std::nullopt;
    // An empty result has three possible reasons: no project yet, no StartUpFailure bound, or no
    // cause recorded.
    auto failure = Container().TryResolve<Services::Bootstrap::StartUpFailure>();
    return failure ? failure->Cause() : std::nullopt;
}

}  // namespace App
