#pragma once
// The scheduler resumes waits from the player loop. The loop attaches its clock, then calls
// RunPhase once per phase per frame (FixedUpdate once per physics step), all on the main thread.
//
// In RunPhase(timing) the scheduler resumes, for that timing: delays whose deadline has passed,
// yields and next-frame waits, and WaitUntil/WaitWhile predicates (each checked at most once a
// frame). What is registered during a RunPhase for the same timing waits for a later run.
#include <cstddef>

#include "async/player_loop_timing.h"

namespace Async {

class Scheduler {
  public:
    // The clock must outlive the attachment.
    static void Attach(const ILoopTime* time);
    // Abandons every pending wait (their awaiting coroutines are destroyed), then drops the clock.
    static void Detach();
    // Abandons every pending wait and keeps the clock.
    static void Reset();
    static bool IsAttached() noexcept;

    static void RunPhase(PlayerLoopTiming timing);

    // Waits still registered, for diagnostics and tests.
    static std::size_t PendingCount() noexcept;
};

}  // namespace Async
