/*
 * Simulates the lifetimes of particles: when each is born, how old it is and when it dies. Play,
 * Pause, Stop and Simulate change the state of a system and optionally of those below it, and
 * Update feeds frame time to Advance. Advance ages and removes particles, then EmitDuring adds
 * those born within the step from bursts and a steady rate. The cycle clock, the fraction of a
 * particle still owed and the next burst index carry over from step to step and are reset together
 * by Rewind.
 */
#include "engine/particles/particle_system.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/exceptions.h"
#include "engine/objects/game_object.h"
#include "engine/random.h"
#include "engine/time.h"

namespace Engine {

namespace {
// The emission loop moves forward by at most one cycle at a time, so a looping system with a
// duration of zero would never finish a step.
constexpr float kMinDuration = 0.05f;

// Bursts at the same time keep their given order, and _nextBurst is an index into this sorted
// list, not into the settings.
std::vector<ParticleSystemBurst> SortedBursts(const std::vector<ParticleSystemBurst>& bursts) {
    auto sorted = bursts;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    return sorted;
}
}  // namespace

// Only settings are copied. Particles, play state and random state start fresh in the copy.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Cloneable<ParticleSystem>(other),
      _main(other._main),
      _emission(other._emission),
      _useAutoRandomSeed(other._useAutoRandomSeed),
      _randomSeed(other._randomSeed) {}

std::vector<ParticleSystem*> ParticleSystem::Targets(bool withChildren) const {
    // The system itself always comes first; the search below may find it again, hence the identity
    // check. The cast lets const queries share this list.
    std::vector<ParticleSystem*> targets{const_cast<ParticleSystem*>(this)};
    if (!withChildren) return targets;
    for (const auto& child : GameObject().GetComponentsInChildren<ParticleSystem>())
        if (child.Identity() != this) targets.push_back(child.Get());
    return targets;
}

// ---- commands

void ParticleSystem::Play(bool withChildren) {
    for (auto* system : Targets(withChildren)) {
        system->_playOnAwakePending = false;
        system->PlaySelf();
    }
}

void ParticleSystem::Pause(bool withChildren) {
    for (auto* system : Targets(withChildren)) {
        // Without this a system enabled but not yet updated would still start by itself on its
        // next Update.
        system->_playOnAwakePending = false;
        if (system->_state == State::Playing) system->_state = State::Paused;
    }
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior stopBehavior) {
    for (auto* system : Targets(withChildren)) {
        system->_playOnAwakePending = false;
        system->StopSelf(stopBehavior);
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (auto* system : Targets(withChildren)) system->_particles.clear();
}

void ParticleSystem::Emit(int count) {
    // Works in every state, as Update keeps ageing the particles of a stopped system. A count of
    // zero or less adds none.
    for (int i = 0; i < count; ++i) Spawn(0);
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart, bool fixedTimeStep) {
    for (auto* system : Targets(withChildren)) system->SimulateSelf(t, restart, fixedTimeStep);
}

void ParticleSystem::SetRandomSeed(std::uint32_t seed) {
    if (_state != State::Stopped)
        throw System::InvalidOperationException("Particle system '" + Name() +
                                                "': the random seed can only be set while it is stopped");
    // The seed takes effect in Reseed at the next start, which overwrites it when automatic
    // seeding is on.
    _randomSeed = seed;
}

// ---- state

bool ParticleSystem::IsPlaying() const {
    // A start still waiting for the first Update already counts as playing, so callers see no gap
    // after enabling.
    return _state == State::Playing || (_playOnAwakePending && _main.playOnAwake);
}
bool ParticleSystem::IsPaused() const {
    return _state == State::Paused;
}
bool ParticleSystem::IsStopped() const {
    return !IsPlaying() && !IsPaused();
}
bool ParticleSystem::IsEmitting() const {
    return (_state != State::Stopped && _emitting) || (_playOnAwakePending && _main.playOnAwake);
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    for (const auto* system : Targets(withChildren))
        if (!system->_particles.empty() || !system->IsStopped()) return true;
    return false;
}

void ParticleSystem::PlaySelf() {
    // Resuming from a pause skips Begin and so continues with the same clock and random sequence.
    if (_state == State::Stopped) Begin();
    _state = State::Playing;
}

void ParticleSystem::StopSelf(ParticleSystemStopBehavior behavior) {
    _state = State::Stopped;
    _emitting = false;
    // Particles survive here unless clearing was asked for; they then live out their time through
    // Update.
    Rewind();
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) _particles.clear();
}

void ParticleSystem::SimulateSelf(float t, bool restart, bool fixedTimeStep) {
    _playOnAwakePending = false;
    if (restart) StopSelf(ParticleSystemStopBehavior::StopEmittingAndClear);
    if (_state == State::Stopped) Begin();
    _state = State::Playing;
    // A negative or NaN time counts as zero.
    double left = t > 0 ? t : 0;
    const double step = Time::FixedDeltaTime();
    if (fixedTimeStep && step > 0) {
        // With a step of 0.02, a time of 0.05 runs as two full steps and a remainder of about
        // 0.01, which the call after the loop handles.
        while (left > step) {
            Advance(static_cast<float>(step));
            left -= step;
        }
    }
    Advance(static_cast<float>(left));
    // Leaves the system frozen at the simulated moment, unless Advance has already stopped it
    // because it ran out.
    if (_state == State::Playing) _state = State::Paused;
}

void ParticleSystem::Begin() {
    Rewind();
    // Seeding at each start makes a fixed seed replay the same sequence of lifetimes.
    Reseed();
    _emitting = true;
}

void ParticleSystem::Rewind() {
    _cycleTime = 0;
    _carry = 0;
    _nextBurst = 0;
}

void ParticleSystem::Reseed() {
    if (_useAutoRandomSeed) _randomSeed = static_cast<std::uint32_t>(Random::Range(0, INT_MAX));
    // xorshift needs a state other than zero.
    _rng = _randomSeed ^ 0x9E3779B9u;
    if (_rng == 0) _rng = 1;
}

float ParticleSystem::NextRandom() {
    _rng ^= _rng << 13;
    _rng ^= _rng >> 17;
    _rng ^= _rng << 5;
    // The top 24 bits fit a float exactly, so the result lies in 0 to just under 1 and is never
    // rounded up to 1.
    return static_cast<float>(_rng >> 8) / static_cast<float>(1u << 24);
}

float ParticleSystem::Duration() const {
    return std::max(_main.duration, kMinDuration);
}

// ---- the default driver

void ParticleSystem::OnEnable() {
    // Only a request is noted; playOnAwake itself is read in the next Update, so a change made
    // after enabling still counts.
    _playOnAwakePending = true;
}

void ParticleSystem::OnDisable() {
    _playOnAwakePending = false;
    StopSelf(ParticleSystemStopBehavior::StopEmittingAndClear);
}

void ParticleSystem::ResolvePlayOnAwake() {
    if (!_playOnAwakePending) return;
    _playOnAwakePending = false;
    if (_main.playOnAwake) PlaySelf();
}

void ParticleSystem::Update() {
    ResolvePlayOnAwake();
    // A stopped system is advanced as long as it has particles, which then age without new ones
    // being emitted.
    if (_state == State::Playing || (_state == State::Stopped && !_particles.empty()))
        Advance(_main.useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

// ---- simulation

void ParticleSystem::Advance(float dt) {
    // Written this way round so that NaN is caught as well as negative values.
    if (!(dt > 0)) dt = 0;
    for (auto& p : _particles) p.age += dt;
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    // Ageing must come first, because new particles are created with the age they have at the end
    // of the step and would otherwise be aged twice.
    if (_state != State::Stopped && _emitting) EmitDuring(dt);
    // A system that does not loop ends here by itself, once its emission is over and its last
    // particle is gone.
    if (_state != State::Stopped && !_emitting && _particles.empty()) {
        _state = State::Stopped;
        Rewind();
    }
}

void ParticleSystem::Spawn(double age) {
    const auto& range = _main.startLifetime;
    // The random number is drawn before the checks, so even a rejected particle moves the sequence
    // on.
    const float lifetime = range.min + (range.max - range.min) * NextRandom();
    if (age >= lifetime || static_cast<int>(_particles.size()) >= _main.maxParticles) return;
    _particles.push_back({static_cast<float>(age), lifetime});
}

// Walks the step in pieces that end at cycle boundaries. offset is the part of the step already
// covered, so something emitted at time x within the step has age dt - x at its end.
void ParticleSystem::EmitDuring(double dt) {
    const double duration = Duration();
    const double rate = _emission.enabled ? std::max(0.0f, _emission.rateOverTime) : 0.0;
    const double longestLife = std::max(_main.startLifetime.min, _main.startLifetime.max);
    const auto bursts = SortedBursts(_emission.bursts);
    double offset = 0, remaining = dt;

    // Whole cycles whose particles would all be dead by the end of the step are skipped.
    if (_main.loop && remaining > longestLife + 2 * duration) {
        // Leaves exactly one longest lifetime plus one cycle to simulate. With duration 1, longest
        // life 2 and 10 seconds remaining, 7 are skipped and 3 are run; at a rate of 2.5 the
        // skipped part adds 17.5, of which 0.5 is carried on.
        const double skip = remaining - longestLife - duration;
        const double carried = _carry + rate * skip;
        _carry = carried - std::floor(carried);
        _cycleTime = std::fmod(_cycleTime + skip, duration);
        // Bursts strictly before the new clock time count as fired; one exactly at that time is
        // still to come.
        _nextBurst = static_cast<std::size_t>(std::count_if(
            bursts.begin(), bursts.end(), [this](const auto& b) { return b.time < _cycleTime; }));
        offset += skip;
        remaining -= skip;
    }

    while (true) {
        const double piece = std::min(remaining, duration - _cycleTime);
        const double start = _cycleTime, end = _cycleTime + piece;
        if (_emission.enabled) {
            // The index moves past each fired burst, so one that falls on the end of a piece does
            // not fire again in the next.
            for (; _nextBurst < bursts.size() && bursts[_nextBurst].time <= end; ++_nextBurst) {
                // A burst whose time is already past fires at the start of the piece, for example
                // one with a negative time or one held back while emission was disabled.
                const double at = offset + std::max<double>(bursts[_nextBurst].time, start) - start;
                for (int i = 0; i < bursts[_nextBurst].count; ++i) Spawn(dt - at);
            }
        }
        if (rate > 0) {
            // With a rate of 10, a carry of 0.5 and a piece of 0.2 seconds, 2.5 are due: two
            // particles appear at 0.05 and 0.15 seconds, and 0.5 is carried on.
            const double emitted = _carry + rate * piece;
            const double whole = std::floor(emitted);
            // Emissions older than the longest lifetime are dead at the end of the step.
            double first = std::floor(_carry + rate * (dt - offset - longestLife));
            if (first < 1) first = 1;
            for (double k = first; k <= whole; ++k) {
                // The carry is still updated after this break, so particles lost to the limit are
                // not made up later.
                if (static_cast<int>(_particles.size()) >= _main.maxParticles) break;
                Spawn(dt - (offset + (k - _carry) / rate));
            }
            _carry = emitted - whole;
        }
        _cycleTime = end;
        offset += piece;
        remaining -= piece;
        if (_cycleTime >= duration) {
            if (!_main.loop) {
                // Without looping the clock stays at the end and the rest of the step emits
                // nothing; Advance stops the system when its particles have died.
                _cycleTime = duration;
                _emitting = false;
                return;
            }
            _cycleTime = 0;
            _nextBurst = 0;
            // A step that ends right on the boundary leaves bursts at time zero to the next step.
            if (remaining <= 0) return;
            continue;
        }
        if (remaining <= 0) return;
    }
}

}  // namespace Engine
