/*
 * Fixes the shared keypoint base to the pet scene's framing type, adding nothing beyond the
 * inherited constructors.
 */
#pragma once
#include "pet/camera/base_camera_keypoint.h"
#include "pet/camera/main_scene_camera_keypoint_type.h"

namespace Game::CameraKeypoints {

class MainSceneCameraKeypoint final : public BaseCameraKeypoint<MainSceneCameraKeypointType> {
  public:
    using BaseCameraKeypoint::BaseCameraKeypoint;
};

}  // namespace Game::CameraKeypoints
