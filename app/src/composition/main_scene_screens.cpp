/*
 * Puts together the main scene's screens and adds its UI to the scene. WireMainSceneScreens is the
 * way in: it takes the set from MainSceneScreenSet, which includes the dance screen that
 * DanceCommandScreenTemplate lays out in code.
 */
#include "app/composition/main_scene_screens.h"

#include "assistant/command/dance_command_screen.h"
#include "assistant_screen/chat/main_assistant_screen.h"
#include "assistant_screen/chat/main_assistant_screen_template.h"
#include "engine/ui/raycaster.h"
#include "shell/shell_layout.h"
#include "shell/ui_kit.h"
#include "ui/main_scene/main_scene_ui.h"
#include "ui/main_scene/main_screen_templates.h"

namespace App {

UI::Navigation::Scenes::Main::MainSceneScreens MainSceneScreenSet() {
    namespace Templates = UI::Navigation::Scenes::Main::Screens::Templates;
    UI::Navigation::Scenes::Main::MainSceneScreens screens(
        {Templates::MainScreen(), DanceCommandScreenTemplate()});
    // The assistant screen is registered with its type as well as its template, apart from the
    // plain list passed to the constructor.
    screens.AddAssistantScreen<UI::Navigation::Scenes::Main::Screens::AssistantScreen::MainAssistantScreen>(
        UI::Navigation::Scenes::Main::Screens::AssistantScreen::Templates::MainAssistantScreenTemplate());
    return screens;
}

Zorbin::Navigation::ScreenTemplate DanceCommandScreenTemplate() {
    namespace Layout = UI::Shell::Layout;
    namespace Kit = UI::Shell::Kit;
    // The callback works on the screen it is handed, so the stop button is built for that screen
    // and not when the template is declared.
    return Zorbin::Navigation::MakeScreenTemplate<DanceCommandScreen>(
        "Screens/DanceCommandScreen", [](DanceCommandScreen& screen) {
            auto& root = Layout::MakeInteractive(screen);
            auto stop = Layout::Button("StopButton", root,
                                       {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 140}, {560, Kit::PillHeight}});
            Kit::MakePill(*stop, Kit::ButtonStyle::Primary, "Stop dancing");
            screen.SetStopButton(stop);
        });
}

void WireMainSceneScreens(Engine::Scene& scene) {
    UI::Navigation::Scenes::Main::AddMainSceneUi(scene, MainSceneScreenSet());
}

}  // namespace App
