#pragma once
// Object templates of the root modals and alerts kept in ui/modals (placeholder looks until
// drawing exists; the widgets are real).
#include "ui/navigation/screen_template.h"

namespace UI::Root::Templates {

// The no-internet alert of "RootAlertsNavigator", with its try-again button.
Zorbin::Navigation::ScreenTemplate NetworkAlert();
// The alert of "RootAlertsNavigator" that a failed start-up leaves.
Zorbin::Navigation::ScreenTemplate StartUpFailedAlert();
// The camera and microphone permission request of "RootModalsNavigator".
Zorbin::Navigation::ScreenTemplate PermissionRequestModal();

}  // namespace UI::Root::Templates
