/*
 * Chooses and applies the look of the shared top bar. The current root screen's own setup comes
 * first, then the top of the custom stack, then a default. A screen change or a new stack top
 * leads to SelectSetup, which starts ApplySetup; that stores the active setup, toggles the
 * container, fades the two buttons and finally raises the update event. The click handlers read
 * the stored setup at the moment of the press, so they follow whatever was applied last.
 */
#include "ui/shell/header/header.h"

#include <algorithm>

#include "async/when_all.h"
#include "di/container.h"
#include "engine/exceptions.h"
#include "ui/navigation/navigator_ids.h"
#include "ui/settings/settings_screen_base.h"

namespace UI::Shell {

using Zorbin::Navigation::Action;
using Zorbin::Navigation::NavigationEvent;
using Zorbin::Navigation::StackScreen;

Header::Header()
    : _defaultSetup(std::make_shared<HeaderSetup>(false, false, nullptr, 0.2f, nullptr, nullptr)) {
    // Raising it never finds it empty.
    _headerUpdated.AddListener([] {});
}

void Header::SetFields(Engine::Ref<Engine::RectTransform> container, FadingButtonRef backButton,
                       FadingButtonRef settingsButton) {
    _container = std::move(container);
    _backButton = std::move(backButton);
    _settingsButton = std::move(settingsButton);
}

void Header::Inject(Di::Container& container) {
    _screensNavigator =
        container.ResolveId<Zorbin::Navigation::StackNavigator>(UI::NavigatorsIds::RootScreens);
}

// Throws instead of returning null, so callers use the result unchecked. OnDestroy locks the weak
// pointer itself, because the navigator may already be gone by then.
std::shared_ptr<Zorbin::Navigation::StackNavigator> Header::ScreensNavigator() const {
    auto navigator = _screensNavigator.lock();
    if (!navigator) throw Engine::MissingReferenceException("The header's root screens navigator is gone");
    return navigator;
}

void Header::AddVisualSetup(HeaderSetupPtr setup) {
    _customSetupsStack.push_back(std::move(setup));
}

// Setups may leave in any order. Only the first match from the bottom goes: with A, B, A on the
// stack, removing A leaves B, A. An unknown setup is ignored.
void Header::RemoveVisualSetup(const HeaderSetupPtr& setup) {
    auto found = std::find(_customSetupsStack.begin(), _customSetupsStack.end(), setup);
    if (found != _customSetupsStack.end()) _customSetupsStack.erase(found);
}

// Drops HandleBackButtonClick too, so neither the setup's close handler nor the pop runs until
// RestoreBackButtonBehaviour. An empty action leaves a button that does nothing.
void Header::OverrideBackButtonBehaviour(Action action) {
    auto& click = _backButton->ButtonComponent()->OnClick();
    click.RemoveAllListeners();
    click.AddListener([action = std::move(action)] {
        if (action) action();
    });
}

void Header::RestoreBackButtonBehaviour() {
    auto& click = _backButton->ButtonComponent()->OnClick();
    click.RemoveAllListeners();
    click.AddListener({this, &Header::HandleBackButtonClick});
}

void Header::Start() {
    _backButton->ButtonComponent()->OnClick().AddListener({this, &Header::HandleBackButtonClick});
    _settingsButton->ButtonComponent()->OnClick().AddListener({this, &Header::HandleSettingsButtonClick});
    ScreensNavigator()->EventsProvider().AddOnActiveScreenChangeListener(
        {this, &Header::OnActiveScreenChanged});
    _listening = true;
    // The binder's constructor makes the first selection.
    BindData<HeaderSetupPtr>(
        [this]() -> HeaderSetupPtr {
            // Null stands for an empty stack. The comparison below is by pointer, so editing a
            // setup in place is not noticed.
            return _customSetupsStack.empty() ? nullptr : _customSetupsStack.back();
        },
        [this](HeaderSetupPtr setup) {
            // Goes through SelectSetup rather than applying the given value, because a screen that
            // provides its own setup outranks the stack.
            SelectSetup();
            return setup;
        },
        [](const HeaderSetupPtr& previous, const HeaderSetupPtr& current) { return previous != current; });
}

void Header::OnDestroy() {
    if (auto navigator = _screensNavigator.lock(); navigator && _listening)
        navigator->EventsProvider().RemoveOnActiveScreenChangeListener(
            {this, &Header::OnActiveScreenChanged});
    _listening = false;
    const std::pair<const FadingButtonRef*, void (Header::*)()> own[] = {
        {&_backButton, &Header::HandleBackButtonClick},
        {&_settingsButton, &Header::HandleSettingsButtonClick}};
    for (const auto& [button, handler] : own) {
        auto fading = button->Lock();
        if (!fading) continue;
        if (auto component = fading->ButtonComponent().Lock())
            component->OnClick().RemoveListener({this, handler});
    }
}

void Header::OnActiveScreenChanged(NavigationEvent<StackScreen>) {
    SelectSetup();
}

void Header::SelectSetup() {
    auto current = ScreensNavigator()->Current().Lock();
    // A provider has to return a setup that is not null, as ApplySetup dereferences it unchecked.
    if (auto* provider = dynamic_cast<IHeaderSetupProvider*>(current.get())) {
        ApplySetup(provider->HeaderSetup()).Forget();
        return;
    }
    ApplySetup(_customSetupsStack.empty() ? _defaultSetup : _customSetupsStack.back()).Forget();
}

Async::Task<> Header::ApplySetup(HeaderSetupPtr setup) {
    // The strong reference keeps this object's memory valid across the await, and the token taken
    // before it tells whether the header was destroyed meanwhile.
    auto self = Engine::StrongRef(this);
    auto destroyed = DestroyCancellationToken();
    // Stored before the fades, so a press during them already gets the new setup's handlers.
    _activeSetup = setup;
    _container->GameObject().SetActive(_activeSetup->headerEnabled);
    // The settings button only for a setup that asks for it and has no close handler; the back
    // button in every other case.
    const bool showBack = _activeSetup->closeButtonHandler || !_activeSetup->settingsButtonEnabled;
    auto backFade =
        showBack ? _backButton->Show(ButtonsFadeDuration) : _backButton->Hide(ButtonsFadeDuration);
    auto settingsFade =
        showBack ? _settingsButton->Hide(ButtonsFadeDuration) : _settingsButton->Show(ButtonsFadeDuration);
    co_await Async::WhenAll(std::move(backFade), std::move(settingsFade));
    if (destroyed.IsCancellationRequested()) co_return;
    // A later application may have replaced the setup meanwhile.
    _container->GameObject().SetActive(_activeSetup->headerEnabled);
    // Raised after the container has its final state, because listeners measure it.
    _headerUpdated.Invoke();
}

void Header::HandleBackButtonClick() {
    if (_activeSetup && _activeSetup->closeButtonHandler) {
        _activeSetup->closeButtonHandler();
        return;
    }
    ScreensNavigator()->Pop();
}

void Header::HandleSettingsButtonClick() {
    if (_activeSetup && _activeSetup->onSettingsOpen) _activeSetup->onSettingsOpen();
    // Bound even when empty, so that no "OnClose" of a screen below reaches the settings screen.
    Action onClose = _activeSetup ? _activeSetup->onSettingsClose : Action{};
    using UI::Navigation::Scenes::Main::Screens::SettingsScreen::SettingsScreenBase;
    ScreensNavigator()->Push<SettingsScreenBase>([onClose = std::move(onClose)](Di::Container& c) {
        c.Bind<Action>().WithId(SettingsScreenBase::OnCloseId).FromValue(onClose);
    });
}

}  // namespace UI::Shell
