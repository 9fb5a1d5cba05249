#pragma once
// Frame time of the current player loop, read by app code as the engine's static time.
#include <cstdint>

namespace Engine::Time {

float DeltaTime();  // scaled; the fixed step length while a physics step runs
float UnscaledDeltaTime();
float FixedDeltaTime();
void SetFixedDeltaTime(float seconds);
float MaximumDeltaTime();  // scaled frame deltas are clamped to it (a long stall is not one huge step)
float TimeSinceStart();    // scaled seconds since start
double TimeAsDouble();
float UnscaledTime();
double UnscaledTimeAsDouble();
double RealtimeSinceStartup();  // from the clock, also while no frames run
std::int64_t FrameCount();
float TimeScale();
void SetTimeScale(float scale);  // throws System::ArgumentOutOfRangeException when negative
int TargetFrameRate();
void SetTargetFrameRate(int fps);  // <= 0 means the default of 60
bool InFixedTimeStep();

}  // namespace Engine::Time
