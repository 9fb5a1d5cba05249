#pragma once
// The chat screen's template for "MainSceneScreensNavigator": transparent over the pet, the chat
// header under the root header bar, the pet's answer bubble below the pet with the chips under
// it, the child's bubble, and the microphone at the bottom; the error panel and the mini shop
// take the bottom area's place when they are up. Sizes are in the root canvas's 1080 x 1920
// reference pixels.
#include "ui/navigation/screen_template.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen::Templates {

Zorbin::Navigation::ScreenTemplate MainAssistantScreenTemplate();

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen::Templates
