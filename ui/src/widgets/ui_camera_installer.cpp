/*
 * Registers the camera under CameraId, the id UICameraBinder resolves it by.
 */
#include "ui/widgets/ui_camera_installer.h"

namespace UI::Widgets {

void UICameraInstaller::InstallBindings(Di::Container& container) {
    container.Bind<Engine::Camera>().FromInstance(_camera.Lock()).WithId(CameraId);
}

}  // namespace UI::Widgets
