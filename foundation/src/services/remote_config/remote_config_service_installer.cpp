/*
 * Binds the remote config service as a single instance under its own type and its interfaces.
 */
#include "foundation/services/remote_config/remote_config_service_installer.h"

#include "foundation/services/remote_config/remote_config_service.h"

namespace Services::RemoteConfig {

void RemoteConfigServiceInstaller::InstallBindings(Di::Container& container) {
    container.BindInterfacesAndSelfTo<RemoteConfigService>().AsSingle();
}

}  // namespace Services::RemoteConfig
