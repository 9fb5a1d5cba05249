#include "ui/shell/splash/bootstrap_ui_screen.h"

#include "di/container.h"
#include "engine/log.h"
#include "foundation/services/bootstrap/bootstrap_signals.h"
#include "ui/navigation/navigator_ids.h"

namespace UI::Shell {

using Services::Bootstrap::AppBootstrappedSignal;

HeaderSetupPtr BootstrapUIScreen::HeaderSetup() const {
    return std::make_shared<Shell::HeaderSetup>(false, false, nullptr, 0.2f, nullptr, nullptr);
}

void BootstrapUIScreen::Inject(Di::Container& container) {
    StackScreen::Inject(container);
    _signalBus = container.Resolve<Di::SignalBus>();
    _stackNavigator = container.ResolveId<Zorbin::Navigation::StackNavigator>(UI::NavigatorsIds::RootScreens);
}

void BootstrapUIScreen::Awake() {
    _signalBus->Subscribe<AppBootstrappedSignal>(this, &BootstrapUIScreen::OnAppBootstrapped);
    _subscribed = true;
    Engine::Debug::LogWarning("Bootstrap UI Showed");
}

void BootstrapUIScreen::OnDestroy() {
    // The bus holds this object by address: a splash taken off another way must not be called.
    if (_subscribed)
        _signalBus->TryUnsubscribe<AppBootstrappedSignal>(
            Engine::Delegate<void()>(this, &BootstrapUIScreen::OnAppBootstrapped));
    _subscribed = false;
}

void BootstrapUIScreen::OnAppBootstrapped() {
    Engine::Debug::LogWarning("Bootstrap UI Closed");
    _signalBus->Unsubscribe<AppBootstrappedSignal>(this, &BootstrapUIScreen::OnAppBootstrapped);
    _subscribed = false;
    // Only this screen goes: a screen that covers it is not popped in its place.
    if (_stackNavigator->Current() == Engine::Ref<StackScreen>(this)) {
        _stackNavigator->Pop();
    } else {
        Engine::Debug::LogWarning(
            "Bootstrap UI is not the top of the root screens; it stays until the stack is reset");
    }
}

}  // namespace UI::Shell
