/*
 * Advances a particle system by hand, so that it follows a time scale manager. Awake takes over
 * the system's own play-on-awake setting, and Play, Stop and the enable callbacks only set flags.
 * Update acts on those flags, simulating one step per frame of frame time multiplied by the
 * manager's scale.
 */
#include "foundation/utils/time_scale/time_scalable_particle_system.h"

#include "di/container.h"
#include "engine/time.h"

namespace Utils::TimeScale::Components {

void TimeScalableParticleSystem::Inject(Di::Container& container) {
    _timeScaleManager = container.TryResolve<TimeScaleManager>();
}

const Engine::Ref<Engine::ParticleSystem>& TimeScalableParticleSystem::ParticleSystemComponent() {
    if (!_particleSystem.IsAssigned()) _particleSystem = GetComponent<Engine::ParticleSystem>();
    return _particleSystem;
}

void TimeScalableParticleSystem::Awake() {
    auto& main = ParticleSystemComponent()->Main();
    _playOnAwake = main.playOnAwake;
    // Turned off so that the system does not start by itself beside the steps from Update.
    main.playOnAwake = false;
}

void TimeScalableParticleSystem::OnEnable() {
    PlayOnAwake();
}
void TimeScalableParticleSystem::Start() {
    PlayOnAwake();
}

void TimeScalableParticleSystem::PlayOnAwake() {
    // Called from both OnEnable and Start; setting the flags twice before an Update still causes a
    // single restart.
    if (_playOnAwake) _isPlaying = _needToRestart = true;
}

void TimeScalableParticleSystem::Play() {
    _isPlaying = _needToRestart = true;
}

void TimeScalableParticleSystem::Stop() {
    _isPlaying = false;
    _needToRestart = true;
}

void TimeScalableParticleSystem::Update() {
    if (!_isPlaying) return;
    if (!_timeScaleManager)
        throw Engine::MissingReferenceException("TimeScalableParticleSystem on '" + Name() +
                                                "' has no TimeScaleManager in its container or above");
    ParticleSystemComponent()->Simulate(Engine::Time::DeltaTime() * _timeScaleManager->TimeScale(), true,
                                        _needToRestart, false);
    // Cleared after the first step, so later steps continue the simulation instead of starting
    // over.
    _needToRestart = false;
}

void TimeScalableParticleSystem::RemapReferences(const Engine::CloneMap& map) {
    _particleSystem = map.Map(_particleSystem);
}

}  // namespace Utils::TimeScale::Components
