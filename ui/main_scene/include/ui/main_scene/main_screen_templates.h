#pragma once
// The drawn templates of the main screen and its tabs, in the shell's look. Buttons whose screens
// are not in the app yet carry a "Soon" tag and are not pressable.
#include "ui/navigation/screen_template.h"

namespace UI::Navigation::Scenes::Main::Screens::Templates {

// The bottom bar over the tab area; the tab area holds the three tabs below.
Zorbin::Navigation::ScreenTemplate MainScreen();

Zorbin::Navigation::ScreenTemplate HomeScreen();
Zorbin::Navigation::ScreenTemplate MakeUpScreen();
Zorbin::Navigation::ScreenTemplate ClothesScreen();

}  // namespace UI::Navigation::Scenes::Main::Screens::Templates
