#pragma once
// Eases the scene's target transform, every frame, towards the point of the last-added provider
// that has one, or back to where it was when the manager was made.
#include <memory>
#include <vector>

#include "di/injection.h"
#include "di/tickable.h"
#include "engine/objects/ref.h"
#include "engine/objects/transform.h"
#include "pet/squish/i_user_target_provider.h"

namespace Game::Squishing {

class UserTargetManager final : public Di::ITickable {
  public:
    static constexpr char kTargetTransformId[] = "UserTargetManager/TargetTransform";
    static constexpr char kTargetSpeedId[] = "UserTargetManager/TargetSpeed";
    using Inject = Di::Args<Di::Id<Engine::Transform, kTargetTransformId>, Di::Id<float, kTargetSpeedId>>;
    UserTargetManager(std::shared_ptr<Engine::Transform> targetTransform, std::shared_ptr<float> targetSpeed);

    // A later provider takes precedence over earlier ones.
    void AddProvider(std::shared_ptr<IUserTargetProvider> strategy);
    void RemoveProvider(const std::shared_ptr<IUserTargetProvider>& strategy);
    // One frame's step towards `targetPos`, by the target speed times the frame's scaled time.
    void MoveTo(Engine::Vector3 targetPos);
    Engine::Vector3 RestPos() const noexcept { return _restPos; }

    void Tick() override;

  private:
    Engine::Ref<Engine::Transform> _targetTransform;
    float _targetSpeed;
    std::vector<std::shared_ptr<IUserTargetProvider>> _targetProviders;
    Engine::Vector3 _restPos;
};

}  // namespace Game::Squishing
