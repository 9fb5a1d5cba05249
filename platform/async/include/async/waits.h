#pragma once
// Waits on the player loop. Each ends, on the main thread, in the RunPhase of its timing. Each
// takes a token: cancelling it ends the wait at once with OperationCanceledException, and a token
// cancelled beforehand gives an already-cancelled task. Creating a wait needs an attached loop
// (InvalidOperationException otherwise).
#include <chrono>
#include <functional>

#include "async/cancellation.h"
#include "async/player_loop_timing.h"
#include "async/task.h"

namespace Async {

// Ends once the scaled (or, ignoring the time scale, unscaled) loop time has advanced by `time`,
// and never in the frame it was created, however short the delay. While the time scale is 0 a
// scaled delay does not run out.
Task<> Delay(std::chrono::duration<double> time, bool ignoreTimeScale = false,
             PlayerLoopTiming timing = PlayerLoopTiming::Update, CancellationToken token = {});
Task<> DelaySeconds(double seconds, bool ignoreTimeScale = false,
                    PlayerLoopTiming timing = PlayerLoopTiming::Update, CancellationToken token = {});

// Ends `frames` frames later (at least one).
Task<> DelayFrame(int frames, PlayerLoopTiming timing = PlayerLoopTiming::Update,
                  CancellationToken token = {});

// Ends at the timing in a later frame.
Task<> NextFrame(PlayerLoopTiming timing = PlayerLoopTiming::Update, CancellationToken token = {});
// Ends at the next run of the timing, later in this frame if it has not run yet.
Task<> Yield(PlayerLoopTiming timing = PlayerLoopTiming::Update, CancellationToken token = {});
// Ends at the next physics step.
Task<> NextPhysicsStep(CancellationToken token = {});

// Check the predicate once a frame from the next frame on, and end when it holds (WaitUntil) or
// no longer holds (WaitWhile). A predicate that throws faults the wait with its exception.
Task<> WaitUntil(std::function<bool()> predicate, PlayerLoopTiming timing = PlayerLoopTiming::Update,
                 CancellationToken token = {});
Task<> WaitWhile(std::function<bool()> predicate, PlayerLoopTiming timing = PlayerLoopTiming::Update,
                 CancellationToken token = {});

}  // namespace Async
