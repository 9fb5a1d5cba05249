#pragma once
// Binds the foundation's configuration assets, each as an instance of its own type, in this
// order: AdsConfig, AnalyticsConfig, RemoteConfigDefaults, AudioConfig. The documents are read
// from the configuration folder when the bindings are installed, so a missing or broken one
// stops the composition with a ConfigDocumentException naming the file. When deployment settings
// (Engine::AppSettings) are bound, their addresses and keys take the place of the documents'.
#include <filesystem>
#include <string_view>

#include "di/container.h"
#include "di/installer.h"

namespace Configs {

// Deployment settings read over the documents; the SDK keys only when the settings name them.
namespace DeploymentKeys {
inline constexpr std::string_view MAXSdkKey = "MAXSdkKey";
inline constexpr std::string_view QuilloApiKey = "quilloApiKey";
inline constexpr std::string_view AmplitudeApiKey = "amplitudeApiKey";
inline constexpr std::string_view AppsFlyerAppId = "appsFlyerAppId";
inline constexpr std::string_view AppsFlyerDevKey = "appsFlyerDevKey";
}  // namespace DeploymentKeys

class ConfigsInstaller final : public Di::Installer {
  public:
    static constexpr std::string_view kAdsConfigFile = "ads_config.json";
    static constexpr std::string_view kAnalyticsConfigFile = "analytics_config.json";
    static constexpr std::string_view kRemoteConfigDefaultsFile = "remote_config_defaults.json";
    static constexpr std::string_view kAudioConfigFile = "audio_config.json";

    // `configsFolder` holds the documents (the app's assets/configs).
    explicit ConfigsInstaller(std::filesystem::path configsFolder) : _folder(std::move(configsFolder)) {}

    void InstallBindings(Di::Container& container) override;

  private:
    std::filesystem::path _folder;
};

}  // namespace Configs
