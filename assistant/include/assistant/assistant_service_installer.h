#pragma once
// Binds the chat service and declares the signal the chat screen fires after each answer.
#include "di/installer.h"

namespace Services::TextSpeech {

class AssistantServiceInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override;
};

}  // namespace Services::TextSpeech
