#pragma once
// The splash screen: the first screen on the root stack while the app starts. It hides the header
// bar and takes itself off the stack when the start-up announces that it is done.
#include <memory>

#include "di/signal_bus.h"
#include "ui/navigation/stack_navigator.h"
#include "ui/navigation/stack_screen.h"
#include "ui/shell/header/header_setup.h"

namespace UI::Shell {

class BootstrapUIScreen final : public Zorbin::Navigation::StackScreen, public IHeaderSetupProvider {
  public:
    // A new hidden-bar setup on every read.
    HeaderSetupPtr HeaderSetup() const override;

    void Inject(Di::Container& container) override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void OnAppBootstrapped();

    std::shared_ptr<Di::SignalBus> _signalBus;
    std::shared_ptr<Zorbin::Navigation::StackNavigator> _stackNavigator;
    bool _subscribed = false;
};

}  // namespace UI::Shell
