/*
 * Loads four configuration documents from one folder and binds each as a single object in the
 * container. Loading happens while InstallBindings runs, so a document that fails to load stops
 * the installation there, whereas the deployment settings are looked up only when the container
 * calls the factory. The factory copies the loaded document, lets settings override chosen fields
 * and hands out the copy. The audio document has no overrides.
 */
#include "foundation/configs/configs_installer.h"

#include <memory>
#include <string>

#include "engine/storage/app_settings.h"
#include "foundation/configs/ads_config.h"
#include "foundation/configs/analytics_config.h"
#include "foundation/configs/audio_config.h"
#include "foundation/configs/config_document.h"
#include "foundation/configs/remote_config_defaults.h"

namespace Configs {

namespace {

// Whatever GetString returns for a present key replaces the document's value; an absent key leaves
// it alone.
void Overlay(const Engine::AppSettings& settings, std::string_view key, std::string& value) {
    if (settings.Has(key)) value = settings.GetString(key);
}

// Binds a loaded document; the deployment settings are read at first use, so they may be bound
// after this installer has run.
template <class T, class F>
void BindDocument(Di::Container& container, T loaded, F overlay) {
    container.Bind<T>()
        .FromMethod([loaded = std::move(loaded), overlay](Di::Container& owner) {
            // The captured document is const inside this lambda, so the overrides go into a copy.
            auto config = std::make_shared<T>(loaded);
            // Without bound settings the document's values are used as they stand.
            if (auto settings = owner.TryResolve<Engine::AppSettings>()) overlay(*settings, *config);
            return config;
        })
        .AsSingle();
}

}  // namespace

void ConfigsInstaller::InstallBindings(Di::Container& container) {
    BindDocument(container, LoadConfig<AdsConfig>(_folder / kAdsConfigFile),
                 [](const Engine::AppSettings& settings, AdsConfig& config) {
                     Overlay(settings, DeploymentKeys::MAXSdkKey, config.MAXSdkKey);
                 });
    BindDocument(container, LoadConfig<AnalyticsConfig>(_folder / kAnalyticsConfigFile),
                 [](const Engine::AppSettings& settings, AnalyticsConfig& config) {
                     // One setting serves both platforms: when it is present, the Android and iOS
                     // sets end up with the same value for that key.
                     for (AnalyticsKeys* keys : {&config.AndroidAnalyticsKeys, &config.IOSAnalyticsKeys}) {
                         Overlay(settings, DeploymentKeys::QuilloApiKey, keys->quilloApiKey);
                         Overlay(settings, DeploymentKeys::AmplitudeApiKey, keys->amplitudeApiKey);
                         Overlay(settings, DeploymentKeys::AppsFlyerAppId, keys->appsFlyerAppId);
                         Overlay(settings, DeploymentKeys::AppsFlyerDevKey, keys->appsFlyerDevKey);
                     }
                 });
    BindDocument(container, LoadConfig<RemoteConfigDefaults>(_folder / kRemoteConfigDefaultsFile),
                 [](const Engine::AppSettings& settings, RemoteConfigDefaults& defaults) {
                     Overlay(settings, Engine::SettingKeys::RelayUrl, defaults.apiServerUrl);
                     if (settings.Has(Engine::SettingKeys::BackendUrl))
                         defaults.backendUrl = settings.GetString(Engine::SettingKeys::BackendUrl);
                 });
    BindDocument(container, LoadConfig<AudioConfig>(_folder / kAudioConfigFile),
                 [](const Engine::AppSettings&, AudioConfig&) {});
}

}  // namespace Configs
