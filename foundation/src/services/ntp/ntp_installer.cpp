/*
 * Registers NtpService as an eagerly created single instance, with settings taken from the
 * application's settings when those can be resolved and defaults otherwise.
 */
#include "foundation/services/ntp/ntp_installer.h"

#include "engine/storage/app_settings.h"
#include "foundation/services/ntp/ntp_service.h"

namespace Services::Ntp {

void NtpInstaller::InstallBindings(Di::Container& container) {
    // Settings bound earlier take precedence, so custom ones have to be bound before this runs.
    if (!container.HasBinding<NtpSettings>()) {
        container.Bind<NtpSettings>()
            .FromMethod([](Di::Container& owner) {
                auto deployment = owner.TryResolve<Engine::AppSettings>();
                return std::make_shared<NtpSettings>(deployment ? NtpSettings::FromAppSettings(*deployment)
                                                                : NtpSettings{});
            })
            .AsSingle();
    }
    container.BindInterfacesAndSelfTo<NtpService>().AsSingle().NonLazy();
}

}  // namespace Services::Ntp
