/*
 * Integrates a body's motion and writes the result to its Transform, which is where position and
 * rotation are kept. Forces and torques are only accumulated when they are added; the next Step
 * turns them into velocity, applies gravity and drag, and then moves the transform. Enabling and
 * disabling a body puts it on and takes it off the shared list that the simulation walks.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "body_registry.h"
#include "engine/exceptions.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"

namespace Engine {

namespace {
bool IsZero(Vector3 v) {
    return v.x == 0 && v.y == 0 && v.z == 0;
}
// NaN fails the comparison and becomes 0 as well.
float NotNegative(float value) {
    return value > 0 ? value : 0;
}
}  // namespace

// The accumulated forces are not copied, so a clone does not inherit pushes meant for the
// original.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Cloneable<Rigidbody>(other),
      _velocity(other._velocity),
      _angularVelocity(other._angularVelocity),
      _drag(other._drag),
      _angularDrag(other._angularDrag),
      _mass(other._mass),
      _isKinematic(other._isKinematic),
      _useGravity(other._useGravity),
      _sleeping(other._sleeping) {}

// A zero velocity leaves a sleeping body asleep; any other value wakes it, since Step skips
// sleepers.
void Rigidbody::SetVelocity(Vector3 velocity) {
    _velocity = velocity;
    if (!IsZero(velocity)) _sleeping = false;
}

void Rigidbody::SetAngularVelocity(Vector3 velocity) {
    _angularVelocity = velocity;
    if (!IsZero(velocity)) _sleeping = false;
}

void Rigidbody::SetDrag(float drag) {
    _drag = NotNegative(drag);
}
void Rigidbody::SetAngularDrag(float drag) {
    _angularDrag = NotNegative(drag);
}

void Rigidbody::SetMass(float mass) {
    // NaN has to be caught here because std::clamp would let it through, and Step divides by the
    // mass.
    if (std::isnan(mass))
        throw System::ArgumentException("Rigidbody '" + Name() + "': the mass is not a number");
    _mass = std::clamp(mass, kMinMass, std::numeric_limits<float>::max());
}

Vector3 Rigidbody::Position() const {
    return Transform().Position();
}
void Rigidbody::SetPosition(Vector3 position) {
    Transform().SetPosition(position);
}
Quaternion Rigidbody::Rotation() const {
    return Transform().Rotation();
}
void Rigidbody::SetRotation(Quaternion rotation) {
    Transform().SetRotation(rotation);
}

void Rigidbody::Add(Pending& pending, Vector3 value, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            pending.force += value;
            break;
        case ForceMode::Acceleration:
            pending.acceleration += value;
            break;
        case ForceMode::Impulse:
            pending.impulse += value;
            break;
        case ForceMode::VelocityChange:
            pending.velocityChange += value;
            break;
    }
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (IsZero(force)) return;
    Add(_linear, force, mode);
    _sleeping = false;
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    if (IsZero(force)) return;
    Add(_linear, force, mode);
    // The lever arm runs from the transform's position: force (0,1,0) applied at offset (1,0,0)
    // gives torque (0,0,1).
    AddTorque(Vector3::Cross(position - Position(), force), mode);
    _sleeping = false;
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (IsZero(torque)) return;
    Add(_angular, torque, mode);
    _sleeping = false;
}

void Rigidbody::Sleep() {
    _sleeping = true;
    _velocity = _angularVelocity = {};
    // Forces added before the call are dropped, so they cannot act after a later wake-up.
    ClearPending();
}

void Rigidbody::OnEnable() {
    Detail::EnabledBodies().emplace_back(this);
}

void Rigidbody::OnDisable() {
    std::erase_if(Detail::EnabledBodies(),
                  [this](const Ref<Rigidbody>& b) { return b.Identity() == this || !b.IsAlive(); });
}

void Rigidbody::Step(float dt, Vector3 gravity) {
    if (_isKinematic || _sleeping) {
        ClearPending();
        return;
    }
    // Force and acceleration act over dt, while impulse and velocity change count once. With mass
    // 2 and dt 0.02, a force of 10 adds 0.1 and an impulse of 10 adds 5.
    _velocity += (_linear.force / _mass + _linear.acceleration) * dt + _linear.impulse / _mass +
                 _linear.velocityChange;
    if (_useGravity) _velocity += gravity * dt;
    // Dividing by 1 + drag * dt slows the body without reversing it, however large the drag: drag
    // 5 at dt 0.02 keeps about 0.909 of the velocity.
    _velocity *= 1.0f / (1.0f + _drag * dt);
    _angularVelocity += (_angular.force / _mass + _angular.acceleration) * dt + _angular.impulse / _mass +
                        _angular.velocityChange;
    _angularVelocity *= 1.0f / (1.0f + _angularDrag * dt);
    ClearPending();

    auto& transform = Transform();
    if (!IsZero(_velocity)) transform.SetPosition(transform.Position() + _velocity * dt);
    const float speed = _angularVelocity.Magnitude();
    if (speed > 0) {
        // The angular velocity is in radians per second and its direction is the axis; the check
        // on speed guards this division.
        const Quaternion turn = Quaternion::AngleAxis(speed * dt * Mathf::Rad2Deg, _angularVelocity / speed);
        transform.SetRotation(turn * transform.Rotation());
    }
}

}  // namespace Engine
