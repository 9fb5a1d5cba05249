#pragma once
// Moves the app into the pet's main state once the game start-up has finished: on
// GameBootstrappedSignal it executes the ApplyMainGameState command, detached from the signal (a
// failure is logged and the app stays where it is).
#include <memory>

#include "async/task.h"
#include "di/container.h"
#include "di/injection.h"
#include "di/installer.h"
#include "di/signal_bus.h"
#include "engine/disposable.h"

namespace Services::Bootstrap {

class AppEntryPoint final : public System::IDisposable, public std::enable_shared_from_this<AppEntryPoint> {
  public:
    using Inject = Di::Args<Di::SignalBus, Di::Container>;

    // Subscribes to GameBootstrappedSignal; the container creates the command.
    AppEntryPoint(std::shared_ptr<Di::SignalBus> signalBus, std::shared_ptr<Di::Container> container);

    // Unsubscribes.
    void Dispose() override;

  private:
    void OnGameBootstrapped();
    Async::Task<> ApplyMainGameState();

    std::shared_ptr<Di::SignalBus> _signalBus;
    std::shared_ptr<Di::Container> _container;
    bool _subscribed = false;
};

// Binds AppEntryPoint to its interfaces and itself, made at start.
class AppEntryPointInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override;
};

}  // namespace Services::Bootstrap
