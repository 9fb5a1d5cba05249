#pragma once
// The pet's voice front, made as soon as the container starts.
#include "assistant/voice/text_to_speech_player_wrapper.h"
#include "di/container.h"
#include "di/installer.h"

namespace UI::Navigation::Scenes::Main::Screens::MainAssistant::SpeechToTextPlayer {

class TextToSpeechPlayerWrapperInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override {
        container.BindInterfacesAndSelfTo<TextToSpeechPlayerWrapper>().AsSingle().NonLazy();
    }
};

}  // namespace UI::Navigation::Scenes::Main::Screens::MainAssistant::SpeechToTextPlayer
