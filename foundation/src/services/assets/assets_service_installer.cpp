/*
 * Binds AssetsService to the container as one shared instance, reachable by its interfaces and its
 * own type.
 */
#include "foundation/services/assets/assets_service_installer.h"

#include "di/container.h"
#include "foundation/services/assets/assets_service.h"

namespace Services::Assets {

void AssetsServiceInstaller::InstallBindings(Di::Container& container) {
    container.BindInterfacesAndSelfTo<AssetsService>().AsSingle();
}

}  // namespace Services::Assets
