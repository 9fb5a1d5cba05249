/*
 * Waits for GameBootstrappedSignal and answers it by creating the ApplyMainGameState command from
 * the container and executing it. The constructor subscribes, and the handler starts the coroutine
 * without waiting for it. Dispose unsubscribes and lets go of the container, after which a late
 * call ends without doing anything.
 */
#include "app/bootstrap/app_entry_point.h"

#include <utility>
#include <vector>

#include "engine/exceptions.h"
#include "foundation/services/bootstrap/i_game_bootstrap_service.h"
#include "foundation/utils/commands/command.h"
#include "pet/states/apply_main_game_state.h"
#include "ui/navigation/navigation_types.h"

namespace Services::Bootstrap {

using Game::Services::Bootstrap::GameBootstrappedSignal;

AppEntryPoint::AppEntryPoint(std::shared_ptr<Di::SignalBus> signalBus,
                             std::shared_ptr<Di::Container> container)
    : _signalBus(std::move(signalBus)), _container(std::move(container)) {
    if (!_signalBus) throw System::ArgumentNullException("AppEntryPoint needs the signal bus");
    if (!_container) throw System::ArgumentNullException("AppEntryPoint needs the container");
    _signalBus->Subscribe<GameBootstrappedSignal>(this, &AppEntryPoint::OnGameBootstrapped);
    _subscribed = true;
}

void AppEntryPoint::Dispose() {
    // The flag makes a second Dispose harmless: the bus is asked to unsubscribe once only.
    if (_subscribed)
        _signalBus->TryUnsubscribe<GameBootstrappedSignal>(this, &AppEntryPoint::OnGameBootstrapped);
    _subscribed = false;
    _container.reset();
}

void AppEntryPoint::OnGameBootstrapped() {
    ApplyMainGameState().Forget();
}

Async::Task<> AppEntryPoint::ApplyMainGameState() {
    // Keeps this object alive in the coroutine's frame while the command runs, since the handler
    // does not hold on to the task.
    auto self = shared_from_this();
    if (!_container) co_return;
    Zorbin::Navigation::Action onGameStateApplied = [] {};
    auto command = Utils::Commands::Command::Create<Game::States::ApplyMainGameState>(
        *_container, std::vector<Di::ExtraArg>{Di::ExtraArg(std::move(onGameStateApplied))});
    co_await command->Execute();
}

void AppEntryPointInstaller::InstallBindings(Di::Container& container) {
    container.BindInterfacesAndSelfTo<AppEntryPoint>().AsSingle().NonLazy();
}

}  // namespace Services::Bootstrap
