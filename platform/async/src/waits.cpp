/*
 * Turns wait requests into WaitOps and gives them to the scheduler. A request checks the thread
 * and clock through RequireTime, works out when the wait may end, and goes to Schedule, which ties
 * it to the token and returns its task. Misuse throws at the call itself, before there is a task,
 * while a cancellation during registration yields a cancelled task.
 */
#include "async/waits.h"

#include <algorithm>
#include <limits>

#include "async/exceptions.h"
#include "scheduler_core.h"

namespace Async {
namespace {

using Detail::SchedulerCore;
using Detail::WaitOp;

Detail::WaitPtr NewWait(Detail::WaitKind kind, PlayerLoopTiming timing, const ILoopTime& time) {
    Detail::WaitPtr op(WaitOp::New());
    op->kind = kind;
    op->timing = timing;
    op->createdFrame = time.FrameCount();
    return op;
}

Task<> Schedule(Detail::WaitPtr op, const CancellationToken& token) {
    Task<> task(Detail::Ref<Detail::TaskState<void>>(&op->State()));
    if (token.CanBeCanceled()) {
        WaitOp* raw = op.get();
        op->registration = token.Register([raw] { SchedulerCore::Instance().Cancel(raw); });
        // The wait is still owned by op here, so returning deletes it; it was not added and does
        // not count as pending.
        if (op->canceledEarly) return Task<>::FromCanceled();
    }
    SchedulerCore::Instance().Add(op.release());
    return task;
}

Task<> ScheduleDelay(double amount, Detail::WaitClock clock, PlayerLoopTiming timing,
                     const CancellationToken& token) {
    const ILoopTime& time = SchedulerCore::Instance().RequireTime();
    auto op = NewWait(Detail::WaitKind::Delay, timing, time);
    op->clock = clock;
    const double now = clock == Detail::WaitClock::Scaled     ? time.Time()
                       : clock == Detail::WaitClock::Unscaled ? time.UnscaledTime()
                                                              : static_cast<double>(op->createdFrame);
    // With the clock at 12.5, a delay of 2 seconds is due at 14.5; on the frame clock, 3 frames
    // from frame 7 give 10.
    op->deadline = now + amount;
    return Schedule(std::move(op), token);
}

Task<> ScheduleFrameWait(Detail::WaitKind kind, std::int64_t framesAhead, PlayerLoopTiming timing,
                         const CancellationToken& token, std::function<bool()> predicate = {},
                         bool until = true) {
    const ILoopTime& time = SchedulerCore::Instance().RequireTime();
    auto op = NewWait(kind, timing, time);
    // The minimum passes the frame test in any frame, so a Yield may end in the frame that made
    // it, while one frame ahead in frame 7 means 8.
    op->notBeforeFrame =
        framesAhead == 0 ? std::numeric_limits<std::int64_t>::min() : op->createdFrame + framesAhead;
    // Matches no real frame, so the first check is not skipped.
    op->lastCheckedFrame = std::numeric_limits<std::int64_t>::min();
    op->predicate = std::move(predicate);
    op->until = until;
    return Schedule(std::move(op), token);
}

}  // namespace

Task<> Delay(std::chrono::duration<double> time, bool ignoreTimeScale, PlayerLoopTiming timing,
             CancellationToken token) {
    // Negative times become 0, and so does NaN, because max returns its first argument when the
    // comparison fails.
    return ScheduleDelay(std::max(0.0, time.count()),
                         ignoreTimeScale ? Detail::WaitClock::Unscaled : Detail::WaitClock::Scaled, timing,
                         token);
}

Task<> DelaySeconds(double seconds, bool ignoreTimeScale, PlayerLoopTiming timing, CancellationToken token) {
    return Delay(std::chrono::duration<double>(seconds), ignoreTimeScale, timing, std::move(token));
}

Task<> DelayFrame(int frames, PlayerLoopTiming timing, CancellationToken token) {
    // Zero or negative counts become 1, so DelayFrame(0) made in frame 7 ends in frame 8 at the
    // earliest.
    return ScheduleDelay(std::max(1, frames), Detail::WaitClock::Frames, timing, token);
}

Task<> NextFrame(PlayerLoopTiming timing, CancellationToken token) {
    return ScheduleFrameWait(Detail::WaitKind::Yield, 1, timing, token);
}

Task<> Yield(PlayerLoopTiming timing, CancellationToken token) {
    return ScheduleFrameWait(Detail::WaitKind::Yield, 0, timing, token);
}

Task<> NextPhysicsStep(CancellationToken token) {
    return Yield(PlayerLoopTiming::FixedUpdate, std::move(token));
}

Task<> WaitUntil(std::function<bool()> predicate, PlayerLoopTiming timing, CancellationToken token) {
    // Caught here, since calling an empty function later would throw inside the scheduler and
    // fault the task instead.
    if (!predicate) throw InvalidOperationException("WaitUntil needs a predicate.");
    return ScheduleFrameWait(Detail::WaitKind::Predicate, 1, timing, token, std::move(predicate), true);
}

Task<> WaitWhile(std::function<bool()> predicate, PlayerLoopTiming timing, CancellationToken token) {
    if (!predicate) throw InvalidOperationException("WaitWhile needs a predicate.");
    return ScheduleFrameWait(Detail::WaitKind::Predicate, 1, timing, token, std::move(predicate), false);
}

}  // namespace Async
