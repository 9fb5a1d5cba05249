#pragma once
// What the chat is doing, shared by the chat screen and its components (one record per chat
// screen container, so a flag one of them writes is what the others read).
#include "di/container.h"
#include "di/installer.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen {

struct MainAssistantScreenStateData {
    // The microphone is listening: set when a recording starts, cleared when the recogniser
    // delivers its result and by the screen's CancelAll (which stops the recogniser only then).
    bool IsRecording = false;
    // The chat screen is the active screen.
    bool IsActive = false;
    // The greeting onboarding runs.
    bool IsOnBoardingGreet = false;
    // The pet's first appearance runs.
    bool IsOnBoardingAppearance = false;
};

class MainAssistantScreenStateDataInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override {
        container.BindInterfacesAndSelfTo<MainAssistantScreenStateData>().AsSingle().NonLazy();
    }
};

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen
