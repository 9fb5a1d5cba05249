/*
 * Binds the object that _camera.Lock() returns as the Engine::Camera registered under CameraId.
 */
#include "foundation/cameras/gameplay_camera_installer.h"

#include "di/container.h"

namespace Cameras {

void GameplayCameraInstaller::InstallBindings(Di::Container& container) {
    container.Bind<Engine::Camera>().WithId(CameraId).FromInstance(_camera.Lock());
}

}  // namespace Cameras
