#pragma once
// The main scene's screen-change signals and who fires them. MainScreenChangeEventsListener
// subscribes to "MainSceneScreensNavigator" when the scene's container initialises (after the
// first screen is pushed), fires UI::Shell::OnMainActiveScreenChanged once with the current
// screen, then once per change. OnMainTabsScreenChanged is declared for its listeners; nothing
// fires it.
#include <memory>

#include "di/container.h"
#include "di/injection.h"
#include "di/installer.h"
#include "di/lifecycle.h"
#include "di/signal_bus.h"
#include "engine/disposable.h"
#include "ui/navigation/navigation_events.h"
#include "ui/navigation/navigator_ids.h"
#include "ui/navigation/stack_navigator.h"
#include "ui/navigation/stack_screen.h"

namespace UI::Navigation::Scenes::Main {

struct OnMainTabsScreenChanged {};

// Declares UI::Shell::OnMainActiveScreenChanged unless a scene part that hears it already did.
class MainScreenChangedEventsInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override;
};

class MainTabsScreenChangedSignalInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override;
};

class MainScreenChangeEventsListener final : public Di::IInitializable, public System::IDisposable {
  public:
    using Inject = Di::Args<Di::SignalBus,
                            Di::Id<Zorbin::Navigation::StackNavigator, UI::NavigatorsIds::MainSceneScreens>>;
    MainScreenChangeEventsListener(std::shared_ptr<Di::SignalBus> signalBus,
                                   std::shared_ptr<Zorbin::Navigation::StackNavigator> navigator);

    void Initialize() override;
    void Dispose() override;

  private:
    using Event = Zorbin::Navigation::NavigationEvent<Zorbin::Navigation::StackScreen>;
    void OnActiveScreenChanged(Event event);
    void Fire(Engine::Ref<Zorbin::Navigation::StackScreen> screen);

    std::shared_ptr<Di::SignalBus> _signalBus;
    std::shared_ptr<Zorbin::Navigation::StackNavigator> _navigator;
    bool _subscribed = false;
};

class MainScreenChangeEventsListenerInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override;
};

}  // namespace UI::Navigation::Scenes::Main
