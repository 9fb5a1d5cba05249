#pragma once
// Runs a rigid body on its container's time scale. At scale s the body's velocities and drags are
// s times, and its mass 1/s times, their unscaled values (those it would have at scale 1), and a
// gravity correction makes the scaled velocity gain gravity x step x s² per step. At scale 0 the
// body is frozen: its unscaled values are kept aside, its velocities are 0 and its mass is the
// largest float, so that nothing moves it; it thaws with the kept values.
//
// A scale change arrives through the manager's event while the component is enabled and is
// applied at the next physics step; several changes within one step collapse into the last, and
// a change back to the applied scale leaves the body untouched. The properties below read and
// write unscaled values (while frozen, the kept ones). Forces are scaled by the pending scale.
//
// The manager comes from the container of the component's scene or object through Inject; a
// component without one fails when it is enabled.
#include <memory>

#include "engine/math/vector3.h"
#include "engine/objects/component.h"
#include "engine/objects/instantiate.h"
#include "engine/objects/ref.h"
#include "engine/physics/rigidbody.h"
#include "foundation/utils/time_scale/time_scale_manager.h"

namespace Di {
class Container;
}

namespace Utils::TimeScale::Components {

class TimeScalableRigidbody final : public Engine::Cloneable<TimeScalableRigidbody> {
  public:
    // The body's unscaled values at the moment it was frozen.
    struct CachedProperties {
        Engine::Vector3 velocity;
        float drag = 0;
        Engine::Vector3 angularVelocity;
        float angularDrag = 0;
        float mass = 0;
    };

    TimeScalableRigidbody() = default;
    // The body to drive; else the one on the same object.
    explicit TimeScalableRigidbody(Engine::Ref<Engine::Rigidbody> rigidbody)
        : _rigidbody(std::move(rigidbody)) {}

    void Inject(Di::Container& container);

    const Engine::Ref<Engine::Rigidbody>& RigidbodyComponent();

    Engine::Vector3 Velocity();
    void SetVelocity(Engine::Vector3 velocity);
    Engine::Vector3 AngularVelocity();
    void SetAngularVelocity(Engine::Vector3 velocity);
    float Drag();
    void SetDrag(float drag);
    float AngularDrag();
    void SetAngularDrag(float drag);
    float Mass();
    void SetMass(float mass);

    void AddForce(Engine::Vector3 force, Engine::ForceMode forceMode = Engine::ForceMode::Force);
    void AddForceAtPosition(Engine::Vector3 force, Engine::Vector3 position,
                            Engine::ForceMode forceMode = Engine::ForceMode::Force);

    // The scale applied to the body, and whether a change waits for the next physics step.
    float AppliedTimeScale() const noexcept { return _timeScale; }
    bool IsTimeScaleChanged() const noexcept { return _isTimeScaleChanged; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;

  public:
    void RemapReferences(const Engine::CloneMap& map) override;

  private:
    void HandleTimeScaleChange(float timeScale);
    void StopListening();
    bool IsFrozen() const;
    CachedProperties Unscaled();
    void ApplyPendingTimeScale();

    std::shared_ptr<TimeScaleManager> _timeScaleManager;
    Engine::Ref<Engine::Rigidbody> _rigidbody;
    CachedProperties _cachedProperties;
    float _timeScaleToApply = 1;
    float _timeScale = 1;
    bool _isTimeScaleChanged = false;
    bool _listening = false;
};

}  // namespace Utils::TimeScale::Components
