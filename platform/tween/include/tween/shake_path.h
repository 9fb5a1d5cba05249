#pragma once
// Shakes and paths of a 3-D value (positions; 2-D values go through their 3-D form).
//
// A shake jumps between random offsets around the start value, each roughly opposite the last
// (within `randomness` degrees), `vibrato` offsets a second, and ends on the start value. Its
// offsets shrink towards the end with `fadeOut`. Shakes ease linearly unless told otherwise.
//
// A path runs from the start value through the waypoints at an even speed along the curve, the
// last waypoint being its end value.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/vector3.h"
#include "tween/curve_tweener.h"

namespace Tween {

using Vector3Getter = std::function<Engine::Vector3()>;
using Vector3Setter = std::function<void(Engine::Vector3)>;
using Vector3Tweener = CurveTweener<Engine::Vector3>;

struct ShakeSettings {
    int vibrato = 10;
    float randomness = 90;  // degrees, up to 180
    bool snapping = false;  // whole units only
    bool fadeOut = true;
};

std::shared_ptr<Vector3Tweener> Shake(Vector3Getter getter, Vector3Setter setter, float duration,
                                      Engine::Vector3 strength, ShakeSettings settings = {});
// The curve of such a shake, for tweens of one's own.
Vector3Tweener::MakeCurve ShakeCurve(float duration, Engine::Vector3 strength, ShakeSettings settings);

// The offsets a shake passes through after the start, the last one zero. `seed` picks the
// directions, so that equal seeds give equal shakes.
std::vector<Engine::Vector3> ShakeOffsets(float duration, Engine::Vector3 strength,
                                          const ShakeSettings& settings, std::uint32_t seed);

enum class PathType {
    Linear,
    CatmullRom,  // a smooth curve through every point
};

// The curve through `start` and `waypoints`, read by the fraction of its length travelled.
class PathCurve {
  public:
    // `resolution` is the number of samples per segment used to measure the curve.
    PathCurve(Engine::Vector3 start, std::vector<Engine::Vector3> waypoints, PathType type, int resolution);

    Engine::Vector3 At(float fraction) const;
    float Length() const { return _lengths.empty() ? 0.0f : _lengths.back(); }

  private:
    Engine::Vector3 Point(std::size_t segment, float t) const;

    std::vector<Engine::Vector3> _points;  // the start, then the waypoints
    PathType _type;
    int _resolution;
    std::vector<float> _lengths;  // length from the start at every sample
};

std::shared_ptr<Vector3Tweener> Path(Vector3Getter getter, Vector3Setter setter,
                                     std::vector<Engine::Vector3> waypoints, float duration,
                                     PathType type = PathType::CatmullRom, int resolution = 10);
// The curve of such a path (throws System::ArgumentException without waypoints).
Vector3Tweener::MakeCurve PathCurveThrough(std::vector<Engine::Vector3> waypoints, PathType type,
                                           int resolution);

}  // namespace Tween
