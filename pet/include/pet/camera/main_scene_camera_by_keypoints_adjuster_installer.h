#pragma once
// The pet scene's camera adjuster; Push and Pop move the camera by hand (to try framings out in
// a scene), nothing else calls them.
#include "pet/camera/base_camera_by_keypoints_adjuster_installer.h"
#include "pet/camera/main_scene_camera_keypoint.h"
#include "pet/camera/main_scene_camera_keypoint_type.h"

namespace Game::CameraKeypoints {

class MainSceneCameraByKeypointsAdjusterInstaller final
    : public BaseCameraByKeypointsAdjusterInstaller<MainSceneCameraKeypointType, MainSceneCameraKeypoint> {
  public:
    using BaseCameraByKeypointsAdjusterInstaller::BaseCameraByKeypointsAdjusterInstaller;

    void InstallBindings(Di::Container& container) override;

    MainSceneCameraKeypointType keypointType = MainSceneCameraKeypointType::Default;
    void Push();
    void Pop();

  private:
    std::weak_ptr<Di::Container> _container;
};

}  // namespace Game::CameraKeypoints
