#pragma once
// The object templates of the sign-in and save-selection screens, for the "RootStackModals"
// navigator on which the account flows push them by type.
#include <vector>

#include "ui/navigation/screen_template.h"

namespace UI::Auth::Templates {

Zorbin::Navigation::ScreenTemplate AuthScreen();
Zorbin::Navigation::ScreenTemplate SaveSelectionScreen();
// Both, as the root modal stack is given them.
std::vector<Zorbin::Navigation::ScreenTemplate> AccountScreens();

}  // namespace UI::Auth::Templates
