#pragma once
// A target point set by hand, optionally carried out along the camera's view to a fixed depth.
#include <memory>

#include "di/injection.h"
#include "engine/rendering/camera.h"
#include "pet/squish/i_user_target_provider.h"

namespace Game::Squishing {

class PositionTargetProvider final : public IUserTargetProvider {
  public:
    static constexpr float CameraRelativeOffset = 20;
    static constexpr char kGameplayCameraId[] = "GAMEPLAY_CAMERA_ID";
    using Inject = Di::Args<Di::Id<Engine::Camera, kGameplayCameraId>>;
    explicit PositionTargetProvider(std::shared_ptr<Engine::Camera> gameplayCamera);

    // Camera-relative: the point under `position` on the screen, CameraRelativeOffset along the
    // camera's forward axis from the camera's near side.
    void SetTargetPos(Engine::Vector3 position, bool cameraRelative);
    void SetActive(bool status) { _isActive = status; }
    bool TryGetTarget(Engine::Vector3& targetPos) override;

  private:
    std::shared_ptr<Engine::Camera> _gameplayCamera;
    bool _isActive = true;
    Engine::Vector3 targetPosition;
};

}  // namespace Game::Squishing
