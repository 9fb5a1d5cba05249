/*
 * Gives camera keypoint types printable names and lets an installer push or pop its own keypoint
 * on the adjuster resolved from the container. Installing has to come first, because Push and Pop
 * reach the adjuster through the container remembered there.
 */
#include "pet/camera/main_scene_camera_by_keypoints_adjuster_installer.h"
#include "pet/camera/main_scene_camera_keypoint_type.h"

namespace Game::CameraKeypoints {

std::string_view ToString(MainSceneCameraKeypointType type) {
    switch (type) {
        case MainSceneCameraKeypointType::Default:
            return "Default";
        case MainSceneCameraKeypointType::Face:
            return "Face";
        case MainSceneCameraKeypointType::EyeLeft:
            return "EyeLeft";
        case MainSceneCameraKeypointType::EyeRight:
            return "EyeRight";
        case MainSceneCameraKeypointType::BrowLeft:
            return "BrowLeft";
        case MainSceneCameraKeypointType::BrowRight:
            return "BrowRight";
        case MainSceneCameraKeypointType::Mouth:
            return "Mouth";
        case MainSceneCameraKeypointType::Assistant:
            return "Assistant";
    }
    // Reached by a value outside the named cases, such as one cast from an integer.
    return "Unknown";
}

void MainSceneCameraByKeypointsAdjusterInstaller::InstallBindings(Di::Container& container) {
    // Held weakly, so the installer does not keep the container alive; once it is gone, Push and
    // Pop do nothing.
    _container = container.weak_from_this();
    BaseCameraByKeypointsAdjusterInstaller::InstallBindings(container);
}

void MainSceneCameraByKeypointsAdjusterInstaller::Push() {
    if (auto container = _container.lock())
        container->Resolve<ICameraByKeypointsAdjuster<MainSceneCameraKeypointType>>()->PushKeypoint(
            keypointType);
}

void MainSceneCameraByKeypointsAdjusterInstaller::Pop() {
    if (auto container = _container.lock())
        container->Resolve<ICameraByKeypointsAdjuster<MainSceneCameraKeypointType>>()->PopKeypoint();
}

}  // namespace Game::CameraKeypoints
