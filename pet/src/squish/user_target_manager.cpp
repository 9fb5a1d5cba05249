/*
 * Eases a transform toward the point offered by the latest added provider that has one, or back to
 * where it stood at construction if none does. Tick picks the point and MoveTo takes the step.
 */
#include "pet/squish/user_target_manager.h"

#include <algorithm>

#include "engine/time.h"

namespace Game::Squishing {

UserTargetManager::UserTargetManager(std::shared_ptr<Engine::Transform> targetTransform,
                                     std::shared_ptr<float> targetSpeed)
    : _targetTransform(targetTransform.get()),
      _targetSpeed(*targetSpeed),
      _restPos(targetTransform->Position()) {}

void UserTargetManager::AddProvider(std::shared_ptr<IUserTargetProvider> strategy) {
    _targetProviders.push_back(std::move(strategy));
}

void UserTargetManager::RemoveProvider(const std::shared_ptr<IUserTargetProvider>& strategy) {
    // Only the first match goes, so a provider added twice must be removed twice; an unknown one
    // is ignored.
    auto found = std::find(_targetProviders.begin(), _targetProviders.end(), strategy);
    if (found != _targetProviders.end()) _targetProviders.erase(found);
}

void UserTargetManager::MoveTo(Engine::Vector3 targetPos) {
    auto target = _targetTransform.Lock();
    if (!target) return;
    // Speed 5 at 0.02 s covers a tenth of the remaining way; the clamp keeps a long frame from
    // overshooting.
    const float t = std::clamp(_targetSpeed * Engine::Time::DeltaTime(), 0.0f, 1.0f);
    const Engine::Vector3 position = target->Position();
    target->SetPosition(position + (targetPos - position) * t);
}

void UserTargetManager::Tick() {
    Engine::Vector3 target = _restPos;
    for (auto provider = _targetProviders.rbegin(); provider != _targetProviders.rend(); ++provider) {
        Engine::Vector3 candidate;
        if ((*provider)->TryGetTarget(candidate)) {
            target = candidate;
            break;
        }
    }
    MoveTo(target);
}

}  // namespace Game::Squishing
