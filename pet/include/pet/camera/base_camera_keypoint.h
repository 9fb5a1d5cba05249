#pragma once
// A framing of a scene camera: the object's world position and rotation are where the camera
// goes, with this field of view, over this duration and ease. `T` is the enumeration of framings.
#include "engine/objects/component.h"
#include "tween/ease.h"

namespace Game::CameraKeypoints {

template <class T>
class BaseCameraKeypoint : public Engine::Behaviour {
  public:
    BaseCameraKeypoint() = default;
    BaseCameraKeypoint(T id, float fov, float duration = 1.0f, Tween::Ease ease = Tween::Ease::OutBack)
        : _id(id), _fov(fov), _duration(duration), _ease(ease) {}

    T Id() const noexcept { return _id; }
    // Degrees.
    float Fov() const noexcept { return _fov; }
    // Seconds of the move.
    float Duration() const noexcept { return _duration; }
    Tween::Ease Ease() const noexcept { return _ease; }

  private:
    T _id{};
    float _fov = 60.0f;
    float _duration = 1.0f;
    Tween::Ease _ease = Tween::Ease::OutBack;
};

}  // namespace Game::CameraKeypoints
