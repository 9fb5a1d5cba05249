#include "ui/settings/settings_screen.h"

#include "di/container.h"
#include "shell/shell_layout.h"
#include "ui/navigation/stack_navigator.h"

namespace UI::Navigation::Scenes::Main::Screens::SettingsScreen {

void SettingsScreen::Inject(Di::Container& container) {
    StackScreen::Inject(container);
    onClose = container.ValueOr<Zorbin::Navigation::Action>(OnCloseId, {});
}

void SettingsScreen::Awake() {
    if (_closeButton) _closeButton->OnClick().AddListener({this, &SettingsScreen::Close});
}

void SettingsScreen::OnDestroy() {
    if (_closeButton) _closeButton->OnClick().RemoveListener({this, &SettingsScreen::Close});
}

void SettingsScreen::Close() {
    auto self = Engine::StrongRef(this);
    if (onClose) onClose();
    if (auto navigator = Navigator()) navigator->Back();
}

Zorbin::Navigation::ScreenTemplate SettingsScreenTemplate() {
    namespace Layout = UI::Shell::Layout;
    return Zorbin::Navigation::MakeScreenTemplate<SettingsScreen>("Screens/SettingsScreen", [](SettingsScreen&
                                                                                                   screen) {
        auto& root = Layout::MakeInteractive(screen);
        Layout::Image("Background", root, Layout::Stretched());
        // Below the header strip.
        screen.SetCloseButton(Layout::Button("CloseButton", root, Layout::TopLeft({40, 200}, {120, 120})));
    });
}

}  // namespace UI::Navigation::Scenes::Main::Screens::SettingsScreen
