/*
 * Makes its transform follow two others: it shifts by the average of their movements since Awake
 * and turns by the angle their connecting line has swung.
 */
#include "pet/squish/two_points_adjuster.h"

namespace Game::Squishing {

Engine::Vector3 TwoPointsAdjuster::PlaneDirection() const {
    const auto& t = Transform();
    switch (_adjustPlaneNormalDirection) {
        case Direction::MinusUp:
            return -t.Up();
        case Direction::Forward:
            return t.Forward();
        case Direction::MinusForward:
            return -t.Forward();
        case Direction::Right:
            return t.Right();
        case Direction::MinusRight:
            return -t.Right();
        default:
            return t.Up();
    }
}

// LateUpdate rebuilds the pose from these starting values each time instead of adding to the last
// one, so errors do not pile up.
void TwoPointsAdjuster::Awake() {
    _initialPosition0 = _transform0.Lock()->LocalPosition();
    _initialPosition1 = _transform1.Lock()->LocalPosition();
    _initialDirection = _initialPosition1 - _initialPosition0;
    _forward = PlaneDirection();
    _initialPosition = Transform().LocalPosition();
    _initialRotation = Transform().LocalRotation();
}

void TwoPointsAdjuster::LateUpdate() {
    const Engine::Vector3 p0 = _transform0.Lock()->LocalPosition(), p1 = _transform1.Lock()->LocalPosition();
    // If one point moves by (2, 0, 0) and the other stays, this transform moves by (1, 0, 0).
    Transform().SetLocalPosition(_initialPosition +
                                 ((p0 - _initialPosition0) + (p1 - _initialPosition1)) * 0.5f);
    // The angle is signed around the plane normal saved in Awake, which tells the two turning
    // directions apart.
    const float angle = Engine::Vector3::SignedAngle(_initialDirection, p1 - p0, _forward);
    Transform().SetLocalRotation(_initialRotation * Engine::Quaternion::AngleAxis(angle, PlaneDirection()));
}

}  // namespace Game::Squishing
