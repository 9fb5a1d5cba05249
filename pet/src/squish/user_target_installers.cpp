/*
 * Registers the two target managers as single instances, created even if nothing asks for them.
 * The first installer also binds the transform and the speed under ids, which keeps them apart
 * from other bindings of the same types.
 */
#include "pet/squish/user_target_installers.h"

#include "di/container.h"
#include "pet/squish/squishing_user_target_manager.h"
#include "pet/squish/user_target_manager.h"

namespace Game::Squishing {

void UserTargetInstaller::InstallBindings(Di::Container& container) {
    container.Bind<Engine::Transform>()
        .WithId(UserTargetManager::kTargetTransformId)
        .FromInstance(_targetTransform.Lock());
    container.Bind<float>().WithId(UserTargetManager::kTargetSpeedId).FromValue(_targetSpeed);
    container.BindInterfacesAndSelfTo<UserTargetManager>().AsSingle().NonLazy();
}

void SquishingUserTargetInstaller::InstallBindings(Di::Container& container) {
    container.BindInterfacesAndSelfTo<SquishingUserTargetManager>().AsSingle().NonLazy();
}

}  // namespace Game::Squishing
