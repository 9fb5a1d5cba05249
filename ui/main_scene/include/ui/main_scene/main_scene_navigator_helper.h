#pragma once
// Opens the main scene's first screen on "MainSceneScreensNavigator" when it is created: the main
// screen when "MainScreenParamId" names "MainScreen", else the chat screen. Without a registered
// chat screen the main screen opens in its place, said in one log line.
#include <memory>
#include <string>

#include "di/scene_loader.h"
#include "engine/objects/component.h"
#include "ui/main_scene/main_scene_screens.h"
#include "ui/main_scene/main_screens.h"
#include "ui/navigation/stack_navigator.h"

namespace UI::Navigation::Scenes::Main {

class MainSceneNavigatorHelper final : public Engine::Behaviour, public Di::IInjectable {
  public:
    void Inject(Di::Container& container) override;

    const std::string& MainScreenId() const noexcept { return _mainScreenId; }

  protected:
    void Awake() override;

  private:
    std::shared_ptr<Zorbin::Navigation::StackNavigator> _navigator;
    MainAssistantScreenType _assistantScreen;
    std::string _mainScreenId = UI::MainScreens::Assistant;
};

}  // namespace UI::Navigation::Scenes::Main
