/*
 * A settings screen that closes itself from its close button, together with the template that
 * builds it. Inject fetches an optional close action, Awake and OnDestroy attach and detach the
 * button listener, and Close runs the action before asking the navigator to go back.
 */
#include "ui/settings/settings_screen.h"

#include "di/container.h"
#include "ui/navigation/stack_navigator.h"
#include "shell/shell_layout.h"

namespace UI::Navigation::Scenes::Main::Screens {

void SettingsScreen::Inject(Di::Container& container) {
    StackScreen::Inject(container);
    // With nothing bound under this id the action is empty, and Close skips it.
    onClose = container.ValueOr<Zorbin::Navigation::Action>(OnCloseId, {});
}

void SettingsScreen::Awake() {
    if (_closeButton) _closeButton->OnClick().AddListener({this, &SettingsScreen::Close});
}

void SettingsScreen::OnDestroy() {
    if (_closeButton) _closeButton->OnClick().RemoveListener({this, &SettingsScreen::Close});
}

void SettingsScreen::Close() {
    // The action or the step back may release this screen while Close is still running, so it is
    // held until the end.
    auto self = Engine::StrongRef(this);
    if (onClose) onClose();
    if (auto navigator = Navigator()) navigator->Back();
}

Zorbin::Navigation::ScreenTemplate SettingsScreenTemplate() {
    return Zorbin::Navigation::MakeScreenTemplate<SettingsScreen>("Screens/SettingsScreen", [](SettingsScreen& screen) {
        auto& root = UI::Shell::Layout::MakeInteractive(screen);
        UI::Shell::Layout::Image("Background", root, UI::Shell::Layout::Stretched());
        screen.SetCloseButton(UI::Shell::Layout::Button("CloseButton", root, UI::Shell::Layout::TopLeft({40, 40}, {120, 120})));
    });
}

}  // namespace UI::Navigation::Scenes::Main::Screens
