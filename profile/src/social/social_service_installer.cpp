/*
 * Binds SocialService as a single shared instance under its own type and its interfaces.
 */
#include "profile/social/social_service_installer.h"

#include "profile/social/social_service.h"

namespace Services::Social {

void SocialServiceInstaller::InstallBindings(Di::Container& container) {
    container.BindInterfacesAndSelfTo<SocialService>().AsSingle();
}

}  // namespace Services::Social
