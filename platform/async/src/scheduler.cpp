/*
 * Holds pending waits by loop timing and ends those that are due when RunPhase is called for their
 * timing. A wait enters through Add, which takes ownership, and leaves through Finish, which gives
 * its task an outcome and resumes the awaiting code, or through Drop, which abandons the task.
 * Resumed code and predicates can call back in to add, cancel or reset, so a wait's place records
 * where it is held, and a changed _epoch tells a running phase that Reset has emptied the
 * containers under it.
 */
#include "async/scheduler.h"

#include <algorithm>

#include "async/exceptions.h"
#include "async/main_thread.h"
#include "scheduler_core.h"

namespace Async {
namespace Detail {

SchedulerCore& SchedulerCore::Instance() {
    static SchedulerCore* core = new SchedulerCore;  // waits may be dropped during exit
    return *core;
}

const ILoopTime& SchedulerCore::RequireTime() const {
    if (!MainThread::IsMainThread())
        throw InvalidOperationException("Async waits can only be created on the main thread.");
    if (!_time)
        throw InvalidOperationException(
            "Async waits need the player loop: no clock is attached to the Scheduler.");
    return *_time;
}

void SchedulerCore::Detach() {
    // The clock is cleared last, since destructors run by Reset may still create waits, and
    // RequireTime would throw in them.
    Reset();
    _time = nullptr;
}

void SchedulerCore::Reset() {
    ++_epoch;
    // The wait whose predicate is running is in no container, so TakeAny cannot find it; the flag
    // makes EvaluateAndFinish drop it once the predicate returns.
    if (_evaluating) _evaluating->abandonedWhileEvaluating = true;
    // One at a time: abandoning a wait destroys coroutines, whose destructors may cancel or even
    // create other waits.
    while (WaitOp* op = TakeAny()) Drop(op);
}

WaitOp* SchedulerCore::TakeAny() noexcept {
    WaitOp* op = nullptr;
    for (Queues& queues : _queues) {
        for (auto& heap : queues.delays)
            if (!op && !heap.Empty()) op = heap.Top();
        if (!op && !queues.yields.Empty()) op = queues.yields.PopFront();
        if (!op && !queues.predicates.Empty()) op = queues.predicates.PopFront();
        if (op) break;
    }
    if (!op && !_running.Empty()) op = _running.PopFront();
    if (!op && !_kept.Empty()) op = _kept.PopFront();
    if (!op && !_deferred.empty()) op = _deferred.back();
    // Heap tops and the last deferred wait were only looked at, so they are removed here; for a
    // popped list entry, Unlink finds no link and does nothing.
    if (op) TakeOut(op);
    return op;
}

void SchedulerCore::TakeOut(WaitOp* op) noexcept {
    switch (op->place) {
        case WaitPlace::Heap:
            _queues[static_cast<int>(op->timing)].delays[static_cast<int>(op->clock)].Remove(op);
            break;
        case WaitPlace::List:
            op->Unlink();
            break;
        case WaitPlace::Deferred:
            _deferred.erase(std::find(_deferred.begin(), _deferred.end(), op));
            break;
        case WaitPlace::Outside:
        case WaitPlace::Evaluating:
            break;
    }
    op->place = WaitPlace::Outside;
}

void SchedulerCore::Add(WaitOp* op) {
    Queues& queues = _queues[static_cast<int>(op->timing)];
    switch (op->kind) {
        case WaitKind::Delay:
            // Breaks ties in Before, so delays with equal deadlines end in the order they were
            // added.
            op->sequence = _sequence++;
            queues.delays[static_cast<int>(op->clock)].Push(op);
            op->place = WaitPlace::Heap;
            break;
        case WaitKind::Yield:
            queues.yields.PushBack(op);
            op->place = WaitPlace::List;
            break;
        case WaitKind::Predicate:
            queues.predicates.PushBack(op);
            op->place = WaitPlace::List;
            break;
    }
    ++_pending;
}

// Outside means that Schedule is still registering the token, so the flag tells it not to add the
// wait. During Evaluating the predicate is running inside the op, and deleting the op would
// destroy the function being executed; EvaluateAndFinish acts on the flag afterwards.
void SchedulerCore::Cancel(WaitOp* op) {
    switch (op->place) {
        case WaitPlace::Outside:
            op->canceledEarly = true;
            return;
        case WaitPlace::Evaluating:
            op->canceledWhileEvaluating = true;
            return;
        default:
            TakeOut(op);
            Finish(op, TaskStatus::Canceled);
    }
}

// The op must already be out of its container. The outcome is set before Delete, which would
// otherwise abandon the task, and the extra reference keeps the state alive until Release. Publish
// may resume code that re-enters the scheduler, so _pending is lowered before it.
void SchedulerCore::Finish(WaitOp* op, TaskStatus outcome, std::exception_ptr error) {
    TaskState<void>& state = op->State();
    if (outcome == TaskStatus::Canceled)
        state.SetCanceled();
    else if (outcome == TaskStatus::Faulted)
        state.SetFailure(std::move(error));
    else
        state.SetValue();
    state.KeepFrameReference();  // publish after the wait is gone
    WaitOp::Delete(op);
    --_pending;
    state.Publish();
    state.Release();
}

void SchedulerCore::Drop(WaitOp* op) noexcept {
    --_pending;
    WaitOp::Delete(op);  // the last producer: the awaiting coroutines are destroyed
}

void SchedulerCore::RunPhase(PlayerLoopTiming timing) {
    if (!_time) return;
    if (_inRunPhase)
        throw InvalidOperationException("Scheduler::RunPhase was called from inside a RunPhase.");
    _inRunPhase = true;
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{_inRunPhase};

    const std::uint64_t epoch = _epoch;
    const std::int64_t frame = _time->FrameCount();
    Queues& queues = _queues[static_cast<int>(timing)];
    if (!RunDelays(queues, frame, epoch)) return;
    if (!RunYields(queues.yields, frame, epoch)) return;
    RunPredicates(queues.predicates, frame, epoch);
}

bool SchedulerCore::RunDelays(Queues& queues, std::int64_t frame, std::uint64_t epoch) {
    for (int clock = 0; clock < WaitClockCount; ++clock) {
        auto& heap = queues.delays[clock];
        const double now = clock == static_cast<int>(WaitClock::Scaled)     ? _time->Time()
                           : clock == static_cast<int>(WaitClock::Unscaled) ? _time->UnscaledTime()
                                                                            : static_cast<double>(frame);
        while (!heap.Empty() && heap.Top()->deadline <= now) {
            WaitOp* op = heap.Pop();
            if (op->createdFrame >= frame) {  // however short, a delay ends in a later frame
                op->place = WaitPlace::Deferred;
                _deferred.push_back(op);
                continue;
            }
            op->place = WaitPlace::Outside;
            Finish(op, TaskStatus::Succeeded);
            // After a Reset the deferred waits are gone, and a Detach has also cleared _time,
            // which the next clock would read, so the phase ends here.
            if (epoch != _epoch) return false;
        }
        // Put back only after the loop: a deferred wait is still due, so pushing it earlier would
        // make the loop pop it again without end. A zero delay created in frame 7 passes through
        // here in frame 7 and can end in frame 8.
        for (WaitOp* op : _deferred) {
            heap.Push(op);
            op->place = WaitPlace::Heap;
        }
        _deferred.clear();
    }
    return true;
}

bool SchedulerCore::RunYields(IntrusiveList<WaitOp>& list, std::int64_t frame, std::uint64_t epoch) {
    _running.SpliceFront(list);  // what resumed code registers now waits for the next run
    while (WaitOp* op = _running.PopFront()) {
        if (op->notBeforeFrame > frame) {
            _kept.PushBack(op);
            continue;
        }
        op->place = WaitPlace::Outside;
        Finish(op, TaskStatus::Succeeded);
        if (epoch != _epoch) return false;
    }
    // Kept waits go in front of those registered meanwhile, which preserves the order of
    // registration: with A, B, C queued, B not yet due and A's waiter adding D, the list ends as
    // B, D.
    list.SpliceFront(_kept);
    return true;
}

bool SchedulerCore::RunPredicates(IntrusiveList<WaitOp>& list, std::int64_t frame, std::uint64_t epoch) {
    _running.SpliceFront(list);
    while (WaitOp* op = _running.PopFront()) {
        // A timing may run more than once in a frame; the second test holds a predicate to one
        // call per frame.
        if (op->notBeforeFrame > frame || op->lastCheckedFrame == frame) {
            _kept.PushBack(op);
            continue;
        }
        if (!EvaluateAndFinish(op, frame)) _kept.PushBack(op);
        if (epoch != _epoch) return false;
    }
    list.SpliceFront(_kept);
    return true;
}

// Returns false when the wait goes on (the op is then still owned by the caller).
bool SchedulerCore::EvaluateAndFinish(WaitOp* op, std::int64_t frame) {
    op->lastCheckedFrame = frame;
    op->place = WaitPlace::Evaluating;
    _evaluating = op;
    bool holds = false;
    std::exception_ptr error;
    try {
        holds = op->predicate();
    } catch (...) {
        error = std::current_exception();
    }
    _evaluating = nullptr;
    op->place = WaitPlace::Outside;
    // The order of these tests settles competing results: a Reset wins over a cancellation, and
    // both win over what the predicate returned or threw.
    if (op->abandonedWhileEvaluating) {
        Drop(op);
        return true;
    }
    if (op->canceledWhileEvaluating) {
        Finish(op, TaskStatus::Canceled);
        return true;
    }
    if (error) {
        Finish(op, TaskStatus::Faulted, std::move(error));
        return true;
    }
    // WaitUntil sets until to true and WaitWhile to false, so a predicate returning false ends
    // only the latter.
    if (holds == op->until) {
        Finish(op, TaskStatus::Succeeded);
        return true;
    }
    op->place = WaitPlace::List;
    return false;
}

}  // namespace Detail

void Scheduler::Attach(const ILoopTime* time) {
    Detail::SchedulerCore::Instance().Attach(time);
}
void Scheduler::Detach() {
    Detail::SchedulerCore::Instance().Detach();
}
void Scheduler::Reset() {
    Detail::SchedulerCore::Instance().Reset();
}
bool Scheduler::IsAttached() noexcept {
    return Detail::SchedulerCore::Instance().Time() != nullptr;
}
void Scheduler::RunPhase(PlayerLoopTiming timing) {
    Detail::SchedulerCore::Instance().RunPhase(timing);
}
std::size_t Scheduler::PendingCount() noexcept {
    return Detail::SchedulerCore::Instance().PendingCount();
}

}  // namespace Async
