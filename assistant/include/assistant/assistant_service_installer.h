#pragma once
// Binds the chat service and declares the signal the chat screen fires after each answer.
#include <functional>
#include <optional>
#include <string>

#include "di/installer.h"

namespace Services::TextSpeech {

// Where the composition has one, the device's country as the service SDK's IP geolocation knows
// it; the chat service reads it whenever it fills its instructions.
struct DeviceCountrySource {
    std::function<std::optional<std::string>()> country;
};

class AssistantServiceInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override;
};

}  // namespace Services::TextSpeech
