#pragma once
// The wall clock: real date and time, or a date set by a test that then runs with the player
// loop's unscaled time.
#include <optional>

#include "engine/datetime.h"

namespace Engine::WallClock {

System::DateTime UtcNow();
System::DateTime Now();  // local
// The local offset from universal time at a universal instant.
System::TimeSpan LocalOffsetAt(const System::DateTime& utc);

// Tests: from now on, UtcNow() is `utc` plus the loop's unscaled time since this call plus what
// Advance adds; the local offset is `localOffset`, or the system zone's (TZ) when none is given.
void SetForTests(System::DateTime utc, std::optional<System::TimeSpan> localOffset = System::TimeSpan{});
// Moves the test clock on without frames, as a device does while the app sleeps.
void Advance(System::TimeSpan span);
void Reset();
bool IsSetForTests();

}  // namespace Engine::WallClock
