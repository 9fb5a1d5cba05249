/*
 * Keeps the settings, controls and clock that tweens share. Changes of position, whether from
 * Advance, Goto, Complete, a reset or a parent sequence, end in MoveTo, which splits the way at
 * loop boundaries, renders through RenderSegment and fires callbacks. _position counts seconds
 * over the loops without the delay, and _loop is the loop it lies in. Callbacks may call back into
 * the tween, so commands raise _version, and a move that finds itself overtaken returns false and
 * goes no further. A tween with a parent ignores its own controls.
 */
#include "tween/tween_base.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/exceptions.h"
#include "tween/manager.h"

namespace Tween {

namespace {
// Frame deltas are single precision: positions this close to an end or a loop boundary are on it.
constexpr double kSnap = 1e-6;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Runs `action` when leaving the scope, also by an exception.
template <class F>
class Finally {
  public:
    explicit Finally(F action) : _action(std::move(action)) {}
    ~Finally() { _action(); }
    Finally(const Finally&) = delete;
    Finally& operator=(const Finally&) = delete;

  private:
    F _action;
};
}  // namespace

TweenBase::~TweenBase() = default;

// ---- settings ----

void TweenBase::CheckTimingOpen(const char* setting) const {
    // The parent placed the tween by its Span and stretched its own duration to fit; a later
    // change of delay or loops would leave both out of date.
    if (_parent)
        throw System::InvalidOperationException(std::string(setting) +
                                                " cannot change on a tween inside a sequence");
}

TweenPtr TweenBase::SetDelay(float seconds) {
    CheckTimingOpen("SetDelay");
    if (!(seconds >= 0)) throw System::ArgumentOutOfRangeException("Tween delay must not be negative");
    _delay = seconds;
    // A tween that has started keeps its delay progress; just the length changes.
    if (!_started) {
        _elapsedDelay = 0;
        _delayComplete = _delay <= 0;
    }
    return shared_from_this();
}

TweenPtr TweenBase::SetLoops(int loops, LoopType loopType) {
    CheckTimingOpen("SetLoops");
    // Negative counts mean endless and are stored as -1; 0 becomes 1.
    _loops = loops < 0 ? -1 : std::max(1, loops);
    _loopType = loopType;
    return shared_from_this();
}

TweenPtr TweenBase::SetEase(Ease ease) {
    SetEase(ease, DefaultOvershoot, DefaultPeriod);
    // The call above stored the default overshoot in both fields, so the amplitude has to be set
    // after it.
    _amplitude = DefaultAmplitude;
    return shared_from_this();
}

// One number shapes both families, as the overshoot of the back curves or the amplitude of the
// elastic ones.
TweenPtr TweenBase::SetEase(Ease ease, float overshoot) {
    return SetEase(ease, overshoot, DefaultPeriod);
}

TweenPtr TweenBase::SetEase(Ease ease, float amplitude, float period) {
    _ease = ease;
    _overshoot = amplitude;
    _amplitude = amplitude;
    _period = period;
    // EaseAt prefers a curve function, so an old one has to go before _ease can count.
    _easeFunction = nullptr;
    return shared_from_this();
}

TweenPtr TweenBase::SetEase(EaseFunction curve) {
    if (!curve) throw System::ArgumentNullException("Tween ease curve is empty");
    _easeFunction = std::move(curve);
    return shared_from_this();
}

TweenPtr TweenBase::SetUpdate(bool isIndependentUpdate) {
    _isIndependentUpdate = isIndependentUpdate;
    return shared_from_this();
}

TweenPtr TweenBase::SetAutoKill(bool autoKill) {
    _autoKill = autoKill;
    return shared_from_this();
}

TweenPtr TweenBase::SetTarget(TweenTarget target) {
    _target = std::move(target);
    return shared_from_this();
}

TweenPtr TweenBase::SetId(std::string id) {
    _id = std::move(id);
    return shared_from_this();
}

TweenPtr TweenBase::OnStart(TweenCallback callback) {
    return SetCallback(_onStart, std::move(callback));
}
TweenPtr TweenBase::OnUpdate(TweenCallback callback) {
    return SetCallback(_onUpdate, std::move(callback));
}
TweenPtr TweenBase::OnStepComplete(TweenCallback callback) {
    return SetCallback(_onStepComplete, std::move(callback));
}
TweenPtr TweenBase::OnComplete(TweenCallback callback) {
    return SetCallback(_onComplete, std::move(callback));
}
TweenPtr TweenBase::OnRewind(TweenCallback callback) {
    return SetCallback(_onRewind, std::move(callback));
}
TweenPtr TweenBase::OnKill(TweenCallback callback) {
    return SetCallback(_onKill, std::move(callback));
}

TweenPtr TweenBase::SetCallback(TweenCallback& slot, TweenCallback callback) {
    slot = std::move(callback);
    return shared_from_this();
}

float TweenBase::EaseAt(float t) const {
    if (_easeFunction) return _easeFunction(t);
    return Evaluate(_ease, t, _overshoot, _amplitude, _period);
}

// ---- controls ----

void TweenBase::Play() {
    if (_active && !_parent) _isPlaying = true;
}

void TweenBase::Pause() {
    if (_active && !_parent) _isPlaying = false;
}

void TweenBase::TogglePause() {
    if (_active && !_parent) _isPlaying = !_isPlaying;
}

void TweenBase::PlayForward() {
    if (!_active || _parent) return;
    _isBackwards = false;
    _isPlaying = true;
}

void TweenBase::PlayBackwards() {
    if (!_active || _parent) return;
    _isBackwards = true;
    _isPlaying = true;
}

void TweenBase::Restart(bool includeDelay) {
    ResetToStart(true, includeDelay);
}

void TweenBase::Rewind() {
    ResetToStart(false, true);
}

void TweenBase::ResetToStart(bool play, bool includeDelay) {
    if (!_active || _parent) return;
    auto self = shared_from_this();
    // Raised before moving, so a move in progress whose callback led here stops when that callback
    // returns.
    ++_version;
    if (_started && !MoveTo(0, false)) return;
    _isComplete = false;
    _isBackwards = false;
    _isPlaying = play;
    if (includeDelay) {
        _elapsedDelay = 0;
        _delayComplete = _delay <= 0;
    }
    OnReset();
}

void TweenBase::Goto(float position, bool andPlay) {
    if (!_active || _parent) return;
    auto self = shared_from_this();
    ++_version;
    _delayComplete = true;
    // False means that a callback took over or that the tween was killed at its end, so _isPlaying
    // is left alone.
    if (!MoveTo(std::max(0.0f, position), true)) return;
    if (_active) _isPlaying = andPlay;
}

void TweenBase::Complete() {
    if (!_active || _parent) return;
    auto self = shared_from_this();
    ++_version;
    _delayComplete = true;
    // An endless tween ends with the loop it is in.
    if (Infinite()) _loops = static_cast<int>(std::min<std::int64_t>(LoopOf(_position) + 1, INT32_MAX));
    // FullDuration is finite by now: at position 5 with endless loops of 2 seconds the loop is 2,
    // _loops becomes 3 and the end is 6.
    MoveTo(FullDuration(), true);
}

void TweenBase::Kill(bool complete) {
    if (!_active || _parent) return;
    auto self = shared_from_this();
    if (complete) {
        Complete();
        // Completing may already have killed the tween, through auto-kill or a callback.
        if (!_active) return;
    }
    KillInternal(true);
}

void TweenBase::KillInternal(bool callbacks) {
    if (!_active) return;
    // Cleared before anything is called, so a Kill from inside a callback returns at once and the
    // end is handled once.
    _active = false;
    _isPlaying = false;
    ++_version;
    if (_manager) _manager->NoteRemoved();
    // Whatever a callback does, the waiters hear of the end and the captures are released.
    Finally release([this] {
        ResolveWaiters();
        ClearCallbacks();
    });
    KillChildren(callbacks);
    if (callbacks && _onKill) {
        auto onKill = _onKill;
        onKill();
    }
}

// Unlike KillInternal, this runs no callbacks and drops the waiters without resolving them.
void TweenBase::Abandon() {
    _active = false;
    _isPlaying = false;
    ++_version;
    _manager = nullptr;
    auto waiters = std::move(_waiters);
    _waiters.clear();
    ClearCallbacks();
    AbandonChildren();
}

void TweenBase::ClearCallbacks() {
    _onStart = _onUpdate = _onStepComplete = _onComplete = _onRewind = _onKill = nullptr;
}

void TweenBase::AddWaiter(std::shared_ptr<Waiter> waiter) {
    if (!waiter) return;
    // A tween that has ended or completed has nothing left to wait for, so the waiter is answered
    // at once.
    if (!_active || _isComplete) {
        waiter->Resolve();
        return;
    }
    _waiters.push_back(std::move(waiter));
}

void TweenBase::ResolveWaiters() {
    // The list is taken out first, so a waiter added during Resolve does not disturb the loop.
    auto waiters = std::move(_waiters);
    _waiters.clear();
    for (auto& waiter : waiters) waiter->Resolve();
}

// ---- state ----

bool TweenBase::Infinite() const {
    // Endless loops of zero length would make no progress, so LoopCount treats them as a single
    // loop.
    return _loops < 0 && _duration > 0;
}

std::int64_t TweenBase::LoopCount() const {
    return _loops < 0 ? (_duration > 0 ? -1 : 1) : _loops;
}

double TweenBase::FullDuration() const {
    return Infinite() ? kInfinity : _duration * static_cast<double>(LoopCount());
}

std::int64_t TweenBase::LoopOf(double position) const {
    if (_duration <= 0) return LoopCount() - 1;
    auto loop = static_cast<std::int64_t>(std::floor(position / _duration));
    // The end belongs to the last loop: with 3 loops of 2 seconds, position 6 divides to 3 and is
    // cut to 2, where Local gives 2 and not 0.
    if (!Infinite()) loop = std::min(loop, LoopCount() - 1);
    return std::max<std::int64_t>(0, loop);
}

double TweenBase::Local(double position, std::int64_t loop) const {
    return std::clamp(position - static_cast<double>(loop) * _duration, 0.0, _duration);
}

double TweenBase::Snap(double position) const {
    const double full = FullDuration();
    position = std::clamp(position, 0.0, full);
    if (position < kSnap) return 0;
    if (full - position < kSnap) return full;
    if (_duration > 0) {
        // With loops of 2 seconds, 3.9999995 becomes 4, so no sliver of the old loop is left for
        // the next frame.
        double boundary = std::round(position / _duration) * _duration;
        if (std::abs(position - boundary) < kSnap) return boundary;
    }
    return position;
}

double TweenBase::Span() const {
    return _delay + FullDuration();
}

float TweenBase::Elapsed(bool includeLoops) const {
    return static_cast<float>(includeLoops ? _position : Local(_position, _loop));
}

float TweenBase::Duration(bool includeLoops) const {
    return static_cast<float>(includeLoops ? FullDuration() : _duration);
}

float TweenBase::ElapsedPercentage(bool includeLoops) const {
    if (includeLoops && !Infinite()) {
        double full = FullDuration();
        // A tween of no length has no fraction, so _isComplete decides.
        return full > 0 ? static_cast<float>(_position / full) : (_isComplete ? 1.0f : 0.0f);
    }
    if (_duration <= 0) return _isComplete ? 1.0f : 0.0f;
    return static_cast<float>(Local(_position, _loop) / _duration);
}

int TweenBase::CompletedLoops() const {
    if (_isComplete) return static_cast<int>(LoopCount());
    if (_duration <= 0) return 0;
    // The tolerance counts a loop whose quotient falls just short through rounding.
    return static_cast<int>(std::floor(_position / _duration + kSnap));
}

// ---- movement ----

bool TweenBase::Invoke(const TweenCallback& callback, std::uint64_t version) {
    if (callback) {
        auto copy = callback;  // the callback may replace itself
        copy();
    }
    return SameCourse(version);
}

bool TweenBase::MoveTo(double to, bool callbacks) {
    const double full = FullDuration();
    to = Snap(to);
    const bool forward = to >= _position;
    // Being there already is enough except at an uncompleted end: a restarted tween of zero length
    // stands at 0, which is also its end, and must still complete.
    if (_started && to == _position && (to < full || _isComplete)) return true;
    const std::uint64_t version = _version;

    if (!_started) {
        if (!forward) return true;
        _started = true;
        if (TargetAlive()) Startup();
        if (callbacks && !Invoke(_onStart, version)) return false;
    }
    if (!forward) _isComplete = false;

    const std::int64_t toLoop = LoopOf(to);
    if (forward) {
        // From 1.5 to 5 with loops of 2 seconds, this finishes loop 0 from 1.5 to 2 and loop 1
        // from 0 to 2; the render further down covers loop 2 from 0 to 1. _position stands on the
        // boundary when the callback runs, so the callback reads the right time. Tweens that do
        // not render ranges skip the stretches in between.
        while (_loop < toLoop) {
            if (RendersRanges() &&
                !RenderSegment(_loop, Local(_position, _loop), _duration, callbacks, version))
                return false;
            _position = static_cast<double>(_loop + 1) * _duration;
            if (callbacks && !Invoke(_onStepComplete, version)) return false;
            ++_loop;
            EnterLoop(_loop, true);
        }
    } else {
        while (_loop > toLoop) {
            if (RendersRanges() && !RenderSegment(_loop, Local(_position, _loop), 0, callbacks, version))
                return false;
            _position = static_cast<double>(_loop) * _duration;
            if (callbacks && !Invoke(_onStepComplete, version)) return false;
            --_loop;
            EnterLoop(_loop, false);
        }
    }
    const double from = Local(_position, _loop);
    _position = to;
    if (!RenderSegment(_loop, from, Local(to, _loop), callbacks, version)) return false;
    if (callbacks && !Invoke(_onUpdate, version)) return false;

    if (forward && to >= full) {
        if (_isComplete) return true;
        // Set before the callbacks, so a waiter added by one of them is resolved at once.
        _isComplete = true;
        if (!_parent) _isPlaying = false;
        // The last loop has no boundary to cross above, so its step is reported here.
        if (callbacks && !Invoke(_onStepComplete, version)) return false;
        if (callbacks && !Invoke(_onComplete, version)) return false;
        ResolveWaiters();
        if (!SameCourse(version)) return false;
        // A child stays alive after its end, since the sequence may loop or run backwards and need
        // it again.
        if (!_parent && _autoKill) {
            KillInternal(true);
            return false;
        }
    } else if (!forward && to <= 0) {
        if (!_parent) _isPlaying = false;
        if (callbacks && !Invoke(_onRewind, version)) return false;
    }
    return true;
}

bool TweenBase::MoveAsChild(double local, bool callbacks) {
    double t = local - _delay;
    // The local time still includes the delay. With a delay of 1, time 0.4 gives -0.6: a part not
    // yet started is left alone, and a started one goes back to its start.
    if (t < -kSnap) {
        if (!_started) return true;
        t = 0;
    }
    return MoveTo(std::max(0.0, t), callbacks);
}

void TweenBase::Advance(float delta) {
    double step = delta;
    if (!_delayComplete) {
        _elapsedDelay += step;
        if (_elapsedDelay + kSnap < _delay) return;
        // The rest of the frame after the delay is played: a delay of 1, 0.9 already waited and a
        // delta of 0.3 leave a step of 0.2.
        step = std::max(0.0, _elapsedDelay - _delay);
        _elapsedDelay = _delay;
        _delayComplete = true;
    }
    if (_isBackwards) {
        if (!_started || _position <= 0) {
            _isPlaying = false;
            return;
        }
        MoveTo(_position - step, true);
    } else {
        if (_isComplete) {
            _isPlaying = false;
            return;
        }
        MoveTo(_position + step, true);
    }
}

void TweenBase::Register(const std::shared_ptr<TweenBase>& tween) {
    TweenManager::Current().Add(tween);
}

}  // namespace Tween
