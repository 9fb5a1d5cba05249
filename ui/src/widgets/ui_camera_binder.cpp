/*
 * Gives a canvas the camera registered under UICameraInstaller::CameraId, and its plane distance.
 * Inject must run before Awake, which passes on the injected camera.
 */
#include "ui/widgets/ui_camera_binder.h"

#include "engine/ui/canvas.h"
#include "ui/widgets/ui_camera_installer.h"

namespace UI::Widgets {

void UICameraBinder::Inject(Di::Container& container) {
    _camera = container.ResolveId<Engine::Camera>(UICameraInstaller::CameraId);
}

void UICameraBinder::Awake() {
    auto canvas = GetComponent<Engine::UI::Canvas>();
    if (!canvas) throw System::InvalidOperationException("UICameraBinder on '" + Name() + "' needs a Canvas");
    canvas->SetWorldCamera(_camera);
    canvas->SetPlaneDistance(_planeDistance);
}

}  // namespace UI::Widgets
