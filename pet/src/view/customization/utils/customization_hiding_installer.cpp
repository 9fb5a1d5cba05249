/*
 * Registers the customization hiding manager in the container as one shared instance, created up
 * front even if nothing asks for it.
 */
#include "pet/view/customization/utils/customization_hiding_installer.h"

#include "di/container.h"
#include "pet/view/customization/utils/customization_hiding_manager.h"

namespace Game::Mooble::View::Customization::Utils {

void CustomizationHidingInstaller::InstallBindings(Di::Container& container) {
    container.BindInterfacesAndSelfTo<CustomizationHidingManager>().AsSingle().NonLazy();
}

}  // namespace Game::Mooble::View::Customization::Utils
