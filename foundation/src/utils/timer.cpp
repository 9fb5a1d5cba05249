/*
 * A countdown in milliseconds, driven by calls to Tick. A timer set in seconds subtracts frame
 * time, while one set to a date measures the wall clock anew at each tick. At zero it stops itself
 * and raises the time-is-up event before the last progress event.
 */
#include "foundation/utils/timer.h"

#include <cmath>

#include "engine/exceptions.h"
#include "engine/time.h"
#include "engine/wall_clock.h"

namespace Utils {

namespace {
// The most whole seconds whose milliseconds fit a signed 32-bit int.
constexpr int kMaxSeconds = 2'147'483;
}

Timer::Timer(int sec) {
    SetupTime(sec);
}
Timer::Timer(const System::DateTime& dateTime) {
    SetupTime(dateTime);
}

void Timer::SetupTime(int seconds) {
    if (seconds > kMaxSeconds || seconds < -kMaxSeconds)
        throw System::ArgumentOutOfRangeException("Timer seconds must be within ±2147483");
    _targetUtc.reset();
    _initialTime = _timeLeft = static_cast<std::int64_t>(seconds) * 1000;
}

void Timer::SetupTime(const System::DateTime& dateTime) {
    // A universal date keeps offset zero; local and unspecified dates are the device's local time.
    _targetUtc = dateTime.Kind() == System::DateTimeKind::Utc ? dateTime : dateTime.ToUniversalTime();
    _initialTime = _timeLeft = MillisecondsUntil(*_targetUtc);
}

std::int64_t Timer::MillisecondsUntil(const System::DateTime& utcTarget) {
    System::TimeSpan span = utcTarget - Engine::WallClock::UtcNow();
    return span.Ticks() / System::TimeSpan::TicksPerMillisecond;  // truncated toward zero
}

void Timer::Stop(bool silent) {
    _isRunning = false;
    if (!silent) _onStop.Invoke();
}

void Timer::Reset() {
    _timeLeft = _initialTime;
    // Moves the target date, so a timer first set 60 s ahead runs for 60 s again from now.
    if (_targetUtc)
        _targetUtc = Engine::WallClock::UtcNow() +
                     System::TimeSpan::FromMilliseconds(static_cast<double>(_initialTime));
}

int Timer::TimeLeft() const {
    // Rounds up, so 1500 ms shows as 2 and the last millisecond still as 1.
    return static_cast<int>(std::ceil(static_cast<float>(_timeLeft) / 1000.0f));
}

void Timer::Tick() {
    if (!_isRunning) return;
    if (_targetUtc) {
        _timeLeft = MillisecondsUntil(*_targetUtc);
    } else {
        _timeLeft -= static_cast<std::int64_t>(Engine::Time::DeltaTime() * 1000.0f);
    }
    if (_timeLeft <= 0) {
        // Clamped so that a late tick does not report negative progress.
        _timeLeft = 0;
        _isRunning = false;
        _onTimeIsUp.Invoke();
    }
    if (!_onProgress.Empty())
        _onProgress.Invoke(static_cast<float>(_timeLeft) / static_cast<float>(_initialTime));
}

}  // namespace Utils
