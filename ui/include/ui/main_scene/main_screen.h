#pragma once
// The main scene's customisation hub on "MainSceneScreensNavigator". For now it is the hub's
// frame: its clothes button is the one a flow presses to open the wardrobe; the tabs behind it
// come with the customisation screens.
#include "engine/objects/ref.h"
#include "engine/ui/button.h"
#include "ui/navigation/stack_screen.h"

namespace UI::Navigation::Scenes::Main::Screens {

class MainScreen final : public Zorbin::Navigation::StackScreen {
  public:
    // Template field.
    void SetClothesButton(Engine::Ref<Engine::UI::Button> clothesButton) {
        _clothesButton = std::move(clothesButton);
    }
    const Engine::Ref<Engine::UI::Button>& ClothesButton() const noexcept { return _clothesButton; }

  private:
    Engine::Ref<Engine::UI::Button> _clothesButton;
};

}  // namespace UI::Navigation::Scenes::Main::Screens
