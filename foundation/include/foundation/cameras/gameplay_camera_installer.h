#pragma once
// Publishes a scene's gameplay camera, the one the pet's scene code projects touches with, in the
// scene's container under CameraId.
#include "di/installer.h"
#include "engine/objects/ref.h"
#include "engine/rendering/camera.h"

namespace Cameras {

class GameplayCameraInstaller final : public Di::Installer {
  public:
    static constexpr const char* CameraId = "GAMEPLAY_CAMERA_ID";

    explicit GameplayCameraInstaller(Engine::Ref<Engine::Camera> camera) : _camera(std::move(camera)) {}

    // Binds the camera as an instance of Engine::Camera with the id CameraId (a null instance
    // when the camera is absent).
    void InstallBindings(Di::Container& container) override;

  private:
    Engine::Ref<Engine::Camera> _camera;
};

}  // namespace Cameras
