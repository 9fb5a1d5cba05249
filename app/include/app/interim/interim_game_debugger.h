// Stands in for the debug hook until the in-app debug panel is built.
#pragma once
#include "di/container.h"
#include "di/installer.h"
#include "foundation/services/debug/i_game_debugger.h"

namespace Services::Debug {

// No panel: the visibility event is never raised.
class InterimGameDebugger final : public IGameDebugger {
  public:
    using Interfaces = Di::Interfaces<IGameDebugger>;
    Utils::Events::Event<bool>& OnDebugConsoleStatusChange() override { return _onDebugConsoleStatusChange; }

  private:
    Utils::Events::InvokableEvent<bool> _onDebugConsoleStatusChange;
};

class GameDebuggerInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override {
        container.BindInterfacesAndSelfTo<InterimGameDebugger>().AsSingle();
    }
};

}  // namespace Services::Debug
