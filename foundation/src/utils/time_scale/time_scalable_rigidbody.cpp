/*
 * Lets a rigidbody move as if time ran at the manager's scale. The body holds velocities and drags
 * multiplied by the scale and mass divided by it, while callers read and write unscaled values. A
 * change of scale is only noted when it is announced and is applied at the start of the next
 * FixedUpdate. Until then _timeScale is the scale the body holds and _timeScaleToApply the one to
 * come. At scale zero the unscaled values cannot be recovered from the body, so they are kept in
 * _cachedProperties.
 */
#include "foundation/utils/time_scale/time_scalable_rigidbody.h"

#include <limits>

#include "di/container.h"
#include "engine/math/mathf.h"
#include "engine/physics/physics.h"
#include "engine/time.h"

namespace Utils::TimeScale::Components {

using Engine::Vector3;
using Engine::Mathf::Approximately;

void TimeScalableRigidbody::Inject(Di::Container& container) {
    _timeScaleManager = container.TryResolve<TimeScaleManager>();
}

const Engine::Ref<Engine::Rigidbody>& TimeScalableRigidbody::RigidbodyComponent() {
    if (!_rigidbody.IsAssigned()) _rigidbody = GetComponent<Engine::Rigidbody>();
    return _rigidbody;
}

bool TimeScalableRigidbody::IsFrozen() const {
    return Approximately(_timeScale, 0);
}

// Undoes the scale the body holds now. At scale 0.5 a body velocity of 2 reads as 4 and a body
// mass of 6 as 3. While frozen the kept values are returned, which avoids dividing by zero.
TimeScalableRigidbody::CachedProperties TimeScalableRigidbody::Unscaled() {
    if (IsFrozen()) return _cachedProperties;
    const auto& body = RigidbodyComponent();
    const float s = _timeScale;
    return {body->Velocity() / s, body->Drag() / s, body->AngularVelocity() / s, body->AngularDrag() / s,
            body->Mass() * s};
}

// ---- unscaled properties

Vector3 TimeScalableRigidbody::Velocity() {
    return Unscaled().velocity;
}
Vector3 TimeScalableRigidbody::AngularVelocity() {
    return Unscaled().angularVelocity;
}
float TimeScalableRigidbody::Drag() {
    return Unscaled().drag;
}
float TimeScalableRigidbody::AngularDrag() {
    return Unscaled().angularDrag;
}
float TimeScalableRigidbody::Mass() {
    return Unscaled().mass;
}

void TimeScalableRigidbody::SetVelocity(Vector3 velocity) {
    // The value waits in the cache until the scale leaves zero; the frozen body is not touched.
    if (IsFrozen())
        _cachedProperties.velocity = velocity;
    else
        RigidbodyComponent()->SetVelocity(velocity * _timeScale);
}

void TimeScalableRigidbody::SetAngularVelocity(Vector3 velocity) {
    if (IsFrozen())
        _cachedProperties.angularVelocity = velocity;
    else
        RigidbodyComponent()->SetAngularVelocity(velocity * _timeScale);
}

void TimeScalableRigidbody::SetDrag(float drag) {
    if (IsFrozen())
        _cachedProperties.drag = drag;
    else
        RigidbodyComponent()->SetDrag(drag * _timeScale);
}

void TimeScalableRigidbody::SetAngularDrag(float drag) {
    if (IsFrozen())
        _cachedProperties.angularDrag = drag;
    else
        RigidbodyComponent()->SetAngularDrag(drag * _timeScale);
}

// Mass goes the opposite way to the other properties: at scale 0.5 a mass of 3 is held as 6, and
// at zero the division would be impossible.
void TimeScalableRigidbody::SetMass(float mass) {
    if (IsFrozen())
        _cachedProperties.mass = mass;
    else
        RigidbodyComponent()->SetMass(mass / _timeScale);
}

void TimeScalableRigidbody::AddForce(Vector3 force, Engine::ForceMode forceMode) {
    // Uses the pending scale, not the applied one. Once that scale is applied, a force times s on
    // a mass divided by s gives s squared times the normal acceleration, as slowed time needs.
    RigidbodyComponent()->AddForce(force * _timeScaleToApply, forceMode);
}

void TimeScalableRigidbody::AddForceAtPosition(Vector3 force, Vector3 position, Engine::ForceMode forceMode) {
    RigidbodyComponent()->AddForceAtPosition(force * _timeScaleToApply, position, forceMode);
}

// ---- following the manager

void TimeScalableRigidbody::OnEnable() {
    if (!_timeScaleManager)
        throw Engine::MissingReferenceException("TimeScalableRigidbody on '" + Name() +
                                                "' has no TimeScaleManager in its container or above");
    _timeScaleManager->OnTimeScaleChange().AddListener({this, &TimeScalableRigidbody::HandleTimeScaleChange});
    _listening = true;
    // Picks up a scale that changed while the component was disabled and not listening.
    HandleTimeScaleChange(_timeScaleManager->TimeScale());
}

void TimeScalableRigidbody::OnDisable() {
    StopListening();
}
void TimeScalableRigidbody::OnDestroy() {
    StopListening();
}

void TimeScalableRigidbody::StopListening() {
    // OnDisable and OnDestroy may both arrive. The flag makes the second call do nothing, and also
    // covers an OnEnable that threw for want of a manager.
    if (!_listening) return;
    _listening = false;
    _timeScaleManager->OnTimeScaleChange().RemoveListener(
        {this, &TimeScalableRigidbody::HandleTimeScaleChange});
}

void TimeScalableRigidbody::HandleTimeScaleChange(float timeScale) {
    if (Approximately(timeScale, _timeScaleToApply)) return;
    _timeScaleToApply = timeScale;
    _isTimeScaleChanged = true;
}

void TimeScalableRigidbody::FixedUpdate() {
    // Comes first, so that the gravity correction below uses the new scale.
    if (_isTimeScaleChanged) ApplyPendingTimeScale();
    const auto& body = RigidbodyComponent();
    // Pairs with the gravity the physics step adds, which skips sleeping and kinematic bodies.
    if (body->UseGravity() && !body->IsSleeping() && !body->IsKinematic()) {
        // The physics step adds g * dt, and this adds g * dt * (s * s - 1), so g * dt * s * s
        // remains. At scale 0.5 the correction is -0.75 of a step, leaving 0.25; at zero it
        // cancels gravity entirely.
        const Vector3 correction =
            Engine::Physics::Gravity() * Engine::Time::FixedDeltaTime() * (_timeScale * _timeScale - 1);
        body->SetVelocity(body->Velocity() + correction);
    }
}

void TimeScalableRigidbody::ApplyPendingTimeScale() {
    const float p = _timeScaleToApply;
    const auto& body = RigidbodyComponent();
    // While frozen these are the kept values, so a second freeze keeps them as they are.
    const CachedProperties unscaled = Unscaled();
    if (Approximately(p, 0)) {
        _cachedProperties = unscaled;
        // The largest finite mass makes forces and contacts hardly move the frozen body.
        body->SetMass(std::numeric_limits<float>::max());
    } else {
        body->SetMass(unscaled.mass / p);
    }
    // Going from scale 0.5 to 0.25, a body velocity of 2 was unscaled to 4 and is now set to 1.
    body->SetVelocity(unscaled.velocity * p);
    body->SetDrag(unscaled.drag * p);
    body->SetAngularVelocity(unscaled.angularVelocity * p);
    body->SetAngularDrag(unscaled.angularDrag * p);
    _isTimeScaleChanged = false;
    // Changed last, because Unscaled above must divide by the scale the body held until now.
    _timeScale = p;
}

void TimeScalableRigidbody::RemapReferences(const Engine::CloneMap& map) {
    _rigidbody = map.Map(_rigidbody);
}

}  // namespace Utils::TimeScale::Components
