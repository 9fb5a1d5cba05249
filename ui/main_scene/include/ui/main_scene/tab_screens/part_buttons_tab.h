#pragma once
// The makeup and clothes tabs: one button per customisable part. The parts' selection screens are
// not in the app yet, so the templates show their buttons as coming soon (not pressable).
#include <array>
#include <utility>

#include "customization/customization_type.h"
#include "engine/objects/ref.h"
#include "engine/ui/button.h"
#include "ui/main_scene/tab_screen.h"

namespace UI::Navigation::Scenes::Main::Screens::Main::TabScreens {

using PartButton = std::pair<Game::Customization::CustomizationType, Engine::Ref<Engine::UI::Button>>;

// The six parts of a tab in the order its template lays them out.
class PartButtonsTab : public TabScreen {
  public:
    // Template field: the button of each part, in the order of the tab's parts.
    void SetButtons(std::array<Engine::Ref<Engine::UI::Button>, 6> buttons);

    // The part's button; a part not on this tab throws an argument error naming it.
    const Engine::Ref<Engine::UI::Button>& GetButtonByType(Game::Customization::CustomizationType type) const;

  protected:
    explicit PartButtonsTab(std::array<Game::Customization::CustomizationType, 6> parts);

  private:
    std::array<PartButton, 6> buttons;
};

class MakeUpScreen final : public PartButtonsTab {
  public:
    static constexpr std::array<Game::Customization::CustomizationType, 6> Parts{
        Game::Customization::CustomizationType::Eyes,  Game::Customization::CustomizationType::Lips,
        Game::Customization::CustomizationType::Brows, Game::Customization::CustomizationType::EyeLine,
        Game::Customization::CustomizationType::Teeth, Game::Customization::CustomizationType::Body};
    MakeUpScreen() : PartButtonsTab(Parts) {}
};

class ClothesScreen final : public PartButtonsTab {
  public:
    static constexpr std::array<Game::Customization::CustomizationType, 6> Parts{
        Game::Customization::CustomizationType::Hat,       Game::Customization::CustomizationType::Nose,
        Game::Customization::CustomizationType::Accessory, Game::Customization::CustomizationType::Hair,
        Game::Customization::CustomizationType::Mustache,  Game::Customization::CustomizationType::Beard};
    ClothesScreen() : PartButtonsTab(Parts) {}
};

}  // namespace UI::Navigation::Scenes::Main::Screens::Main::TabScreens
