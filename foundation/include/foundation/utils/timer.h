#pragma once
// A countdown in milliseconds to a duration or to a date, advanced by the container's tick
// manager once per frame.
#include <cstdint>
#include <optional>

#include "di/tickable.h"
#include "engine/datetime.h"
#include "engine/delegate.h"
#include "engine/listener_list.h"

namespace Utils {

class Timer : public Di::ITickable {
  public:
    explicit Timer(int sec);
    explicit Timer(const System::DateTime& dateTime);

    // Whole seconds, at most 2,147,483 (the milliseconds must fit 32 bits).
    void SetupTime(int seconds);
    // Counts to the date by the wall clock, so the countdown stays on the date however frames run.
    void SetupTime(const System::DateTime& dateTime);

    void Start() { _isRunning = true; }
    void Stop() { _isRunning = false; }
    void Stop(bool silent);
    // Back to the initial time; a date countdown then ends the initial time from now.
    void Reset();

    int TimeLeft() const;  // whole seconds, rounded up
    bool IsRunning() const { return _isRunning; }

    void AddOnTimeIsUpListener(Engine::Delegate<void()> l) { _onTimeIsUp.Add(std::move(l)); }
    void RemoveOnTimeIsUpListener(const Engine::Delegate<void()>& l) { _onTimeIsUp.Remove(l); }
    void AddOnProgressListener(Engine::Delegate<void(float)> l) { _onProgress.Add(std::move(l)); }
    void RemoveOnProgressListener(const Engine::Delegate<void(float)>& l) { _onProgress.Remove(l); }
    void AddOnStopListener(Engine::Delegate<void()> l) { _onStop.Add(std::move(l)); }
    void RemoveOnStopListener(const Engine::Delegate<void()>& l) { _onStop.Remove(l); }

    void Tick() override;

  private:
    static std::int64_t MillisecondsUntil(const System::DateTime& utcTarget);

    std::int64_t _initialTime = 0;
    std::int64_t _timeLeft = 0;
    bool _isRunning = false;
    Engine::ListenerList<void()> _onTimeIsUp;
    Engine::ListenerList<void(float)> _onProgress;
    Engine::ListenerList<void()> _onStop;
    std::optional<System::DateTime> _targetUtc;  // set for a date countdown
};

}  // namespace Utils
