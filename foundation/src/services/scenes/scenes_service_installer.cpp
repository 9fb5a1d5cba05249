/*
 * Binds the scenes service as a non-lazy single instance and adds a scene loader only if the
 * container has none.
 */
#include "foundation/services/scenes/scenes_service_installer.h"

#include "di/container.h"
#include "foundation/services/scenes/scenes_service.h"

namespace Services::Scenes {

void ScenesServiceInstaller::InstallBindings(Di::Container& container) {
    if (!container.HasBinding<Di::SceneLoader>()) container.Bind<Di::SceneLoader>().AsSingle();
    container.BindInterfacesTo<ScenesService>().AsSingle().NonLazy();
}

}  // namespace Services::Scenes
