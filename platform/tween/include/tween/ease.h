#pragma once
// Easing curves (Robert Penner's set). Every curve maps 0 to 0 and 1 to 1 exactly; the back and
// elastic curves overshoot in between.
#include <functional>

namespace Tween {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// What a tween eases with when it names no curve. Sequences are linear unless they set one, so
// that the timing of their parts stays as placed.
inline constexpr Ease DefaultEase = Ease::OutQuad;

inline constexpr float DefaultOvershoot = 1.70158f;  // back curves
inline constexpr float DefaultAmplitude = 1.0f;      // elastic curves
inline constexpr float DefaultPeriod = 0.0f;         // elastic curves: 0 picks 0.3 (0.45 for in-out)

// A curve of one's own: normalised time in, eased fraction out.
using EaseFunction = std::function<float(float)>;

// The eased fraction of `t` (clamped to [0, 1]). `overshoot` shapes the back curves, `amplitude`
// and `period` the elastic ones.
float Evaluate(Ease ease, float t, float overshoot = DefaultOvershoot, float amplitude = DefaultAmplitude,
               float period = DefaultPeriod);

const char* ToString(Ease ease);

}  // namespace Tween
