#pragma once
// The common part of every tween and sequence: timing (delay, loops, direction), easing, update
// mode, callbacks and the controls. Tweens are shared handles made by the factories of
// "tween/tween.h"; the manager of the player loop keeps a running tween alive until it is killed.
//
// Time model: one loop lasts Duration(false) seconds; the position counts seconds from the start
// of the first loop (delay excluded) up to Duration(true), which is infinite for endless loops.
// A tween starts (reads its start value, runs OnStart) the first time it moves after its delay.
// A running tween completes when it reaches its end: IsComplete, OnStepComplete, OnComplete, then,
// with auto-kill on (the default), it is killed. Played backwards it stops at its start.
//
// A tween placed in a sequence is driven by the sequence: its own controls do nothing, it is
// killed with the sequence, and its timing cannot change any more.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tween/ease.h"
#include "tween/target.h"

namespace Async {
template <class T>
class Task;
class CancellationToken;
}  // namespace Async

namespace Tween {

enum class LoopType {
    Restart,      // every loop plays from the start
    Yoyo,         // every other loop plays backwards
    Incremental,  // every loop continues from where the last ended (tweens; sequences restart)
};

// How a cancelled wait for a tween ends (the tween is killed either way).
enum class CancelBehaviour {
    Throw,  // with Async::OperationCanceledException
    Quiet,  // as if the tween had ended
};

using TweenCallback = std::function<void()>;

class TweenManager;
class Sequence;
class TweenBase;
using TweenPtr = std::shared_ptr<TweenBase>;

class TweenBase : public std::enable_shared_from_this<TweenBase> {
  public:
    virtual ~TweenBase();
    TweenBase(const TweenBase&) = delete;
    TweenBase& operator=(const TweenBase&) = delete;

    // Settings. Those that change timing throw System::InvalidOperationException once the tween
    // is in a sequence.
    std::shared_ptr<TweenBase> SetDelay(float seconds);
    // -1 loops forever; 0 and 1 both play once.
    std::shared_ptr<TweenBase> SetLoops(int loops, LoopType loopType = LoopType::Restart);
    std::shared_ptr<TweenBase> SetEase(Ease ease);
    std::shared_ptr<TweenBase> SetEase(Ease ease, float overshoot);
    std::shared_ptr<TweenBase> SetEase(Ease ease, float amplitude, float period);
    std::shared_ptr<TweenBase> SetEase(EaseFunction curve);
    // True: advances with unscaled time, so a time scale of 0 does not stop it.
    std::shared_ptr<TweenBase> SetUpdate(bool isIndependentUpdate);
    // Off: a completed tween stays alive (and can be played backwards) until killed.
    std::shared_ptr<TweenBase> SetAutoKill(bool autoKill = true);
    std::shared_ptr<TweenBase> SetTarget(TweenTarget target);
    std::shared_ptr<TweenBase> SetId(std::string id);

    // Callbacks replace the previous one of their kind.
    std::shared_ptr<TweenBase> OnStart(TweenCallback callback);
    std::shared_ptr<TweenBase> OnUpdate(TweenCallback callback);
    std::shared_ptr<TweenBase> OnStepComplete(TweenCallback callback);
    std::shared_ptr<TweenBase> OnComplete(TweenCallback callback);
    std::shared_ptr<TweenBase> OnRewind(TweenCallback callback);
    std::shared_ptr<TweenBase> OnKill(TweenCallback callback);

    // Controls. On a killed or nested tween they do nothing.
    void Play();
    void Pause();
    void TogglePause();
    void PlayForward();
    // Plays towards the start from where it stands (also from its end once completed).
    void PlayBackwards();
    void Restart(bool includeDelay = true);
    // Back to the start, paused; the delay runs again on the next play.
    void Rewind();
    // Jumps to `position` seconds (loops included), then plays or pauses.
    void Goto(float position, bool andPlay = false);
    // Jumps to the end at once, with OnComplete. An endless tween ends with its current loop.
    void Complete();
    // Stops for good: OnKill runs, OnComplete does not (unless `complete` first completes it).
    void Kill(bool complete = false);

    // Ends when the tween completes or is killed (at once if it already has). The form with a
    // token kills the tween when the token is cancelled and ends as `onCancel` says.
    Async::Task<void> AsyncWaitForCompletion();
    Async::Task<void> AsyncWaitForCompletion(Async::CancellationToken token,
                                             CancelBehaviour onCancel = CancelBehaviour::Throw);

    bool IsActive() const { return _active; }
    bool IsPlaying() const { return _active && _isPlaying; }
    bool IsComplete() const { return _isComplete; }
    bool IsBackwards() const { return _isBackwards; }
    bool IsNested() const { return _parent != nullptr; }
    bool HasStarted() const { return _started; }
    float Elapsed(bool includeLoops = true) const;
    float Duration(bool includeLoops = true) const;  // infinite for endless loops
    float ElapsedPercentage(bool includeLoops = true) const;
    int CompletedLoops() const;
    int Loops() const { return _loops; }
    LoopType LoopKind() const { return _loopType; }
    float Delay() const { return static_cast<float>(_delay); }
    Ease EaseType() const { return _ease; }
    bool IsIndependentUpdate() const { return _isIndependentUpdate; }
    bool AutoKill() const { return _autoKill; }
    const TweenTarget& Target() const { return _target; }
    const std::string& Id() const { return _id; }

    // Something the tween tells when it completes or is killed (the awaiting helpers).
    class Waiter {
      public:
        virtual ~Waiter() = default;
        virtual void Resolve() = 0;
    };
    void AddWaiter(std::shared_ptr<Waiter> waiter);

  protected:
    TweenBase() = default;

    // Seconds of one loop.
    void SetLoopDuration(double seconds) { _duration = seconds; }
    double LoopDuration() const { return _duration; }
    bool TargetAlive() const { return _target.IsAlive(); }
    // Eased fraction of normalised time `t` with this tween's curve.
    float EaseAt(float t) const;
    void CheckTimingOpen(const char* setting) const;

    // First time the tween moves: read start values.
    virtual void Startup() = 0;
    // Shows loop `loop` at loop-local time `to`, coming from `from` (both in [0, loop duration]).
    // Returns false when a callback changed the tween's course.
    virtual bool RenderSegment(std::int64_t loop, double from, double to, bool callbacks,
                               std::uint64_t version) = 0;
    // Whether every stretch of time matters (sequences fire what lies inside), or only the end.
    virtual bool RendersRanges() const { return false; }
    // Moving into `loop` across a loop boundary.
    virtual void EnterLoop(std::int64_t, bool /*forward*/) {}
    // Back at the start through Restart or Rewind.
    virtual void OnReset() {}
    virtual void KillChildren(bool /*callbacks*/) {}
    virtual void AbandonChildren() {}

    // Moves to `position` (seconds, loops included, delay excluded), rendering and, when
    // `callbacks`, firing what is passed. False when a callback changed the tween's course.
    bool MoveTo(double position, bool callbacks);
    // As part of a sequence: `local` counts from the start of its place, its delay included.
    bool MoveAsChild(double local, bool callbacks);
    // Seconds the tween takes in a sequence: delay and every loop.
    double Span() const;
    // Runs a callback; false when it changed this tween's course (killed it, moved it elsewhere).
    bool Invoke(const TweenCallback& callback, std::uint64_t version);
    bool SameCourse(std::uint64_t version) const { return _active && _version == version; }
    std::uint64_t Version() const { return _version; }

    // Registers a new tween with the current loop's manager.
    static void Register(const std::shared_ptr<TweenBase>& tween);

  private:
    friend class TweenManager;
    friend class Sequence;

    bool Infinite() const;
    std::int64_t LoopCount() const;
    double FullDuration() const;
    std::int64_t LoopOf(double position) const;
    double Local(double position, std::int64_t loop) const;
    double Snap(double position) const;
    // One frame of a root tween.
    void Advance(float delta);
    void ResetToStart(bool play, bool includeDelay);
    void KillInternal(bool callbacks);
    // Its loop is going: ends without callbacks and lets go of its waiters and captures, so that
    // flows waiting for it are released rather than left pending.
    void Abandon();
    void ClearCallbacks();
    TweenPtr SetCallback(TweenCallback& slot, TweenCallback callback);
    void ResolveWaiters();

    TweenManager* _manager = nullptr;
    TweenBase* _parent = nullptr;
    TweenTarget _target;
    std::string _id;

    double _duration = 0;
    double _delay = 0;
    double _elapsedDelay = 0;
    double _position = 0;
    std::int64_t _loop = 0;  // the loop whose state is shown
    int _loops = 1;
    LoopType _loopType = LoopType::Restart;

    Ease _ease = DefaultEase;
    float _overshoot = DefaultOvershoot;
    float _amplitude = DefaultAmplitude;
    float _period = DefaultPeriod;
    EaseFunction _easeFunction;

    bool _active = true;
    bool _isPlaying = true;
    bool _isBackwards = false;
    bool _isComplete = false;
    bool _started = false;
    bool _delayComplete = true;
    bool _autoKill = true;
    bool _isIndependentUpdate = false;
    std::uint64_t _version = 0;

    TweenCallback _onStart, _onUpdate, _onStepComplete, _onComplete, _onRewind, _onKill;
    std::vector<std::shared_ptr<Waiter>> _waiters;
};

// The fluent settings again, returning the handle's own type so that a chain keeps it:
// `auto t = Tween::To(...)->SetEase(Ease::Linear)->SetLoops(2);`
template <class Derived, class Base>
class TweenOf : public Base {
  public:
    std::shared_ptr<Derived> SetDelay(float seconds) { return Self(Base::SetDelay(seconds)); }
    std::shared_ptr<Derived> SetLoops(int loops, LoopType loopType = LoopType::Restart) {
        return Self(Base::SetLoops(loops, loopType));
    }
    std::shared_ptr<Derived> SetEase(Ease ease) { return Self(Base::SetEase(ease)); }
    std::shared_ptr<Derived> SetEase(Ease ease, float overshoot) {
        return Self(Base::SetEase(ease, overshoot));
    }
    std::shared_ptr<Derived> SetEase(Ease ease, float amplitude, float period) {
        return Self(Base::SetEase(ease, amplitude, period));
    }
    std::shared_ptr<Derived> SetEase(EaseFunction curve) { return Self(Base::SetEase(std::move(curve))); }
    std::shared_ptr<Derived> SetUpdate(bool isIndependentUpdate) {
        return Self(Base::SetUpdate(isIndependentUpdate));
    }
    std::shared_ptr<Derived> SetAutoKill(bool autoKill = true) { return Self(Base::SetAutoKill(autoKill)); }
    std::shared_ptr<Derived> SetTarget(TweenTarget target) {
        return Self(Base::SetTarget(std::move(target)));
    }
    std::shared_ptr<Derived> SetId(std::string id) { return Self(Base::SetId(std::move(id))); }
    std::shared_ptr<Derived> OnStart(TweenCallback callback) {
        return Self(Base::OnStart(std::move(callback)));
    }
    std::shared_ptr<Derived> OnUpdate(TweenCallback callback) {
        return Self(Base::OnUpdate(std::move(callback)));
    }
    std::shared_ptr<Derived> OnStepComplete(TweenCallback callback) {
        return Self(Base::OnStepComplete(std::move(callback)));
    }
    std::shared_ptr<Derived> OnComplete(TweenCallback callback) {
        return Self(Base::OnComplete(std::move(callback)));
    }
    std::shared_ptr<Derived> OnRewind(TweenCallback callback) {
        return Self(Base::OnRewind(std::move(callback)));
    }
    std::shared_ptr<Derived> OnKill(TweenCallback callback) {
        return Self(Base::OnKill(std::move(callback)));
    }

  protected:
    using Base::Base;
    static std::shared_ptr<Derived> Self(const TweenPtr& self) {
        return std::static_pointer_cast<Derived>(self);
    }
};

}  // namespace Tween
