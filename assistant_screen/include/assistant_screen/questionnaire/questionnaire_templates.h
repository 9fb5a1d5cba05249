#pragma once
// The drawn questionnaire: the overlay, whose own step stack holds the six step templates, in the
// shell's look (panel card on cream, Comfortaa titles, pill buttons).
#include "ui/navigation/screen_template.h"

namespace UI::OnBoarding::Templates {

// For "OverlayScreensNavigator".
Zorbin::Navigation::ScreenTemplate OnBoardingScreen();

}  // namespace UI::OnBoarding::Templates
