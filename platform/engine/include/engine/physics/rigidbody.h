#pragma once
// Rigid bodies, moved by the physics system once per physics step (see physics.h).
//
// A step of length dt, for a body that is enabled, awake and not kinematic:
//   v += (force / mass + acceleration) * dt + impulse / mass + velocity change   (forces added since
//        the last step, divided by the mass the body has at the step)
//   v += gravity * dt                                              when it uses gravity
//   v *= 1 / (1 + drag * dt)                                       linear damping
//   the same for the angular velocity (radians a second) with torques, the angular drag and a
//   unit inertia scaled by the mass
//   position += v * dt; rotation turns by the angular velocity * dt.
// The damping is the common engines' form: stable for any step, and close to exp(-drag * dt).
//
// Sleeping bodies are skipped. Sleep() also zeroes the velocities and the pending forces;
// WakeUp(), a non-zero force or torque, or a non-zero velocity wakes a body. Bodies do not fall
// asleep by themselves, and nothing collides yet.
#include "engine/math/math.h"
#include "engine/objects/component.h"

namespace Engine {

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody final : public Cloneable<Rigidbody> {
  public:
    static constexpr float kMinMass = 1e-7f;

    Rigidbody() = default;
    // Settings and velocities; no pending forces.
    Rigidbody(const Rigidbody& other);

    Vector3 Velocity() const noexcept { return _velocity; }
    void SetVelocity(Vector3 velocity);
    Vector3 AngularVelocity() const noexcept { return _angularVelocity; }
    void SetAngularVelocity(Vector3 velocity);
    // Not below 0.
    float Drag() const noexcept { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const noexcept { return _angularDrag; }
    void SetAngularDrag(float drag);
    // Kept within kMinMass and the largest finite float; NaN throws System::ArgumentException.
    float Mass() const noexcept { return _mass; }
    void SetMass(float mass);
    bool IsKinematic() const noexcept { return _isKinematic; }
    void SetIsKinematic(bool kinematic) noexcept { _isKinematic = kinematic; }
    bool UseGravity() const noexcept { return _useGravity; }
    void SetUseGravity(bool use) noexcept { _useGravity = use; }

    // The object's world placement.
    Vector3 Position() const;
    void SetPosition(Vector3 position);
    Quaternion Rotation() const;
    void SetRotation(Quaternion rotation);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    // Also a torque about the body's position.
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    void Sleep();
    void WakeUp() noexcept { _sleeping = false; }
    bool IsSleeping() const noexcept { return _sleeping; }

    // One step (the physics system calls it for every enabled body).
    void Step(float dt, Vector3 gravity);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Pending {
        Vector3 force, acceleration, impulse, velocityChange;
    };
    static void Add(Pending& pending, Vector3 value, ForceMode mode);
    void ClearPending() noexcept { _linear = _angular = {}; }

    Vector3 _velocity;
    Vector3 _angularVelocity;
    float _drag = 0;
    float _angularDrag = 0.05f;
    float _mass = 1;
    bool _isKinematic = false;
    bool _useGravity = true;
    bool _sleeping = false;
    Pending _linear;
    Pending _angular;
};

}  // namespace Engine
