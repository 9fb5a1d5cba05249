/*
 * Builds curve tweens that shake a value about its start or carry it along a path. Both work in
 * two steps: a factory is prepared when the tween is created, and given the start value it returns
 * the function from eased progress to position. A shake precomputes a list of offsets that ends at
 * zero, while PathCurve precomputes running lengths so that equal progress covers nearly equal
 * distance.
 */
#include "tween/shake_path.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <random>

#include "engine/math/quaternion.h"

namespace Tween {

namespace {

using Engine::Quaternion;
using Engine::Vector3;

std::uint32_t NextShakeSeed() {
    static std::atomic<std::uint32_t> next{0x5eed};
    return next.fetch_add(1, std::memory_order_relaxed);
}

Vector3 RandomDirection(std::mt19937& random) {
    std::uniform_real_distribution<float> coordinate(-1, 1);
    for (;;) {
        Vector3 v(coordinate(random), coordinate(random), coordinate(random));
        float length = v.SqrMagnitude();
        // Here length is the squared length. Points outside the unit ball are drawn again, which
        // keeps directions even instead of favouring the corners of the cube, and tiny vectors
        // would divide by almost zero.
        if (length > 1e-4f && length <= 1) return v / std::sqrt(length);
    }
}

Vector3 Scaled(Vector3 v, Vector3 scale) {
    return {v.x * scale.x, v.y * scale.y, v.z * scale.z};
}

Vector3 Rounded(Vector3 v) {
    return {std::round(v.x), std::round(v.y), std::round(v.z)};
}

}  // namespace

std::vector<Vector3> ShakeOffsets(float duration, Vector3 strength, const ShakeSettings& settings,
                                  std::uint32_t seed) {
    std::mt19937 random(seed);
    // At least one swing is made: vibrato 10 over 0.5 seconds gives 5, and with fading their
    // strengths are 1, 0.8, 0.6, 0.4 and 0.2.
    const int count = std::max(1, static_cast<int>(std::lround(std::max(0, settings.vibrato) * duration)));
    const float spread = std::clamp(settings.randomness, 0.0f, 180.0f);
    std::uniform_real_distribution<float> angle(-spread, spread);
    std::vector<Vector3> offsets;
    offsets.reserve(count + 1);
    Vector3 direction = RandomDirection(random);
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            // Roughly back the other way, turned about a random axis across it.
            Vector3 back = -direction;
            Vector3 axis;
            // Nearly parallel vectors give a cross product too short to name an axis, so another
            // direction is drawn.
            do axis = Vector3::Cross(back, RandomDirection(random));
            while (axis.SqrMagnitude() < 1e-6f);
            direction = Quaternion::AngleAxis(angle(random), axis) * back;
        }
        float fade = settings.fadeOut ? static_cast<float>(count - i) / static_cast<float>(count) : 1.0f;
        Vector3 offset = Scaled(direction, strength) * fade;
        offsets.push_back(settings.snapping ? Rounded(offset) : offset);
    }
    offsets.push_back(Vector3::Zero());
    return offsets;
}

Vector3Tweener::MakeCurve ShakeCurve(float duration, Vector3 strength, ShakeSettings settings) {
    // The seed is taken once here, so building the curve again repeats the same offsets.
    const std::uint32_t seed = NextShakeSeed();
    return [duration, strength, settings, seed](const Vector3& start) -> Vector3Tweener::Curve {
        auto offsets = ShakeOffsets(duration, strength, settings, seed);
        return [start, offsets = std::move(offsets), snapping = settings.snapping](float eased) {
            // Six offsets give six equal stretches, the first starting from zero. Progress 0.25
            // becomes 1.5, halfway from offsets[0] to offsets[1]. At progress 1 the index would be
            // one too high, hence the min.
            const float at = std::clamp(eased, 0.0f, 1.0f) * static_cast<float>(offsets.size());
            const auto index = std::min(static_cast<std::size_t>(at), offsets.size() - 1);
            Vector3 from = index == 0 ? Vector3::Zero() : offsets[index - 1];
            Vector3 offset =
                eased >= 1 ? Vector3::Zero()
                           : Vector3::LerpUnclamped(from, offsets[index], at - static_cast<float>(index));
            // Snapping rounds the offset and not the sum, so a fractional start keeps its
            // fraction.
            return start + (snapping ? Rounded(offset) : offset);
        };
    };
}

std::shared_ptr<Vector3Tweener> Shake(Vector3Getter getter, Vector3Setter setter, float duration,
                                      Vector3 strength, ShakeSettings settings) {
    auto tween = Vector3Tweener::Create(std::move(getter), std::move(setter),
                                        ShakeCurve(duration, strength, settings), duration);
    // A curved ease would bunch the swings together in time.
    tween->SetEase(Ease::Linear);
    return tween;
}

PathCurve::PathCurve(Vector3 start, std::vector<Vector3> waypoints, PathType type, int resolution)
    : _type(type), _resolution(std::max(1, resolution)) {
    _points.reserve(waypoints.size() + 1);
    _points.push_back(start);
    _points.insert(_points.end(), waypoints.begin(), waypoints.end());
    const std::size_t segments = _points.size() - 1;
    _lengths.reserve(segments * _resolution + 1);
    // Entry k is the distance travelled after k samples, with _resolution samples to a segment; At
    // relies on this layout to get from a sample back to its segment.
    _lengths.push_back(0);
    Vector3 previous = start;
    for (std::size_t s = 0; s < segments; ++s) {
        for (int i = 1; i <= _resolution; ++i) {
            Vector3 p = Point(s, static_cast<float>(i) / static_cast<float>(_resolution));
            _lengths.push_back(_lengths.back() + Vector3::Distance(previous, p));
            previous = p;
        }
    }
}

Vector3 PathCurve::Point(std::size_t segment, float t) const {
    const Vector3& p1 = _points[segment];
    const Vector3& p2 = _points[segment + 1];
    if (_type == PathType::Linear) return Vector3::LerpUnclamped(p1, p2, t);
    // Uniform Catmull-Rom; the ends are mirrored to continue the first and last segment.
    const Vector3 p0 = segment > 0 ? _points[segment - 1] : p1 * 2 - p2;
    const Vector3 p3 = segment + 2 < _points.size() ? _points[segment + 2] : p2 * 2 - p1;
    const float t2 = t * t, t3 = t2 * t;
    // The polynomial gives p1 at t 0 and p2 at t 1, so the curve passes through the waypoints.
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
            (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
           0.5f;
}

Vector3 PathCurve::At(float fraction) const {
    // The negated test also sends NaN to the start.
    if (_points.size() < 2 || !(fraction > 0)) return _points.front();
    if (fraction >= 1) return _points.back();
    const float total = Length();
    if (total <= 0) return _points.back();
    const float wanted = fraction * total;
    // On a linear path through 0, 1 and 4 with resolution 10, fraction 0.5 wants 2. The first
    // longer entry is number 14 at 2.2, after 1.9, so within is 1/3, the segment is 1 and t is
    // 1/3, which gives 2.
    auto above = std::upper_bound(_lengths.begin(), _lengths.end(), wanted);
    const auto sample =
        std::clamp<std::size_t>(static_cast<std::size_t>(above - _lengths.begin()), 1, _lengths.size() - 1);
    const float before = _lengths[sample - 1];
    const float span = _lengths[sample] - before;
    const float within = span > 0 ? (wanted - before) / span : 0;
    const std::size_t segment = (sample - 1) / _resolution;
    const float t =
        (static_cast<float>((sample - 1) % _resolution) + within) / static_cast<float>(_resolution);
    return Point(segment, t);
}

Vector3Tweener::MakeCurve PathCurveThrough(std::vector<Vector3> waypoints, PathType type, int resolution) {
    // Checked here so that the error reaches the caller instead of surfacing when the curve is
    // built.
    if (waypoints.empty()) throw System::ArgumentException("A path needs at least one waypoint");
    return
        [waypoints = std::move(waypoints), type, resolution](const Vector3& start) -> Vector3Tweener::Curve {
            auto curve = std::make_shared<PathCurve>(start, waypoints, type, resolution);
            return [curve](float eased) { return curve->At(eased); };
        };
}

std::shared_ptr<Vector3Tweener> Path(Vector3Getter getter, Vector3Setter setter,
                                     std::vector<Vector3> waypoints, float duration, PathType type,
                                     int resolution) {
    return Vector3Tweener::Create(std::move(getter), std::move(setter),
                                  PathCurveThrough(std::move(waypoints), type, resolution), duration);
}

}  // namespace Tween
