/*
 * Binds the permission service as a single instance, together with a desktop permission platform
 * if the container has no platform yet. A platform bound before this installer runs is thus kept.
 */
#include "foundation/services/permissions/permission_service_installer.h"

#include "engine/storage/app_settings.h"
#include "engine/storage/preferences.h"
#include "foundation/services/permissions/permission_service.h"
#include "sdk/permissions/desktop_permission_platform.h"

namespace Services::Permissions {

void PermissionServiceInstaller::InstallBindings(Di::Container& container) {
    if (!container.HasBinding<Sdk::Permissions::IPermissionPlatform>()) {
        container.Bind<Sdk::Permissions::IPermissionPlatform>()
            .FromMethod([](Di::Container& owner) {
                // The settings are optional: the policy is worked out from a raw pointer, which is
                // null if they did not resolve.
                auto settings = owner.TryResolve<Engine::AppSettings>();
                return std::make_shared<Sdk::Permissions::DesktopPermissionPlatform>(
                    Engine::Preferences::Instance(),
                    Sdk::Permissions::DesktopPermissionPlatform::PolicyFromSettings(settings.get()));
            })
            .AsSingle();
    }
    container.BindInterfacesAndSelfTo<PermissionService>().AsSingle();
}

}  // namespace Services::Permissions
