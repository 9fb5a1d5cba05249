#pragma once
// Rotations tween along the shorter arc (spherical, unclamped so that overshooting curves turn
// past the end); a relative rotation turns further by the given one.
#include <cstdint>

#include "engine/math/quaternion.h"
#include "tween/tweener.h"

namespace Tween {

template <>
struct ValueTraits<Engine::Quaternion> {
    using Q = Engine::Quaternion;
    static Q Lerp(Q a, Q b, float t) { return Q::SlerpUnclamped(a, b, t); }
    static Q Add(Q a, Q b) { return a * b; }
    static Q Difference(Q from, Q to) { return Q::Inverse(from) * to; }
    static Q Advance(Q start, Q change, std::int64_t loops) {
        float angle = 0;
        Engine::Vector3 axis;
        change.ToAngleAxis(angle, axis);
        return start * Q::AngleAxis(angle * static_cast<float>(loops), axis);
    }
};

}  // namespace Tween
