#include "ui/modals/modal_templates.h"

#include <vector>

#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "shell/shell_layout.h"
#include "ui/modals/network_alert.h"
#include "ui/modals/permission_request_modal.h"
#include "ui/modals/start_up_failed_alert.h"

namespace UI::Root::Templates {

using namespace UI::Shell::Layout;

namespace {

Engine::Ref<Engine::UI::Text> Label(const std::string& name, Engine::Transform& parent, const Area& area,
                                    const std::string& text) {
    auto label = Rect(name, parent, area)->GameObject().AddComponent<Engine::UI::Text>();
    label->SetText(text);
    return label;
}

}  // namespace

Zorbin::Navigation::ScreenTemplate NetworkAlert() {
    return Zorbin::Navigation::MakeScreenTemplate<AlertsNavigator::NetworkAlert>(
        "Alerts/NoInternetAlert", [](AlertsNavigator::NetworkAlert& alert) {
            auto& root = MakeInteractive(alert);
            Image("Shade", root, Stretched());
            auto popup = Image("Popup", root, Centered({640, 420}));
            Label("Title", popup->Transform(), Centered({560, 80}, {0, 120}), "No internet connection");
            alert.SetTryAgainButton(
                Button("TryAgainButton", popup->Transform(), Centered({280, 100}, {0, -120})));
        });
}

Zorbin::Navigation::ScreenTemplate StartUpFailedAlert() {
    return Zorbin::Navigation::MakeScreenTemplate<AlertsNavigator::StartUpFailedAlert>(
        "Alerts/StartUpFailedAlert", [](AlertsNavigator::StartUpFailedAlert& alert) {
            auto& root = MakeInteractive(alert);
            // Swallows taps: the app behind it cannot go on.
            Image("Shade", root, Stretched());
            auto popup = Image("Popup", root, Centered({640, 420}));
            Label("Title", popup->Transform(), Centered({560, 80}, {0, 120}), "Something went wrong");
            Label("Message", popup->Transform(), Centered({560, 160}, {0, -40}),
                  "Please close the app and open it again.")
                ->SetWordWrapping(true);
        });
}

Zorbin::Navigation::ScreenTemplate PermissionRequestModal() {
    using Modal = ModalsNavigator::Modals::PermissionRequestModal;
    return Zorbin::Navigation::MakeScreenTemplate<Modal>("Modals/PermissionRequestModal", [](Modal& modal) {
        auto& root = MakeInteractive(modal);
        modal.SetBackground(BlurredBackdrop("Background", root));
        auto popup = Image("Popup", root, Centered({640, 560}));
        auto group = popup->GameObject().AddComponent<Engine::UI::CanvasGroup>();
        group->SetAlpha(0);  // faded in as it appears
        modal.SetPopup(popup, group);
        modal.SetCloseButtons({Button("CloseButton", popup->Transform(), TopRight({20, 20}, {80, 80}))});
        auto header = Label("Header", popup->Transform(), Centered({560, 80}, {0, 200}), "");
        auto description = Label("Description", popup->Transform(), Centered({560, 120}, {0, 90}), "");
        auto image = Image("Image", popup->Transform(), Centered({200, 200}, {0, -60}));
        auto allow = Button("AllowButton", popup->Transform(), Centered({280, 100}, {0, -200}));
        modal.SetContent(header, description, image, allow,
                         {{Modal::PermissionType::Camera, nullptr, "Camera",
                           "Your pet would like to see you, so it can copy your faces."},
                          {Modal::PermissionType::Microphone, nullptr, "Microphone",
                           "Your pet would like to hear you, so you can talk together."}});
    });
}

}  // namespace UI::Root::Templates
