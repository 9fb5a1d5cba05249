/*
 * Binds the analytics hub, the desktop attribution and app analytics SDKs and the modules beside
 * them, each as one shared instance. The factories take what they need from the owning container,
 * so AppPaths has to be bound there too by the time an SDK is built.
 */
#include "ads_analytics/analytics_hub_installer.h"

#include <memory>

#include "ads_analytics/analytics.h"
#include "ads_analytics/attribution/apps_flyer_analytics_module.h"
#include "ads_analytics/attribution/attribution_sdk_device_id.h"
#include "ads_analytics/firebase_analytics_module.h"
#include "engine/exceptions.h"
#include "engine/storage/app_paths.h"
#include "engine/storage/preferences.h"
#include "sdk/app_analytics/desktop_app_analytics_sdk.h"
#include "sdk/attribution/desktop_attribution_sdk.h"

namespace Zorbin::Analytics {

namespace {
// The preferences store the composition set; without one the hub counts no sessions.
std::shared_ptr<Engine::IPreferences> SessionStore() {
    // Only the exception for a store that is not set becomes null; any other failure passes on to
    // the caller.
    try {
        return Engine::Preferences::Instance();
    } catch (const System::InvalidOperationException&) {
        return nullptr;
    }
}
}  // namespace

void AnalyticsHubInstaller::InstallBindings(Di::Container& container) {
    // The hub is built without modules; the AppsFlyer module adds itself in its own Initialize.
    container.Bind<IAnalyticsHub, Analytics>()
        .FromMethod([] { return std::make_shared<Analytics>(SessionStore()); })
        .AsSingle();

    container.Bind<Sdk::Attribution::IAttributionSdk>()
        .FromMethod([](Di::Container& owner) {
            const auto paths = owner.Resolve<Engine::AppPaths>();
            return std::make_shared<Sdk::Attribution::DesktopAttributionSdk>(
                paths->DataFile(Sdk::Attribution::DesktopAttributionSdk::kFileName), SessionStore());
        })
        .AsSingle();
    container.Bind<Sdk::AppAnalytics::IAppAnalyticsSdk>()
        .FromMethod([](Di::Container& owner) {
            const auto paths = owner.Resolve<Engine::AppPaths>();
            return std::make_shared<Sdk::AppAnalytics::DesktopAppAnalyticsSdk>(
                paths->DataFile(Sdk::AppAnalytics::DesktopAppAnalyticsSdk::kFileName));
        })
        .AsSingle();

    // The single hub matters here: with a hub of its own the module would register where nobody
    // reports. A null store is allowed, as the module then asks for the preferences again at each
    // use.
    container.Bind<AppsFlyerModule::IAppsFlyerAnalyticsModule>()
        .FromMethod([](Di::Container& owner) {
            return std::make_shared<AppsFlyerModule::AppsFlyerAnalyticsModule>(
                owner.Resolve<Sdk::Attribution::IAttributionSdk>(), owner.Resolve<IAnalyticsHub>(),
                SessionStore());
        })
        .AsSingle();
    container.BindInterfacesAndSelfTo<FirebaseModule::FirebaseAnalyticsModule>().AsSingle();
    container.BindInterfacesAndSelfTo<AppsFlyerModule::AttributionSdkDeviceId>().AsSingle();
}

}  // namespace Zorbin::Analytics
