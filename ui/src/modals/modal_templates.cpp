/*
 * Builds the object trees of three popup screens in code and pairs each builder with a screen
 * name. A builder receives the screen component, makes its root interactive, adds a full-size
 * backdrop and a centred panel, then fills the panel. Where the screen class needs to reach
 * widgets later, the builder passes them in through setters, so it has to finish before the
 * class's Awake or Start uses them.
 */
#include "ui/modals/modal_templates.h"

#include <vector>

#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "shell/shell_layout.h"
#include "shell/ui_kit.h"
#include "ui/modals/network_alert.h"
#include "ui/modals/permission_request_modal.h"
#include "ui/modals/start_up_failed_alert.h"

namespace UI::Root::Templates {

using namespace UI::Shell::Layout;
namespace Kit = UI::Shell::Kit;

namespace {

constexpr Engine::Vector2 AlertSize{880, 860};

// Returns the image rather than its transform because the permission modal also needs the popup
// itself, to add a canvas group and hand both to the modal.
Engine::Ref<Engine::UI::Image> Popup(Engine::Transform& root, Engine::Vector2 size) {
    auto popup = Image("Popup", root, Centered(size));
    Kit::MakePanel(*popup);
    return popup;
}

}  // namespace

Zorbin::Navigation::ScreenTemplate NetworkAlert() {
    return Zorbin::Navigation::MakeScreenTemplate<
        AlertsNavigator::NetworkAlert>("Alerts/NoInternetAlert", [](AlertsNavigator::NetworkAlert& alert) {
        auto& root = MakeInteractive(alert);
        Kit::MakeShade(*Image("Shade", root, Stretched()));
        auto& popup = Popup(root, AlertSize)->Transform();
        // Offsets are measured from the panel's centre. The panel is 860 high, so its edges lie at
        // 430 and -430; this icon covers 150 to 350 and the title below it 40 to 140, which leaves
        // a gap of 10.
        Kit::Icon("Icon", popup, Centered({200, 200}, {0, 250}), "IconNoInternet", Kit::Palette::Icon);
        Kit::Title("Title", popup, Centered({800, 100}, {0, 90}), "No internet connection")->SetFontSize(58);
        Kit::Message("Message", popup, Centered({700, 140}, {0, -70}),
                     "Please check the Wi-Fi and try again.");
        auto tryAgain = Button("TryAgainButton", popup, Centered({520, Kit::PillHeight}, {0, -260}));
        Kit::MakePill(*tryAgain, Kit::ButtonStyle::Primary, "Try again");
        // NetworkAlert::Awake dereferences this button without a check, so it must be set before
        // Awake runs.
        alert.SetTryAgainButton(tryAgain);
    });
}

Zorbin::Navigation::ScreenTemplate StartUpFailedAlert() {
    return Zorbin::Navigation::MakeScreenTemplate<
        AlertsNavigator::StartUpFailedAlert>("Alerts/StartUpFailedAlert", [](AlertsNavigator::
                                                                                 StartUpFailedAlert& alert) {
        auto& root = MakeInteractive(alert);
        // Swallows taps: the app behind it cannot go on.
        Kit::MakeShade(*Image("Shade", root, Stretched()));
        // Smaller than AlertSize because there is no icon or button: the two texts lie between 170
        // and -150, inside edges at 300 and -300.
        auto& popup = Popup(root, {880, 600})->Transform();
        Kit::Title("Title", popup, Centered({760, 100}, {0, 120}), "Something went wrong")->SetFontSize(58);
        Kit::Message("Message", popup, Centered({700, 180}, {0, -60}),
                     "Please close the app and open it again.");
    });
}

Zorbin::Navigation::ScreenTemplate PermissionRequestModal() {
    using Modal = ModalsNavigator::Modals::PermissionRequestModal;
    return Zorbin::Navigation::MakeScreenTemplate<Modal>("Modals/PermissionRequestModal", [](Modal& modal) {
        auto& root = MakeInteractive(modal);
        modal.SetBackground(BlurredBackdrop("Background", root));
        auto popup = Popup(root, {880, 1080});
        auto group = popup->GameObject().AddComponent<Engine::UI::CanvasGroup>();
        // The group's alpha covers the whole popup, so its contents fade as one.
        group->SetAlpha(0);  // faded in as it appears
        modal.SetPopup(popup, group);
        auto& panel = popup->Transform();
        auto close = Button("CloseButton", panel, TopRight({44, 44}, {120, 126}));
        Kit::MakeRoundButton(*close, "IconClose");
        modal.SetCloseButtons({close});
        // Header, description and image start blank; ShowSettings fills them once the modal knows
        // which permission it asks for.
        auto header = Kit::Title("Header", panel, Centered({640, 100}, {0, 360}), "");
        auto description = Kit::Message("Description", panel, Centered({720, 200}, {0, -90}), "");
        auto image = Kit::Icon("Image", panel, Centered({240, 240}, {0, 150}), "", Kit::Palette::Icon);
        auto allow = Button("AllowButton", panel, Centered({520, Kit::PillHeight}, {0, -350}));
        Kit::MakePill(*allow, Kit::ButtonStyle::Primary, "Allow");
        // One entry per permission type, searched by type in ShowSettings. A type without an entry
        // here would leave the popup with its blank header, description and image.
        modal.SetContent(header, description, image, allow,
                         {{Modal::PermissionType::Camera, Kit::Sprite("IconCamera"), "Camera",
                           "Your pet would like to see you, so it can copy your faces."},
                          {Modal::PermissionType::Microphone, Kit::Sprite("IconMicrophone"), "Microphone",
                           "Your pet would like to hear you, so you can talk together."}});
    });
}

}  // namespace UI::Root::Templates
