/*
 * Binds the configuration client as a single instance, built from the SDK object in the container
 * and the service address in the settings.
 */
#include "ads_analytics/varrel/varrel_installer.h"

#include <memory>

#include "ads_analytics/quillo/quillo.h"
#include "ads_analytics/varrel/varrel.h"
#include "engine/storage/app_settings.h"

namespace QuilloSdk::Varrel {

void VarrelInstaller::InstallBindings(Di::Container& container) {
    container.Bind<IVarrelClient, Varrel>()
        .FromMethod([](Di::Container& owner) {
            auto settings = owner.TryResolve<Engine::AppSettings>();
            // Without settings in the container a default object is used; the reference keeps that
            // temporary alive to the end of the lambda.
            const Engine::AppSettings& values = settings ? *settings : Engine::AppSettings();
            return std::make_shared<Varrel>(owner.Resolve<Core::Quillo>(),
                                            values.GetString(Engine::SettingKeys::RemoteConfigUrl));
        })
        .AsSingle();
}

}  // namespace QuilloSdk::Varrel
