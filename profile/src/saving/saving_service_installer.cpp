/*
 * Binds the saving service to its interfaces and its own type as one instance, created eagerly.
 */
#include "profile/saving/saving_service_installer.h"

#include "profile/saving/saving_service.h"

namespace Services::SavingService {

void SavingServiceInstaller::InstallBindings(Di::Container& container) {
    container.BindInterfacesAndSelfTo<SavingService>().AsSingle().NonLazy();
}

}  // namespace Services::SavingService
