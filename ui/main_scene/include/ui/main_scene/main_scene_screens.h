#pragma once
// The screens "MainSceneScreensNavigator" can open, and which of them is the chat screen
// ("MainAssistantScreen"). The first-screen helper and the main screen's back action reach the
// chat screen through its registered type, so neither needs its class; until one is registered
// the main screen stands in for it. The chat screen joins with one line where the app lists the
// scene's screens:
//
//     screens.AddAssistantScreen<AssistantScreen::MainAssistantScreen>(chatScreenTemplate);
#include <utility>
#include <vector>

#include "ui/navigation/screen_template.h"
#include "ui/navigation/screen_type.h"

namespace UI::Navigation::Scenes::Main {

// Bound in the scene's container; `type` is null while no chat screen is registered.
struct MainAssistantScreenType {
    const Zorbin::Navigation::ScreenType* type = nullptr;
};

class MainSceneScreens {
  public:
    MainSceneScreens() = default;
    explicit MainSceneScreens(std::vector<Zorbin::Navigation::ScreenTemplate> templates)
        : _templates(std::move(templates)) {}

    void Add(Zorbin::Navigation::ScreenTemplate screenTemplate) {
        _templates.push_back(std::move(screenTemplate));
    }
    template <class TAssistantScreen>
    void AddAssistantScreen(Zorbin::Navigation::ScreenTemplate screenTemplate) {
        Add(std::move(screenTemplate));
        _assistant.type = &Zorbin::Navigation::ScreenType::Of<TAssistantScreen>();
    }

    const std::vector<Zorbin::Navigation::ScreenTemplate>& Templates() const noexcept { return _templates; }
    const MainAssistantScreenType& AssistantScreen() const noexcept { return _assistant; }

  private:
    std::vector<Zorbin::Navigation::ScreenTemplate> _templates;
    MainAssistantScreenType _assistant;
};

}  // namespace UI::Navigation::Scenes::Main
