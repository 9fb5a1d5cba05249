/*
 * Fits an orthographic camera's size to the screen so that phones of different heights see the
 * same world width. Awake and ApplyManually force a pass with the stored size, while AdjustSize
 * stores a new one and applies it at once or through a tween. On tablets the reference ratio is
 * the screen's own, so a full-screen camera gets the target size unchanged.
 */
#include "ui/utils/camera_adjuster.h"

#include "engine/math/mathf.h"
#include "engine/ui/screen.h"
#include "tween/tween.h"
#include "ui/utils/tablet_detector.h"

namespace Utils {

namespace {
constexpr float kPhoneAspectRatio = 16.0f / 9.0f;
}

float CameraAdjuster::TargetHWAspectRatio() {
    if (TabletDetector::IsTablet())
        return static_cast<float>(Engine::Screen::Height()) / static_cast<float>(Engine::Screen::Width());
    return kPhoneAspectRatio;
}

void CameraAdjuster::Awake() {
    _camera = GetComponent<Engine::Camera>();
    if (!_camera)
        throw System::InvalidOperationException("CameraAdjuster on '" + Name() + "' needs a Camera");
    AdjustSize(_targetSize, false, 0.5f, true);
}

void CameraAdjuster::OnDestroy() {
    if (_sizeTween) _sizeTween->Kill();
}

void CameraAdjuster::ApplyManually() {
    AdjustSize(_targetSize, false, 0.5f, true);
}

void CameraAdjuster::AdjustSize(float targetSize, bool animated, float animationDuration, bool force) {
    // The forced callers pass _targetSize itself, which would otherwise match and return before
    // anything is applied.
    if (Engine::Mathf::Approximately(targetSize, _targetSize) && !force) return;
    _targetSize = targetSize;
    const float pixelAspect =
        static_cast<float>(_camera->PixelHeight()) / static_cast<float>(_camera->PixelWidth());
    // A target of 5 on a 1080 x 2400 phone gives 5 / 1.778 * 2.222 = 6.25.
    const float size = targetSize / TargetHWAspectRatio() * pixelAspect;
    // Two size tweens at once would leave the camera at whichever ends last.
    if (_sizeTween) _sizeTween->Kill();
    _sizeTween = nullptr;
    if (animated) {
        _sizeTween = Tween::To(_camera, &Engine::Camera::OrthographicSize,
                               &Engine::Camera::SetOrthographicSize, size, animationDuration)
                         ->SetEase(Tween::Ease::InQuart);
    } else {
        _camera->SetOrthographicSize(size);
    }
}

}  // namespace Utils
