#pragma once
// Moves a camera between the key points of a scene. One move runs at a time: a new push or pop
// stops the running move where the camera is and turns from there. Names of framings come from a
// ToString(TPointType) found beside the enumeration.
#include <memory>
#include <stack>
#include <string>
#include <unordered_map>
#include <vector>

#include "di/injection.h"
#include "engine/exceptions.h"
#include "engine/log.h"
#include "engine/objects/ref.h"
#include "engine/rendering/camera.h"
#include "pet/camera/i_camera_by_keypoints_adjuster.h"
#include "tween/sequence.h"
#include "tween/transform_tweens.h"
#include "tween/tween.h"

namespace Game::CameraKeypoints {

template <class TPointType, class TKeypoint>
class CameraByKeypointsAdjuster final : public ICameraByKeypointsAdjuster<TPointType> {
  public:
    using Interfaces = Di::Interfaces<ICameraByKeypointsAdjuster<TPointType>>;
    using Inject = Di::Args<Engine::Camera, std::vector<Engine::Ref<TKeypoint>>, TPointType>;

    // Two key points with one id are an error (System::ArgumentException).
    CameraByKeypointsAdjuster(std::shared_ptr<Engine::Camera> targetCamera,
                              std::shared_ptr<std::vector<Engine::Ref<TKeypoint>>> keypoints,
                              std::shared_ptr<TPointType> defaultKeypoint)
        : _targetCamera(targetCamera.get()),
          _defaultKeypoint(defaultKeypoint ? *defaultKeypoint : TPointType{}) {
        if (!targetCamera) throw System::ArgumentNullException("The camera adjuster needs its camera");
        if (!keypoints) return;
        for (const auto& keypoint : *keypoints) {
            auto alive = keypoint.Lock();
            if (!alive) continue;
            if (!_keypointsMap.emplace(alive->Id(), keypoint).second)
                throw System::ArgumentException("Keypoint \"" + std::string(ToString(alive->Id())) +
                                                "\" is set up twice in CameraAdjuster setup.");
        }
    }

    // Places the camera on the default key point at once.
    void Initialize() {
        if (auto keypoint = GetKeypoint(_defaultKeypoint)) AdjustInstantTo(*keypoint);
    }

    Tween::TweenPtr PushKeypoint(TPointType pointType) override {
        _pointsStack.push(pointType);
        return AdjustTo(pointType);
    }

    Tween::TweenPtr PopKeypoint() override {
        if (_pointsStack.empty()) return nullptr;
        _pointsStack.pop();
        return AdjustTo(_pointsStack.empty() ? _defaultKeypoint : _pointsStack.top());
    }

    // The key point of a framing; null, after an error in the log, when the scene has none.
    std::shared_ptr<TKeypoint> GetKeypoint(TPointType pointType) const {
        auto found = _keypointsMap.find(pointType);
        auto keypoint = found == _keypointsMap.end() ? nullptr : found->second.Lock();
        if (!keypoint)
            Engine::Debug::LogError("Keypoint \"" + std::string(ToString(pointType)) +
                                    "\" not presented in CameraAdjuster setup.");
        return keypoint;
    }

    std::size_t StackSize() const noexcept { return _pointsStack.size(); }

  private:
    // A framing without a key point leaves the camera where it is.
    Tween::TweenPtr AdjustTo(TPointType pointType) {
        if (_currentTween) _currentTween->Kill();
        _currentTween.reset();
        auto keypoint = GetKeypoint(pointType);
        auto camera = _targetCamera.Lock();
        if (!keypoint || !camera) return nullptr;
        Tween::TransformRef transform(&camera->GameObject().Transform());
        const auto& target = keypoint->GameObject().Transform();
        const float duration = keypoint->Duration();
        const auto ease = keypoint->Ease();
        auto sequence = Tween::NewSequence();
        sequence->Join(Tween::DOMove(transform, target.Position(), duration)->SetEase(ease));
        sequence->Join(Tween::DORotateQuaternion(transform, target.Rotation(), duration)->SetEase(ease));
        sequence->Join(Tween::To(_targetCamera, &Engine::Camera::FieldOfView, &Engine::Camera::SetFieldOfView,
                                 keypoint->Fov(), duration)
                           ->SetEase(ease));
        _currentTween = sequence;
        return sequence;
    }

    void AdjustInstantTo(const TKeypoint& keypoint) {
        auto camera = _targetCamera.Lock();
        if (!camera) return;
        const auto& target = keypoint.GameObject().Transform();
        camera->GameObject().Transform().SetPositionAndRotation(target.Position(), target.Rotation());
        camera->SetFieldOfView(keypoint.Fov());
    }

    Engine::Ref<Engine::Camera> _targetCamera;
    std::unordered_map<TPointType, Engine::Ref<TKeypoint>> _keypointsMap;
    TPointType _defaultKeypoint;
    std::stack<TPointType> _pointsStack;
    Tween::TweenPtr _currentTween;
};

}  // namespace Game::CameraKeypoints
