/*
 * Gives a settings screen its closing behaviour: an optional injected action runs first, then the
 * navigator goes back. The button listener lives from Awake to OnDestroy.
 */
#include "ui/settings/settings_screen_base.h"

#include "di/container.h"
#include "ui/navigation/stack_navigator.h"

namespace UI::Navigation::Scenes::Main::Screens::SettingsScreen {

void SettingsScreenBase::Inject(Di::Container& container) {
    StackScreen::Inject(container);
    onClose = container.ValueOr<Zorbin::Navigation::Action>(OnCloseId, {});
}

void SettingsScreenBase::Awake() {
    if (_closeButton) _closeButton->OnClick().AddListener({this, &SettingsScreenBase::Close});
}

void SettingsScreenBase::OnDestroy() {
    if (_closeButton) _closeButton->OnClick().RemoveListener({this, &SettingsScreenBase::Close});
}

void SettingsScreenBase::Close() {
    // Keeps the screen alive through the action and the step back, since either may release it.
    auto self = Engine::StrongRef(this);
    if (onClose) onClose();
    if (auto navigator = Navigator()) navigator->Back();
}

}  // namespace UI::Navigation::Scenes::Main::Screens::SettingsScreen
