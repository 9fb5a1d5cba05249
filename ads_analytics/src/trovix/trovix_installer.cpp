/*
 * Registers Trovix and its analytics module with the container, one instance of each, so that a
 * single queue and send loop serve the whole container.
 */
#include "ads_analytics/trovix/trovix_installer.h"

#include "ads_analytics/trovix/trovix.h"
#include "ads_analytics/trovix_analytics_module.h"
#include "engine/storage/app_settings.h"

namespace QuilloSdk::Trovix {

void TrovixInstaller::InstallBindings(Di::Container& container) {
    container.Bind<Trovix>()
        .FromMethod([](Di::Container& owner) {
            auto settings = owner.TryResolve<Engine::AppSettings>();
            // Settings are optional: without them the collector URL is looked up in a
            // default-constructed AppSettings.
            const Engine::AppSettings values = settings ? *settings : Engine::AppSettings();
            return std::make_shared<Trovix>(owner.Resolve<Core::Quillo>(),
                                            values.GetString(Engine::SettingKeys::CollectorUrl));
        })
        .AsSingle();
    container.BindInterfacesAndSelfTo<Zorbin::Analytics::TrovixModule::TrovixAnalyticsModule>().AsSingle();
}

}  // namespace QuilloSdk::Trovix
