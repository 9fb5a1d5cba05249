/*
 * Registers one shared Quillo in the container, built from the application settings and with a
 * single preferences store for both the object and its platform.
 */
#include "ads_analytics/quillo/quillo_installer.h"

#include <string>

#include "ads_analytics/quillo/quillo.h"
#include "engine/storage/app_settings.h"
#include "engine/storage/preferences.h"

namespace QuilloSdk::Core {

void QuilloInstaller::InstallBindings(Di::Container& container) {
    container.Bind<IQuillo, Quillo>()
        .FromMethod([](Di::Container& owner) {
            auto settings = owner.TryResolve<Engine::AppSettings>();
            // Without bound settings a default object stands in; the const reference keeps that
            // temporary alive until the method returns.
            const Engine::AppSettings& values = settings ? *settings : Engine::AppSettings();
            auto preferences = Engine::Preferences::Instance();
            return std::make_shared<Quillo>(preferences, DevicePlatform::Desktop(preferences),
                                            values.GetString(Engine::SettingKeys::GeoIpUrl));
        })
        .AsSingle();
}

}  // namespace QuilloSdk::Core
