/*
 * Runs small jobs through Schedule and checks that splitting an index range into batches changes
 * neither results nor error handling. A job is handed over by value, so it reaches buffers and
 * counters through NativeArray handles or pointers that the test also holds. The returned handle
 * is what waits: Complete blocks and rethrows a job's error, and dropping the last copy waits as
 * well. Single-threaded mode is a setting outside the handle, so a test that turns it on must turn
 * it off again.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <cmath>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/jobs/native_array.h"
#include "engine/jobs/parallel_for.h"
#include "engine/log.h"
#include "engine/math/vector3.h"

using namespace Engine;
using namespace Engine::Jobs;

namespace {

// One damped spring step towards the neighbours: each output reads several inputs, so a batch
// that ran on stale or half-written data would show.
struct SpringStep {
    // Reading from current and writing to next keeps an index from seeing a neighbour already
    // moved in this step. Index i is the sole user of velocities[i], so batches need no lock.
    NativeArray<Vector3> current, next, velocities;
    void Execute(int i) {
        const int n = current.Length();
        const Vector3 c = current[i];
        // The neighbours wrap round. Adding n before subtracting keeps the left index
        // non-negative: for i = 0 and n = 63 it is 62. With n = 1 both neighbours are the vertex
        // itself and the pull is zero.
        const Vector3 pull = (current[(i + 1) % n] + current[(i + n - 1) % n]) * 0.5f - c;
        velocities[i] = (velocities[i] + pull * 0.3f) * 0.9f;
        next[i] = c + velocities[i] * 0.02f;
    }
};

std::vector<Vector3> Simulate(int vertices, int batch, int steps) {
    std::vector<Vector3> start;
    for (int i = 0; i < vertices; ++i)
        start.emplace_back(std::sin(i * 0.37f), std::cos(i * 0.11f), i * 0.001f);
    NativeArray<Vector3> current(start, Allocator::Persistent), next(vertices, Allocator::Persistent),
        velocities(vertices, Allocator::Persistent);
    for (int s = 0; s < steps; ++s) {
        // Complete has to come before the swap and the next Schedule, since the next step reads
        // what this one wrote. The velocities are not swapped, as they carry over in place.
        Schedule(SpringStep{current, next, velocities}, vertices, batch).Complete();
        swap(current, next);
    }
    // The last swap left the newest state in current. It must be read before Dispose, after which
    // ToArray throws.
    auto result = current.ToArray();
    current.Dispose();
    next.Dispose();
    velocities.Dispose();
    return result;
}

// The counter is atomic because batches may run on several threads at once.
struct CountCalls {
    std::atomic<int>* calls;
    void Execute(int) { calls->fetch_add(1); }
};

struct Fill {
    NativeArray<int> values;
    std::atomic<int>* calls;
    void Execute(int i) {
        calls->fetch_add(1);
        values[i] = i;
    }
};

struct ThrowAt {
    int failing;
    std::atomic<int>* calls;
    void Execute(int i) {
        calls->fetch_add(1);
        if (i == failing) throw std::runtime_error("vertex " + std::to_string(i) + " is broken");
    }
};

}  // namespace

TEST(ParallelForTest, ParallelAndSingleThreadedRunsGiveIdenticalBuffers) {
    struct Case {
        int vertices, batch;
    };
    // The sizes sit around the batch limits: 0 runs nothing, 63 fits in one batch, 65 needs a
    // second batch for a single index, and 20,000 makes 313 batches.
    for (Case c : {Case{0, 64}, Case{1, 64}, Case{63, 64}, Case{65, 64}, Case{20'000, 64}, Case{1000, 1}}) {
        const auto parallel = Simulate(c.vertices, c.batch, 5);
        std::vector<Vector3> single;
        {
            ScopedSingleThreaded mode;
            single = Simulate(c.vertices, c.batch, 5);
        }
        ASSERT_EQ(parallel.size(), single.size());
        for (std::size_t i = 0; i < single.size(); ++i)
            ASSERT_EQ(parallel[i], single[i])
                << c.vertices << " vertices, batch " << c.batch << ", index " << i;
    }
}

TEST(ParallelForTest, SingleThreadedModeRunsInIndexOrderOnTheCallingThread) {
    ScopedSingleThreaded mode;
    struct Note {
        std::vector<int>* order;
        std::vector<std::thread::id>* threads;
        void Execute(int i) {
            order->push_back(i);
            threads->push_back(std::this_thread::get_id());
        }
    };
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    auto handle = Schedule(Note{&order, &threads}, 5, 2);
    // In this mode Schedule has run the whole job before it returns, which is also why Note can
    // push into plain vectors without a lock.
    EXPECT_TRUE(handle.IsCompleted());
    handle.Complete();
    EXPECT_THAT(order, ::testing::ElementsAre(0, 1, 2, 3, 4));
    EXPECT_THAT(threads, ::testing::Each(std::this_thread::get_id()));
}

TEST(ParallelForTest, AnErrorInABatchIsRethrownAtEveryComplete) {
    for (bool single : {false, true}) {
        SetSingleThreaded(single);
        std::atomic<int> calls{0};
        // Index 130 lies in the third batch, 128 to 191. Single-threaded, that gives 128 calls
        // from two full batches plus 128, 129 and 130, so 131. In parallel other batches may
        // already be running, so the count is not checked there.
        auto handle = Schedule(ThrowAt{130, &calls}, 1000, 64);
        EXPECT_THAT([&] { handle.Complete(); },
                    ::testing::ThrowsMessage<std::runtime_error>(::testing::HasSubstr("vertex 130")));
        EXPECT_THROW(handle.Complete(), std::runtime_error);
        EXPECT_TRUE(handle.IsCompleted());
        if (single) {
            EXPECT_EQ(calls.load(), 131) << "the batches after the failing one are skipped";
        }
    }
    // The loop ends with the mode switched on, so it is reset for the tests that follow.
    SetSingleThreaded(false);
}

TEST(ParallelForTest, DroppingTheLastHandleWaitsAndLogsAnUnreadError) {
    LogCapture log;
    std::atomic<int> calls{0};
    NativeArray<int> values(20'000, Allocator::Persistent);
    {
        // Both handles refer to one job, and the wait happens when the second of them goes out of
        // scope.
        auto handle = Schedule(Fill{values, &calls}, 20'000, 64);
        auto copy = handle;
    }
    // Nothing runs any more: a batch still going would meet the disposed buffer and log.
    const int settled = calls.load();
    values.Dispose();
    Schedule(CountCalls{&calls}, 0, 64).Complete();
    EXPECT_EQ(calls.load(), settled);
    EXPECT_TRUE(log.Entries().empty());

    // Single-threaded, so the failure happens before the handle goes.
    ScopedSingleThreaded mode;
    { auto failing = Schedule(ThrowAt{3, &calls}, 10, 4); }
    EXPECT_TRUE(log.Contains(LogType::Exception, "vertex 3 is broken"));

    log.Clear();
    {
        // Complete has already delivered this error, so dropping the handle must not report it
        // again in the log.
        auto readOnce = Schedule(ThrowAt{3, &calls}, 10, 4);
        EXPECT_THROW(readOnce.Complete(), std::runtime_error);
    }
    EXPECT_FALSE(log.Contains("broken"));
}

TEST(ParallelForTest, RefusesANegativeLengthOrAnEmptyBatch) {
    std::atomic<int> calls{0};
    EXPECT_THROW(Schedule(CountCalls{&calls}, -1, 64), System::ArgumentOutOfRangeException);
    EXPECT_THROW(Schedule(CountCalls{&calls}, 10, 0), System::ArgumentOutOfRangeException);
    // A handle with no job behind it counts as completed, and Complete returns without throwing.
    JobHandle none;
    EXPECT_TRUE(none.IsCompleted());
    none.Complete();
}
