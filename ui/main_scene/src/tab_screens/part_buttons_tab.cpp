/*
 * Keeps six pairs of customization part and button, and finds a button by its part. The
 * constructor fixes the parts and their order; SetButtons fills in the buttons by position, so the
 * button at index 2 belongs to the part at index 2.
 */
#include "ui/main_scene/tab_screens/part_buttons_tab.h"

#include <string>

#include "engine/exceptions.h"

namespace UI::Navigation::Scenes::Main::Screens::Main::TabScreens {

PartButtonsTab::PartButtonsTab(std::array<Game::Customization::CustomizationType, 6> parts) {
    for (std::size_t i = 0; i < parts.size(); ++i) buttons[i].first = parts[i];
}

void PartButtonsTab::SetButtons(std::array<Engine::Ref<Engine::UI::Button>, 6> partButtons) {
    for (std::size_t i = 0; i < partButtons.size(); ++i) buttons[i].second = std::move(partButtons[i]);
}

const Engine::Ref<Engine::UI::Button>& PartButtonsTab::GetButtonByType(
    Game::Customization::CustomizationType type) const {
    for (const auto& [part, button] : buttons)
        if (part == type) return button;
    // An unknown part throws, because the method returns a reference and has no entry to refer to.
    throw System::ArgumentOutOfRangeException("No button for the customization type " +
                                              std::to_string(static_cast<int>(type)));
}

}  // namespace UI::Navigation::Scenes::Main::Screens::Main::TabScreens
