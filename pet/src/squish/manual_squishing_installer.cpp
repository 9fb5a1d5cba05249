/*
 * Binds the manual squishing manager and its raycaster as single, non-lazy instances. The
 * raycaster is built by a method because two of its arguments are plain settings of this
 * installer.
 */
#include "pet/squish/manual_squishing_installer.h"

#include "di/container.h"
#include "pet/squish/manual_squishing_manager.h"

namespace Game::Squishing {

void ManualSquishingInstaller::InstallBindings(Di::Container& container) {
    container.BindInterfacesAndSelfTo<ManualSquishingManager>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<ManualSquishingRaycaster>()
        .FromMethod([planeDistance = _planeDistance, size = _verticesGroupSize](Di::Container& owner) {
            return std::make_shared<ManualSquishingRaycaster>(owner.Resolve<BubbleGumInstance>(),
                                                              planeDistance, size);
        })
        .AsSingle()
        .NonLazy();
}

}  // namespace Game::Squishing
