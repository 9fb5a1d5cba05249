#include "ui/main_scene/tab_screen.h"

namespace UI::Navigation::Scenes::Main::Screens::Main {

void TabScreen::Awake() {
    graphicRaycaster = GetComponent<Engine::UI::GraphicRaycaster>();
}

void TabScreen::OnNavigatorBecameActive() {
    if (graphicRaycaster) graphicRaycaster->SetEnabled(true);
}

void TabScreen::OnNavigatorBecameInactive() {
    if (graphicRaycaster) graphicRaycaster->SetEnabled(false);
}

}  // namespace UI::Navigation::Scenes::Main::Screens::Main
