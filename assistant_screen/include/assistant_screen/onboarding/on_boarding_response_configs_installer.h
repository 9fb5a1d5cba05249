#pragma once
// Binds the greeting onboarding's prerecorded lines, the configuration document
// "on_boarding_response_configs.json" of the configuration folder: {"onBoardingResponseConfigs":
// [{"stepType": step name or number, "content": text, "emotion": reaction name}, ...]}. The
// lines have no recorded voice here; the pet speaks them as it speaks every answer. A document
// that is missing or does not fit stops the composition with a Configs::ConfigDocumentException
// naming the file.
#include <filesystem>

#include "assistant_screen/onboarding/on_boarding_response_config.h"
#include "di/installer.h"

namespace Services::UserOnBoarding {

inline constexpr char kOnBoardingResponseConfigsFile[] = "on_boarding_response_configs.json";

OnBoardingResponseConfigsSet LoadOnBoardingResponseConfigs(const std::filesystem::path& configsFolder);

class OnBoardingResponseConfigsInstaller final : public Di::Installer {
  public:
    explicit OnBoardingResponseConfigsInstaller(std::filesystem::path configsFolder)
        : _folder(std::move(configsFolder)) {}
    void InstallBindings(Di::Container& container) override;

  private:
    std::filesystem::path _folder;
};

}  // namespace Services::UserOnBoarding
