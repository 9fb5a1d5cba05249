#pragma once
// Runs a particle system on its container's time scale: the system's own play-on-awake is taken
// over (and switched off, so the engine never advances it), and each frame while playing the
// component advances it and its children by hand by the frame time times the manager's scale.
// Stop leaves the particles where they are; Play starts over.
//
// The manager comes from the container of the component's scene or object through Inject; a
// component without one fails (a logged error) every frame while playing.
#include <memory>

#include "engine/objects/component.h"
#include "engine/objects/instantiate.h"
#include "engine/objects/ref.h"
#include "engine/particles/particle_system.h"
#include "foundation/utils/time_scale/time_scale_manager.h"

namespace Di {
class Container;
}

namespace Utils::TimeScale::Components {

class TimeScalableParticleSystem final : public Engine::Cloneable<TimeScalableParticleSystem> {
  public:
    TimeScalableParticleSystem() = default;
    // The system to drive; else the one on the same object.
    explicit TimeScalableParticleSystem(Engine::Ref<Engine::ParticleSystem> particleSystem)
        : _particleSystem(std::move(particleSystem)) {}

    void Inject(Di::Container& container);

    const Engine::Ref<Engine::ParticleSystem>& ParticleSystemComponent();
    void Play();
    void Stop();
    bool IsPlaying() const noexcept { return _isPlaying; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

  public:
    void RemapReferences(const Engine::CloneMap& map) override;

  private:
    void PlayOnAwake();

    std::shared_ptr<TimeScaleManager> _timeScaleManager;
    Engine::Ref<Engine::ParticleSystem> _particleSystem;
    bool _playOnAwake = false;
    bool _isPlaying = false;
    bool _needToRestart = true;
};

}  // namespace Utils::TimeScale::Components
