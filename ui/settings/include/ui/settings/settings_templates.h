#pragma once
// The object templates of the settings page (root stack) and of its delete confirmation (root
// modals queue), in the shell's look.
#include "ui/navigation/screen_template.h"

namespace UI::Navigation::Scenes::Main::Screens::SettingsScreen {

// A full-screen page under the header strip: its title, the music and vibration switches, the
// personal-data, sign-in and link buttons, and the user's id.
Zorbin::Navigation::ScreenTemplate SettingsScreenTemplate();
Zorbin::Navigation::ScreenTemplate DeletePersonalizationModalCheckTemplate();

}  // namespace UI::Navigation::Scenes::Main::Screens::SettingsScreen
