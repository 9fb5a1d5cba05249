/*
 * Checks the waits that depend on the player loop: delays, frame counts, yields, physics steps and
 * predicates. Waits are registered with the scheduler, and the fake loop resumes them phase by
 * phase as it runs frames with chosen durations, time scales and numbers of physics steps. A table
 * fixes the frame and phase in which each kind of wait ends. The other tests change the set of
 * waits while it is in use, by cancelling, detaching or resetting, and check that nothing stays
 * pending and no abandoned coroutine runs on.
 */
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "test_support.h"

using namespace Async;
using namespace std::chrono_literals;
using Async::Testing::Guard;
using Async::Testing::Moment;
using T = Async::PlayerLoopTiming;

namespace {

class WaitsTest : public Testing::AsyncTest {
  protected:
    // Creates the wait at `createAt` (or before the first frame), runs frames and tells the moment
    // the awaiting coroutine resumed.
    std::optional<Moment> ResumeMoment(std::function<Task<>()> make, std::optional<Moment> createAt,
                                       int frames, double deltaTime, double timeScale, int physicsSteps) {
        // Stays empty if the wait has not ended when the frames are over.
        std::optional<Moment> resumed;
        Moment current;
        // Declared outside the block so that the tasks outlive the temporary loop, whose
        // destructor abandons the waits still pending.
        std::vector<Task<>> flows;
        {
            Testing::FakeLoop fresh;  // frames count from 0 again
            // The wait is created inside make, so it belongs to the moment at which start is
            // called, not to the setup.
            auto start = [&] { flows.push_back(Record(make(), &current, &resumed)); };
            if (!createAt) start();
            fresh.onPhase = [&](PlayerLoopTiming phase) {
                // Set before the scheduler runs the phase, so Record copies the very phase that
                // resumed it.
                current = {fresh.FrameCount(), phase};
                // The check for an empty list starts the wait once, even though a moment in
                // FixedUpdate comes up again when a frame has several physics steps.
                if (createAt && current == *createAt && flows.empty()) start();
            };
            for (int i = 0; i < frames; ++i) fresh.Frame(deltaTime, timeScale, physicsSteps);
        }
        // The temporary loop detached the scheduler when it was destroyed, so the fixture's own
        // loop has to be put back for the next case and for teardown.
        Scheduler::Attach(&loop);
        return resumed;
    }

    // Takes pointers to locals of ResumeMoment, which outlive the loop that resumes it.
    static Task<> Record(Task<> wait, const Moment* now, std::optional<Moment>* resumed) {
        co_await wait;
        *resumed = *now;
    }
};

struct TimingCase {
    const char* name;
    std::function<Task<>()> make;
    std::optional<Moment> createAt;  // empty: before the first frame
    std::optional<Moment> expected;  // empty: still waiting after the frames
    // A quarter of a second adds up exactly in binary, so 500 ms is reached precisely in frame 2
    // with no rounding to push it into frame 3.
    double deltaTime = 0.25;
    double timeScale = 1.0;
    int physicsSteps = 1;
};

TEST_F(WaitsTest, EachWaitEndsAtItsMoment) {
    // Delays and frame counts created during a frame end in a later one, even on a timing still to
    // come, while Yield may end in the same frame. Time scale stretches a scaled delay: at half
    // speed a frame adds 0.25 * 0.5 = 0.125 s, so 500 ms takes four frames. Waits created before
    // the first frame can end in frame 1 at the earliest.
    const TimingCase cases[] = {
        {"zero delay before the loop runs", [] { return Delay(0s); }, {}, Moment{1, T::Update}},
        {"zero delay waits for a later frame", [] { return Delay(0s); }, Moment{1, T::Update},
         Moment{2, T::Update}},
        {"zero delay on a later timing of the same frame", [] { return Delay(0s, false, T::LateUpdate); },
         Moment{1, T::Update}, Moment{2, T::LateUpdate}},
        {"negative delay", [] { return DelaySeconds(-3); }, Moment{1, T::Update}, Moment{2, T::Update}},
        {"half a second in quarter-second frames", [] { return Delay(500ms); }, {}, Moment{2, T::Update}},
        {"seconds on fixed update",
         [] { return DelaySeconds(0.5, false, T::FixedUpdate); },
         {},
         Moment{2, T::FixedUpdate}},
        {"scaled delay at time scale 0", [] { return Delay(500ms); }, {}, std::nullopt, 0.25, 0.0},
        {"unscaled delay at time scale 0",
         [] { return Delay(500ms, true); },
         {},
         Moment{2, T::Update},
         0.25,
         0.0},
        {"scaled delay at half speed", [] { return Delay(500ms); }, {}, Moment{4, T::Update}, 0.25, 0.5},
        {"three frames", [] { return DelayFrame(3); }, {}, Moment{3, T::Update}},
        {"zero frames still waits one", [] { return DelayFrame(0); }, Moment{1, T::Update},
         Moment{2, T::Update}},
        {"frames on late update", [] { return DelayFrame(2, T::LateUpdate); }, Moment{1, T::Input},
         Moment{3, T::LateUpdate}},
        {"yield later in the same frame", [] { return Yield(T::LateUpdate); }, Moment{1, T::Update},
         Moment{1, T::LateUpdate}},
        {"yield to the coming update", [] { return Yield(); }, Moment{1, T::Input}, Moment{1, T::Update}},
        {"yield to an update already past", [] { return Yield(T::Input); }, Moment{1, T::Update},
         Moment{2, T::Input}},
        {"next frame skips this frame's update", [] { return NextFrame(); }, Moment{1, T::Input},
         Moment{2, T::Update}},
        {"next frame on end of frame", [] { return NextFrame(T::EndOfFrame); }, Moment{1, T::Update},
         Moment{2, T::EndOfFrame}},
        {"next physics step", [] { return NextPhysicsStep(); }, Moment{1, T::Update},
         Moment{2, T::FixedUpdate}},
        {"no physics step, no resumption", [] { return NextPhysicsStep(); }, {}, std::nullopt, 0.25, 1.0, 0},
    };
    for (const TimingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Six frames go beyond the latest expected moment, frame 4, so an empty result means the
        // wait did not end in good time.
        auto resumed = ResumeMoment(c.make, c.createAt, 6, c.deltaTime, c.timeScale, c.physicsSteps);
        ASSERT_EQ(resumed.has_value(), c.expected.has_value());
        if (resumed) {
            EXPECT_EQ(resumed->frame, c.expected->frame);
            EXPECT_EQ(static_cast<int>(resumed->phase), static_cast<int>(c.expected->phase));
        }
    }
}

Task<> YieldTwice(PlayerLoopTiming timing, const Testing::FakeLoop* loop, std::vector<std::int64_t>* frames) {
    co_await Yield(timing);
    frames->push_back(loop->FrameCount());
    // Registers again while the same phase is still running, which must not resume it a second
    // time within that run.
    co_await Yield(timing);
    frames->push_back(loop->FrameCount());
}

TEST_F(WaitsTest, WorkRegisteredWhileAPhaseRunsWaitsForItsNextRun) {
    std::vector<std::int64_t> updates, physics;
    auto a = YieldTwice(T::Update, &loop, &updates);
    auto b = YieldTwice(T::FixedUpdate, &loop, &physics);
    // Update runs once in this frame, so its second yield waits for frame 2. FixedUpdate runs
    // three times, so its second yield ends in the second step and both entries are 1.
    loop.Frame(0.25, 1.0, 3);
    loop.Frame();
    EXPECT_EQ(updates, (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(physics, (std::vector<std::int64_t>{1, 1})) << "the second physics step of frame 1";
}

TEST_F(WaitsTest, WaitUntilChecksOncePerFrameFromTheNextFrameOn) {
    struct Case {
        PlayerLoopTiming timing;
        bool until;
    };
    for (Case c : {Case{T::Update, true}, Case{T::FixedUpdate, true}, Case{T::LateUpdate, false}}) {
        SCOPED_TRACE(static_cast<int>(c.timing));
        int calls = 0;
        // Starts with the value that keeps the wait going: false for WaitUntil, true for
        // WaitWhile.
        bool flag = !c.until;
        auto predicate = [&] {
            ++calls;
            return flag;
        };
        auto wait = c.until ? WaitUntil(predicate, c.timing) : WaitWhile(predicate, c.timing);
        // Creating the wait does not call the predicate, not even to see whether it is already
        // met.
        EXPECT_EQ(calls, 0);
        loop.Frame(0.25, 1.0, 3);
        loop.Frame(0.25, 1.0, 3);
        // Two frames give two calls. On FixedUpdate the phase ran six times in those frames, so
        // further physics steps in a frame do not check again.
        EXPECT_EQ(calls, 2);
        EXPECT_FALSE(wait.IsCompleted());
        flag = c.until;
        loop.Frame(0.25, 1.0, 3);
        EXPECT_EQ(calls, 3);
        EXPECT_TRUE(wait.IsCompleted());
    }
}

TEST_F(WaitsTest, WaitUntilCreatedInAFrameIsFirstCheckedInTheNext) {
    std::optional<Task<>> wait;
    loop.onPhase = [&](PlayerLoopTiming phase) {
        // Creates the wait once, in the Input phase of frame 1. The Update phase of that frame is
        // still to come, yet the predicate is left alone until frame 2.
        if (phase == T::Input && !wait) wait = WaitUntil([] { return true; });
    };
    loop.Frame();
    EXPECT_FALSE(wait->IsCompleted());
    loop.Frame();
    EXPECT_TRUE(wait->IsCompleted());
}

TEST_F(WaitsTest, ThrowingPredicateFaultsTheWait) {
    auto wait = WaitUntil([]() -> bool { throw std::runtime_error("predicate failed"); });
    loop.Frame();
    ASSERT_EQ(wait.Status(), TaskStatus::Faulted);
    // The statement checks the message in its own handler and throws again, so that EXPECT_THROW
    // can check the type.
    EXPECT_THROW(
        try { wait.GetResult(); } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "predicate failed");
            throw;
        },
        std::runtime_error);
    // A wait whose predicate threw is removed and not tried again in the next frame.
    EXPECT_EQ(Scheduler::PendingCount(), 0u);
}

struct WaitFactory {
    const char* name;
    std::function<Task<>(CancellationToken)> make;
};

// One entry for each kind of wait, shared by the cancelling and detaching tests. Neither runs a
// frame, so none of these can end by itself, not even the short ones such as the yield.
const WaitFactory kWaits[] = {
    {"delay", [](CancellationToken t) { return Delay(10s, false, T::Update, t); }},
    {"unscaled delay", [](CancellationToken t) { return Delay(10s, true, T::Update, t); }},
    {"frames", [](CancellationToken t) { return DelayFrame(100, T::Update, t); }},
    {"next frame", [](CancellationToken t) { return NextFrame(T::Update, t); }},
    {"yield", [](CancellationToken t) { return Yield(T::LateUpdate, t); }},
    {"physics step", [](CancellationToken t) { return NextPhysicsStep(t); }},
    {"wait until", [](CancellationToken t) { return WaitUntil([] { return false; }, T::Update, t); }},
    {"wait while", [](CancellationToken t) { return WaitWhile([] { return true; }, T::Update, t); }},
};

TEST_F(WaitsTest, CancellingEndsEveryWaitAtOnce) {
    for (const WaitFactory& w : kWaits) {
        SCOPED_TRACE(w.name);
        CancellationTokenSource source;
        auto wait = w.make(source.Token());
        // Each wait takes one place in the scheduler, which makes the count a direct check for
        // leftovers.
        EXPECT_EQ(Scheduler::PendingCount(), 1u);
        source.Cancel();
        EXPECT_EQ(wait.Status(), TaskStatus::Canceled);
        EXPECT_THROW(wait.GetResult(), OperationCanceledException);
        EXPECT_EQ(Scheduler::PendingCount(), 0u);

        // With a token that is already cancelled, the wait comes back cancelled and is not
        // registered at all.
        auto already = w.make(source.Token());
        EXPECT_EQ(already.Status(), TaskStatus::Canceled);
        EXPECT_EQ(Scheduler::PendingCount(), 0u);
    }
}

Task<> WaitHolding(Task<> wait, int* destroyed, bool* ranAfter) {
    Guard guard(*destroyed);
    co_await wait;
    *ranAfter = true;
}

TEST_F(WaitsTest, DetachAbandonsEveryPendingWait) {
    int destroyed = 0;
    bool ranAfter = false;
    std::vector<Task<>> flows;
    // The empty braces give a token that cannot be cancelled, so these waits end through the
    // detach alone.
    for (const WaitFactory& w : kWaits) flows.push_back(WaitHolding(w.make({}), &destroyed, &ranAfter));
    CancellationTokenSource source;
    // Adds a wait with a real token, so that a cancellation registration has to be cleaned up too.
    // With the eight in the table that makes nine.
    flows.push_back(WaitHolding(Delay(1s, false, T::Update, source.Token()), &destroyed, &ranAfter));
    EXPECT_EQ(Scheduler::PendingCount(), std::size(kWaits) + 1);

    Scheduler::Detach();
    EXPECT_EQ(destroyed, static_cast<int>(std::size(kWaits)) + 1);
    EXPECT_FALSE(ranAfter);
    EXPECT_EQ(Scheduler::PendingCount(), 0u);
    EXPECT_FALSE(Scheduler::IsAttached());
    // Without an attached loop no wait can be created; the call throws instead of returning a task
    // that would stay pending.
    EXPECT_THROW(Delay(1s).ForgetQuietly(), InvalidOperationException);
    source.Cancel();  // its registration went with the wait
    // Restores the fixture's loop so that teardown finds the usual state.
    Scheduler::Attach(&loop);
}

Task<> CancelOtherWhenResumed(Task<> wait, CancellationTokenSource other) {
    co_await wait;
    // Runs inside the phase that resumed this coroutine, so it changes the set of waits while the
    // scheduler is working through it.
    other.Cancel();
}

TEST_F(WaitsTest, AResumedFlowMayCancelWaitsDueInTheSamePhase) {
    CancellationTokenSource source;
    auto first = CancelOtherWhenResumed(Delay(0s), source);
    auto second = Delay(0s, false, T::Update, source.Token());
    // Its predicate is true and all three waits are due in frame 1, so Canceled shows that the
    // cancel by first takes effect on waits that would have succeeded moments later.
    auto third = WaitUntil([] { return true; }, T::Update, source.Token());
    loop.Frame();
    EXPECT_TRUE(first.IsCompleted());
    EXPECT_EQ(second.Status(), TaskStatus::Canceled);
    EXPECT_EQ(third.Status(), TaskStatus::Canceled);
}

TEST_F(WaitsTest, APredicateMayCancelItsOwnWait) {
    CancellationTokenSource source;
    auto wait = WaitUntil(
        [source]() mutable {
            // Cancels the wait while its own predicate is being evaluated. The cancel comes before
            // the return value, so the wait ends as Canceled although the predicate returns true.
            source.Cancel();
            return true;
        },
        T::Update, source.Token());
    loop.Frame();
    EXPECT_EQ(wait.Status(), TaskStatus::Canceled);
    EXPECT_EQ(Scheduler::PendingCount(), 0u);
}

Task<> ResetWhenResumed(Task<> wait) {
    co_await wait;
    // Drops all pending waits from within a resumption, while the scheduler is still running the
    // phase.
    Scheduler::Reset();
}

TEST_F(WaitsTest, AResetDuringAPhaseAbandonsWhatWasStillDue) {
    int destroyed = 0;
    bool ranAfter = false;
    auto first = ResetWhenResumed(Delay(0s));
    // This wait and the yield below are due in the same Update as first. Each holds one guard, so
    // a count of 2 with ranAfter still false means both were destroyed and neither was resumed.
    auto second = WaitHolding(Delay(0s), &destroyed, &ranAfter);
    auto third = WaitHolding(Yield(), &destroyed, &ranAfter);
    loop.Frame();
    // The coroutine that called Reset was already resumed, so it runs to its end and completes
    // normally.
    EXPECT_TRUE(first.IsCompleted());
    EXPECT_EQ(destroyed, 2);
    EXPECT_FALSE(ranAfter);
}

TEST_F(WaitsTest, WaitsNeedTheLoopAndTheMainThread) {
    // The fixture's loop is attached, so the refusal comes from the thread, which is not the one
    // bound as main. DetachAbandonsEveryPendingWait checks the refusal without a loop.
    std::thread worker([] { EXPECT_THROW(NextFrame().ForgetQuietly(), InvalidOperationException); });
    worker.join();
}

}  // namespace
