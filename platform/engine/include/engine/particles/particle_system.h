#pragma once
// Particle systems as a simulation of counts and ages (nothing is drawn yet).
//
// Model. While playing and emitting, a system emits `rateOverTime` particles a second (a
// fraction carries over between steps) and the bursts of its emission module when its playback
// time reaches them, over cycles of `duration` seconds, repeated when `loop` is on. Each particle
// lives a lifetime drawn between the main module's bounds, from the system's random seed. A step
// of any length places each emitted particle at the age it would have had with small steps, so
// one long step and many short ones give the same counts (exactly so for a constant lifetime). At most
// `maxParticles` live at once. A non-looping system stops emitting at the end of its cycle and stops once its
// particles are gone.
//
// Driving. By default a system advances itself in the update phase by the frame's scaled delta
// (unscaled with `useUnscaledTime`) while playing; after Stop its remaining particles still age
// and die. Play-on-awake starts the system after the activation that enabled it (each time it is
// enabled), so that another component may switch it off in its own Awake. Simulate advances by
// hand and leaves the system paused, so that its own driver does not advance it again: this is
// how a caller takes over the clock. Disabling clears the system.
//
// `withChildren` includes the systems on active objects below this one.
#include <cstdint>
#include <vector>

#include "engine/objects/component.h"

namespace Engine {

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

// A constant or a value drawn between two constants.
struct ParticleSystemRange {
    float min = 0;
    float max = 0;
    constexpr ParticleSystemRange() = default;
    constexpr ParticleSystemRange(float constant) : min(constant), max(constant) {}
    constexpr ParticleSystemRange(float min_, float max_) : min(min_), max(max_) {}
};

struct ParticleSystemMainModule {
    // Seconds per cycle; at least 0.05.
    float duration = 5;
    bool loop = true;
    ParticleSystemRange startLifetime{5};
    int maxParticles = 1000;
    bool playOnAwake = true;
    bool useUnscaledTime = false;
};

struct ParticleSystemBurst {
    // Seconds into the cycle.
    float time = 0;
    int count = 0;
};

struct ParticleSystemEmissionModule {
    bool enabled = true;
    float rateOverTime = 10;
    std::vector<ParticleSystemBurst> bursts;
};

struct Particle {
    float age = 0;
    float lifetime = 0;
    float RemainingLifetime() const { return lifetime - age; }
};

class ParticleSystem final : public Cloneable<ParticleSystem> {
  public:
    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& other);

    ParticleSystemMainModule& Main() noexcept { return _main; }
    const ParticleSystemMainModule& Main() const noexcept { return _main; }
    ParticleSystemEmissionModule& Emission() noexcept { return _emission; }
    const ParticleSystemEmissionModule& Emission() const noexcept { return _emission; }

    // From stopped: starts over at time 0 (live particles stay); from paused: resumes.
    void Play(bool withChildren = true);
    void Pause(bool withChildren = true);
    // Time goes back to 0; with StopEmitting the live particles age out.
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior stopBehavior = ParticleSystemStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Emits `count` particles at once, in any state.
    void Emit(int count);
    // Advances by `t` seconds (from the beginning when `restart`), in steps of the fixed step
    // length when `fixedTimeStep`, then pauses.
    void Simulate(float t, bool withChildren = true, bool restart = true, bool fixedTimeStep = true);

    bool IsPlaying() const;
    bool IsPaused() const;
    bool IsStopped() const;
    bool IsEmitting() const;
    // Has live particles or will emit more.
    bool IsAlive(bool withChildren = true) const;
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& Particles() const noexcept { return _particles; }
    // Playback position within the current cycle, in seconds.
    float Time() const { return static_cast<float>(_cycleTime); }

    // On: every start from the beginning draws a new seed. Off: every start replays RandomSeed().
    bool UseAutoRandomSeed() const noexcept { return _useAutoRandomSeed; }
    void SetUseAutoRandomSeed(bool on) noexcept { _useAutoRandomSeed = on; }
    std::uint32_t RandomSeed() const noexcept { return _randomSeed; }
    // Throws System::InvalidOperationException unless the system is stopped.
    void SetRandomSeed(std::uint32_t seed);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    enum class State { Stopped, Playing, Paused };

    std::vector<ParticleSystem*> Targets(bool withChildren) const;
    void ResolvePlayOnAwake();
    void PlaySelf();
    void StopSelf(ParticleSystemStopBehavior behavior);
    void SimulateSelf(float t, bool restart, bool fixedTimeStep);
    void Begin();
    void Rewind();
    void Reseed();
    void Advance(float dt);
    void EmitDuring(double dt);
    // A particle of age `age` at the end of the step; dropped when already dead or when full.
    void Spawn(double age);
    float Duration() const;
    float NextRandom();

    ParticleSystemMainModule _main;
    ParticleSystemEmissionModule _emission;
    bool _useAutoRandomSeed = true;
    std::uint32_t _randomSeed = 0;
    std::uint32_t _rng = 1;

    State _state = State::Stopped;
    bool _emitting = false;
    bool _playOnAwakePending = false;
    // Seconds since the start of the current cycle, and the fraction of a particle carried over.
    double _cycleTime = 0;
    double _carry = 0;
    std::size_t _nextBurst = 0;
    std::vector<Particle> _particles;
};

}  // namespace Engine
