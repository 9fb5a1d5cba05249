#pragma once
// The scheduler's containers and the one record every pending wait keeps in them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "async/cancellation.h"
#include "async/detail/task_state.h"
#include "async/player_loop_timing.h"
#include "indexed_heap.h"
#include "intrusive_list.h"

namespace Async::Detail {

enum class WaitKind : std::uint8_t { Delay, Yield, Predicate };
enum class WaitClock : std::uint8_t { Scaled, Unscaled, Frames };
inline constexpr int WaitClockCount = 3;

// Where a wait is, so that cancelling or abandoning it can take it out.
enum class WaitPlace : std::uint8_t { Outside, Heap, List, Deferred, Evaluating };

// A wait and the state of its task share one allocation (see FrameLayout): the wait is the
// state's producer, and the state outlives it.
struct WaitOp : ListHook {
    using Layout = FrameLayout<TaskState<void>>;

    static WaitOp* New() { return ::new (Layout::Allocate(sizeof(WaitOp))) WaitOp; }
    // Destroys the wait, abandoning a state it has not given an outcome, and gives up its share of
    // the allocation.
    static void Delete(WaitOp* op) noexcept {
        TaskState<void>& state = op->State();
        op->~WaitOp();
        state.FrameDestroyed();
        state.FrameFreed();
    }
    struct Deleter {
        void operator()(WaitOp* op) const noexcept { Delete(op); }
    };

    TaskState<void>& State() noexcept { return *Layout::StateOf(this); }

    CancellationTokenRegistration registration;
    std::function<bool()> predicate;
    PlayerLoopTiming timing = PlayerLoopTiming::Update;
    WaitKind kind = WaitKind::Yield;
    WaitClock clock = WaitClock::Scaled;
    WaitPlace place = WaitPlace::Outside;
    bool until = true;           // predicate: end when it holds, else when it fails
    bool canceledEarly = false;  // cancelled while being registered
    bool canceledWhileEvaluating = false;
    bool abandonedWhileEvaluating = false;
    std::size_t heapIndex = 0;
    double deadline = 0;  // delays: seconds, or the frame number for WaitClock::Frames
    std::uint64_t sequence = 0;
    std::int64_t createdFrame = 0;
    std::int64_t notBeforeFrame = 0;  // yields and predicates
    std::int64_t lastCheckedFrame = 0;

    bool Before(const WaitOp& other) const noexcept {
        return deadline < other.deadline || (deadline == other.deadline && sequence < other.sequence);
    }
};

using WaitPtr = std::unique_ptr<WaitOp, WaitOp::Deleter>;

class SchedulerCore {
  public:
    static SchedulerCore& Instance();

    void Attach(const ILoopTime* time) noexcept { _time = time; }
    void Detach();
    void Reset();
    const ILoopTime* Time() const noexcept { return _time; }
    // The clock, checked: waits need an attached loop and the main thread.
    const ILoopTime& RequireTime() const;

    void RunPhase(PlayerLoopTiming timing);

    // Takes ownership of a wait created Outside.
    void Add(WaitOp* op);
    void Cancel(WaitOp* op);
    std::size_t PendingCount() const noexcept { return _pending; }

  private:
    struct Queues {
        std::array<IndexedHeap<WaitOp>, WaitClockCount> delays;
        IntrusiveList<WaitOp> yields;
        IntrusiveList<WaitOp> predicates;
    };

    bool RunDelays(Queues& queues, std::int64_t frame, std::uint64_t epoch);
    bool RunYields(IntrusiveList<WaitOp>& list, std::int64_t frame, std::uint64_t epoch);
    bool RunPredicates(IntrusiveList<WaitOp>& list, std::int64_t frame, std::uint64_t epoch);
    bool EvaluateAndFinish(WaitOp* op, std::int64_t frame);
    void TakeOut(WaitOp* op) noexcept;
    WaitOp* TakeAny() noexcept;
    void Finish(WaitOp* op, TaskStatus outcome, std::exception_ptr error = nullptr);
    void Drop(WaitOp* op) noexcept;

    const ILoopTime* _time = nullptr;
    std::array<Queues, PlayerLoopTimingCount> _queues;
    // A RunPhase in progress keeps the waits it is going through here, where Reset finds them.
    IntrusiveList<WaitOp> _running;
    IntrusiveList<WaitOp> _kept;
    std::vector<WaitOp*> _deferred;
    WaitOp* _evaluating = nullptr;
    bool _inRunPhase = false;
    std::uint64_t _epoch = 0;
    std::uint64_t _sequence = 0;
    std::size_t _pending = 0;
};

}  // namespace Async::Detail
