#pragma once
// Keeps an orthographic camera's framing the same across screens: the target size is what a
// 16:9 portrait phone shows, and taller phones widen the view so that nothing is cut at the sides.
// Tablets (Utils::TabletDetector) are framed by their own aspect, which shows the target size.
// Needs a Camera on its object.
#include "engine/objects/component.h"
#include "engine/objects/ref.h"
#include "engine/rendering/camera.h"
#include "tween/tween_base.h"

namespace Utils {

class CameraAdjuster : public Engine::Cloneable<CameraAdjuster> {
  public:
    explicit CameraAdjuster(float targetSize = 8.5f) : _targetSize(targetSize) {}
    CameraAdjuster(const CameraAdjuster& other) : Cloneable(other), _targetSize(other._targetSize) {}

    float TargetSize() const { return _targetSize; }
    // Screen height over width on a tablet, else 16/9.
    static float TargetHWAspectRatio();

    // Nothing happens when `targetSize` is about the current target, unless `force`. An animated
    // change eases in (quartic) over `animationDuration` seconds and replaces one still running.
    void AdjustSize(float targetSize, bool animated = false, float animationDuration = 0.5f,
                    bool force = false);
    // Applies the current target again at once (after the screen changed).
    void ApplyManually();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    float _targetSize;
    Engine::Ref<Engine::Camera> _camera;
    Tween::TweenPtr _sizeTween;
};

}  // namespace Utils
