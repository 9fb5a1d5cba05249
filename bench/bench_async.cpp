// Speed of the async layer: async calls against plain calls, resuming awaiters, awaiting completed
// tasks, and a frame of the scheduler with many pending waits. "allocs" counts heap allocations
// per iteration.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <utility>
#include <vector>

#include "async/async.h"
#include "counting_new.h"

namespace {

using namespace Async;

class BenchLoop : public ILoopTime {
  public:
    BenchLoop() {
        MainThread::BindToCurrentThread();
        Scheduler::Attach(this);
    }
    ~BenchLoop() override { Scheduler::Detach(); }
    double Time() const override { return _time; }
    double UnscaledTime() const override { return _time; }
    std::int64_t FrameCount() const override { return _frame; }
    void Frame() {
        ++_frame;
        _time += 1.0 / 60;
        MainThread::Drain();
        for (int phase = 0; phase < PlayerLoopTimingCount; ++phase)
            Scheduler::RunPhase(static_cast<PlayerLoopTiming>(phase));
    }

  private:
    double _time = 0;
    std::int64_t _frame = 0;
};

// ---- calls that complete at once

[[gnu::noinline]] int AddOne(int value) {
    return value + 1;
}

[[gnu::noinline]] Task<int> AddOneAsync(int value) {
    co_return value + 1;
}

// The yardstick for the async calls below.
void BM_PlainCall(benchmark::State& state) {
    int value = 0;
    for (auto _ : state) {
        value = AddOne(value);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_PlainCall);

// An async call that completes at once, its result read from the handle.
void BM_AsyncCallCompletingAtOnce(benchmark::State& state) {
    int value = 0;
    const auto before = Bench::Allocations();
    for (auto _ : state) {
        value = AddOneAsync(value).GetResult();
        benchmark::DoNotOptimize(value);
    }
    Bench::ReportAllocationsPerIteration(state, before);
}
BENCHMARK(BM_AsyncCallCompletingAtOnce);

Task<> AwaitCallsInLoop(benchmark::State* state) {
    int value = 0;
    for (auto _ : *state) {
        value = co_await AddOneAsync(value);
        benchmark::DoNotOptimize(value);
    }
}

// The same call awaited by a coroutine: the await itself costs no allocation.
void BM_AwaitAsyncCallCompletingAtOnce(benchmark::State& state) {
    const auto before = Bench::Allocations();
    AwaitCallsInLoop(&state).GetResult();
    Bench::ReportAllocationsPerIteration(state, before);
}
BENCHMARK(BM_AwaitAsyncCallCompletingAtOnce);

// ---- awaits that suspend

Task<int> Relay(Task<int> awaited) {
    co_return co_await awaited;
}

// An async call suspends on a source, and its awaiter resumes when the source completes: one
// allocation for the source, one for the frame.
void BM_AsyncCallResumedBySource(benchmark::State& state) {
    int value = 0;
    const auto before = Bench::Allocations();
    for (auto _ : state) {
        CompletionSource<int> source;
        auto relayed = Relay(source.Task());
        source.TrySetResult(value);
        value = relayed.GetResult() + 1;
        benchmark::DoNotOptimize(value);
    }
    Bench::ReportAllocationsPerIteration(state, before);
}
BENCHMARK(BM_AsyncCallResumedBySource);

struct Channel {
    CompletionSource<int> source;
};

Task<> Consume(Channel* channel, std::int64_t* sum) {
    for (;;) *sum += co_await channel->source.Task();
}

// One iteration: a fresh source replaces the awaited one, is completed, and the awaiting coroutine
// resumes inline, loops and suspends on the next source.
void BM_ResumeAwaiterOfCompletedSource(benchmark::State& state) {
    std::int64_t sum = 0;
    Channel channel;
    Consume(&channel, &sum).ForgetQuietly();
    int i = 0;
    const auto before = Bench::Allocations();
    for (auto _ : state) {
        auto completed = std::exchange(channel.source, CompletionSource<int>());
        completed.TrySetResult(++i);
    }
    Bench::ReportAllocationsPerIteration(state, before);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_ResumeAwaiterOfCompletedSource);

Task<> AwaitCompletedInLoop(benchmark::State* state, Task<int> completed) {
    std::int64_t sum = 0;
    for (auto _ : *state) {
        sum += co_await completed;
        benchmark::DoNotOptimize(sum);
    }
}

void BM_AwaitCompletedTask(benchmark::State& state) {
    auto completed = FromResult(1);
    const auto before = Bench::Allocations();
    AwaitCompletedInLoop(&state, completed).GetResult();
    Bench::ReportAllocationsPerIteration(state, before);
}
BENCHMARK(BM_AwaitCompletedTask);

Task<> Sleep(Task<> wait) {
    co_await wait;
}

// A frame in which nothing is due: the delays sit in their heap, each predicate is checked once.
void BM_FrameWithPendingWaits(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    BenchLoop loop;
    int checks = 0;
    for (int i = 0; i < count; ++i) {
        Sleep(Delay(std::chrono::seconds(1000 + i))).ForgetQuietly();
        Sleep(WaitUntil([&checks] { return ++checks < 0; })).ForgetQuietly();
    }
    loop.Frame();
    const auto before = Bench::Allocations();
    for (auto _ : state) loop.Frame();
    Bench::ReportAllocationsPerIteration(state, before);
    state.counters["pending"] = static_cast<double>(Scheduler::PendingCount());
    benchmark::DoNotOptimize(checks);
}
BENCHMARK(BM_FrameWithPendingWaits)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Delays that end one after another: each frame resumes a few coroutines, which wait again.
Task<> Tick(int period) {
    for (;;) co_await DelayFrame(period);
}

void BM_FrameResumingDelays(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    BenchLoop loop;
    for (int i = 0; i < count; ++i) Tick(1 + i % 100).ForgetQuietly();
    const auto before = Bench::Allocations();
    for (auto _ : state) loop.Frame();
    Bench::ReportAllocationsPerIteration(state, before);
}
BENCHMARK(BM_FrameResumingDelays)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
