#include "ui/shell/shell_templates.h"

#include "shell/shell_layout.h"
#include "ui/shell/modals/discard_video_modal.h"
#include "ui/shell/modals/loader_alert.h"
#include "ui/shell/splash/bootstrap_ui_screen.h"
#include "ui/shell/mooble_screen.h"

namespace UI::Shell::Templates {

using namespace Layout;

Zorbin::Navigation::ScreenTemplate BootstrapUIScreen() {
    return Zorbin::Navigation::MakeScreenTemplate<Shell::BootstrapUIScreen>(
        "Screens/BootstrapUIScreen", [](Shell::BootstrapUIScreen& screen) {
            auto& root = MakeInteractive(screen);
            Image("Artwork", root, Stretched());
        });
}

Zorbin::Navigation::ScreenTemplate LoaderAlert() {
    return Zorbin::Navigation::MakeScreenTemplate<Shell::LoaderAlert>(
        "Alerts/LoaderAlert",
        [](Shell::LoaderAlert& alert) {
            auto& root = MakeInteractive(alert);
            // Swallows taps while the flow waits.
            Image("Shade", root, Stretched());
        },
        /*isPoolable=*/true);
}

Zorbin::Navigation::ScreenTemplate MoobleScreen() {
    return Zorbin::Navigation::MakeScreenTemplate<Shell::MoobleScreen>("Screens/MoobleScreen");
}

Zorbin::Navigation::ScreenTemplate DiscardVideoModal() {
    return Zorbin::Navigation::MakeScreenTemplate<Shell::DiscardVideoModal>(
        "Modals/DiscardVideoModal", [](Shell::DiscardVideoModal& modal) {
            auto& root = MakeInteractive(modal);
            Image("Shade", root, Stretched());
            auto popup = Image("Popup", root, Centered({640, 420}));
            auto close = Button("CloseButton", popup->Transform(), TopRight({20, 20}, {80, 80}));
            auto keep = Button("KeepButton", popup->Transform(), Centered({240, 100}, {-140, -120}));
            auto discard = Button("DiscardButton", popup->Transform(), Centered({240, 100}, {140, -120}));
            modal.SetButtons({close, keep}, discard);
        });
}

}  // namespace UI::Shell::Templates
