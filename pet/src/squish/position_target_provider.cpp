/*
 * Keeps a world-space target point and hands it out together with an active flag.
 */
#include "pet/squish/position_target_provider.h"

namespace Game::Squishing {

PositionTargetProvider::PositionTargetProvider(std::shared_ptr<Engine::Camera> gameplayCamera)
    : _gameplayCamera(std::move(gameplayCamera)) {}

void PositionTargetProvider::SetTargetPos(Engine::Vector3 position, bool cameraRelative) {
    if (!cameraRelative) {
        targetPosition = position;
        return;
    }
    // Going through the screen with depth 0 keeps just the point's screen x and y; the offset
    // along the camera's forward axis then sets its depth.
    const Engine::Vector3 screen = _gameplayCamera->WorldToScreenPoint(position);
    targetPosition = _gameplayCamera->ScreenToWorldPoint({screen.x, screen.y, 0}) +
                     _gameplayCamera->Transform().Forward() * CameraRelativeOffset;
}

bool PositionTargetProvider::TryGetTarget(Engine::Vector3& targetPos) {
    targetPos = targetPosition;
    return _isActive;
}

}  // namespace Game::Squishing
