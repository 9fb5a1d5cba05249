/*
 * Opens the first screen of the main scene. Inject gathers the navigator, the requested screen's
 * name and the assistant screen's type, and Awake then chooses between pushing the assistant and
 * the main screen, so injection has to come before waking.
 */
#include "ui/main_scene/main_scene_navigator_helper.h"

#include "engine/log.h"
#include "ui/main_scene/main_screen.h"
#include "ui/navigation/navigator_ids.h"

namespace UI::Navigation::Scenes::Main {

void MainSceneNavigatorHelper::Inject(Di::Container& container) {
    _navigator = container.ResolveId<Zorbin::Navigation::StackNavigator>(UI::NavigatorsIds::MainSceneScreens);
    _mainScreenId =
        container.ValueOr<std::string>(UI::MainScreens::MainScreenParamId, UI::MainScreens::Assistant);
    if (auto assistant = container.TryResolve<MainAssistantScreenType>()) _assistantScreen = *assistant;
}

void MainSceneNavigatorHelper::Awake() {
    if (!_navigator) return;
    // A missing parameter counts as a request for the assistant too, because Inject falls back to
    // that name.
    if (_mainScreenId != UI::MainScreens::Main) {
        if (_assistantScreen.type) {
            _navigator->Push(*_assistantScreen.type, {});
            return;
        }
        Engine::Debug::Log(
            "[MainScene] The chat screen is not in the app yet: the main screen opens instead");
    }
    _navigator->Push<Screens::MainScreen>();
}

}  // namespace UI::Navigation::Scenes::Main
