/*
 * Declares the screen-change signals and relays the navigator's active-screen events to the signal
 * bus. Initialize and the navigator's callback both end in Fire, which wraps the screen in the
 * shell's signal. Dispose ends the relay.
 */
#include "ui/main_scene/main_screen_change_events.h"

#include "ui/shell/main_active_screen_changed.h"

namespace UI::Navigation::Scenes::Main {

void MainScreenChangedEventsInstaller::InstallBindings(Di::Container& container) {
    auto bus = container.Resolve<Di::SignalBus>();
    if (!bus->IsSignalDeclared<UI::Shell::OnMainActiveScreenChanged>())
        container.DeclareSignal<UI::Shell::OnMainActiveScreenChanged>();
}

void MainTabsScreenChangedSignalInstaller::InstallBindings(Di::Container& container) {
    container.DeclareSignal<OnMainTabsScreenChanged>().OptionalSubscriber();
}

MainScreenChangeEventsListener::MainScreenChangeEventsListener(
    std::shared_ptr<Di::SignalBus> signalBus, std::shared_ptr<Zorbin::Navigation::StackNavigator> navigator)
    : _signalBus(std::move(signalBus)), _navigator(std::move(navigator)) {}

void MainScreenChangeEventsListener::Initialize() {
    _navigator->EventsProvider().AddOnActiveScreenChangeListener(
        {this, &MainScreenChangeEventsListener::OnActiveScreenChanged});
    _subscribed = true;
    // The first screen was pushed before this subscription, so its change went unheard; this call
    // reports it. If nothing has been pushed, the signal carries an empty reference.
    Fire(_navigator->Current());
}

void MainScreenChangeEventsListener::Dispose() {
    // The navigator is the scene's too, and may outlive this listener while the scene goes.
    if (_subscribed)
        _navigator->EventsProvider().RemoveOnActiveScreenChangeListener(
            {this, &MainScreenChangeEventsListener::OnActiveScreenChanged});
    _subscribed = false;
}

void MainScreenChangeEventsListener::OnActiveScreenChanged(Event event) {
    Fire(std::move(event.screen));
}

void MainScreenChangeEventsListener::Fire(Engine::Ref<Zorbin::Navigation::StackScreen> screen) {
    _signalBus->Fire(UI::Shell::OnMainActiveScreenChanged{std::move(screen)});
}

void MainScreenChangeEventsListenerInstaller::InstallBindings(Di::Container& container) {
    // Nothing asks for the listener by type, so NonLazy is what gets it created. Binding its
    // interfaces lets the container find its Initialize and Dispose.
    container.BindInterfacesAndSelfTo<MainScreenChangeEventsListener>().AsSingle().NonLazy();
}

}  // namespace UI::Navigation::Scenes::Main
