/*
 * Evaluates a curve through keyframes whose times strictly increase. The constructor throws on any
 * other order, and Evaluate relies on that for its binary search and for dividing by the span.
 */
#include "engine/animation/animation_curve.h"

#include <algorithm>

#include "engine/exceptions.h"

namespace Engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys, CurveInterpolation interpolation)
    : _keys(std::move(keys)), _interpolation(interpolation) {
    // The negated comparison also rejects a NaN time, not just an equal or earlier one.
    for (std::size_t i = 1; i < _keys.size(); ++i)
        if (!(_keys[i].time > _keys[i - 1].time))
            throw System::ArgumentException("AnimationCurve: key " + std::to_string(i) +
                                            " does not come after the key before it");
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0;
    if (time <= _keys.front().time) return _keys.front().value;
    if (time >= _keys.back().time) return _keys.back().value;
    // A time equal to an inner key's picks that key as k0, so s is 0.
    auto after = std::upper_bound(_keys.begin(), _keys.end(), time,
                                  [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *after;
    const Keyframe& k0 = *(after - 1);
    const float span = k1.time - k0.time;
    const float s = (time - k0.time) / span;
    switch (_interpolation) {
        case CurveInterpolation::Constant:
            return k0.value;
        case CurveInterpolation::Linear:
            return k0.value + (k1.value - k0.value) * s;
        case CurveInterpolation::Hermite:
            break;
    }
    const float s2 = s * s, s3 = s2 * s;
    // Cubic Hermite basis. Tangents are slopes per unit of time, so span scales them to the 0 to 1
    // range of s.
    return (2 * s3 - 3 * s2 + 1) * k0.value + (s3 - 2 * s2 + s) * span * k0.outTangent +
           (-2 * s3 + 3 * s2) * k1.value + (s3 - s2) * span * k1.inTangent;
}

}  // namespace Engine
