#pragma once
// Keyframe curves: a value over time in seconds. Before the first key the curve holds the first
// value, after the last the last one. Between keys it steps (constant: the earlier key's value),
// runs straight (linear), or follows the cubic Hermite segment given by the keys' values and their
// out- and in-tangents (value units per second).
#include <vector>

namespace Engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

enum class CurveInterpolation { Constant, Linear, Hermite };

class AnimationCurve {
  public:
    AnimationCurve() = default;
    // Keys in increasing time; throws System::ArgumentException otherwise.
    AnimationCurve(std::vector<Keyframe> keys, CurveInterpolation interpolation);

    float Evaluate(float time) const;

    const std::vector<Keyframe>& Keys() const noexcept { return _keys; }
    CurveInterpolation Interpolation() const noexcept { return _interpolation; }
    // The time of the last key; 0 without keys.
    float Duration() const noexcept { return _keys.empty() ? 0.f : _keys.back().time; }

  private:
    std::vector<Keyframe> _keys;
    CurveInterpolation _interpolation = CurveInterpolation::Linear;
};

}  // namespace Engine
