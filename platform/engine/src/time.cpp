/*
 * Gives global access to the time values of the current player loop. Getters and setters go
 * through State, which falls back to a shared idle state when there is no loop, so they work at
 * any moment.
 */
#include "engine/time.h"

#include "engine/exceptions.h"
#include "engine/player_loop.h"

namespace Engine::Time {

namespace {
// Setters called without a loop write here too.
TimeState g_idle;  // what Time reads while no loop exists

TimeState& State() {
    auto* loop = PlayerLoop::Current();
    return loop ? loop->State() : g_idle;
}
}  // namespace

float DeltaTime() {
    return State().deltaTime;
}
float UnscaledDeltaTime() {
    return State().unscaledDeltaTime;
}
float FixedDeltaTime() {
    return State().fixedDeltaTime;
}
void SetFixedDeltaTime(float seconds) {
    // Written as a negation so that NaN is refused as well.
    if (!(seconds > 0)) throw System::ArgumentOutOfRangeException("Fixed delta time must be positive");
    State().fixedDeltaTime = seconds;
}
float MaximumDeltaTime() {
    return State().maximumDeltaTime;
}
float TimeSinceStart() {
    return static_cast<float>(State().time);
}
double TimeAsDouble() {
    return State().time;
}
float UnscaledTime() {
    return static_cast<float>(State().unscaledTime);
}
double UnscaledTimeAsDouble() {
    return State().unscaledTime;
}
double RealtimeSinceStartup() {
    auto* loop = PlayerLoop::Current();
    // Taken from the loop's clock at the call instead of the stored state; 0 without a loop.
    return loop ? loop->Clock().Now() - loop->StartTime() : 0.0;
}
std::int64_t FrameCount() {
    return State().frameCount;
}
float TimeScale() {
    return State().timeScale;
}
void SetTimeScale(float scale) {
    // Zero is allowed; negative values and NaN throw.
    if (!(scale >= 0)) throw System::ArgumentOutOfRangeException("Time scale must be zero or positive");
    State().timeScale = scale;
}
int TargetFrameRate() {
    return State().targetFrameRate;
}
void SetTargetFrameRate(int fps) {
    // Zero or a negative rate selects 60 instead of throwing.
    State().targetFrameRate = fps > 0 ? fps : 60;
}
bool InFixedTimeStep() {
    return State().inFixedTimeStep;
}

}  // namespace Engine::Time
