// Speed of the parallel loop: one soft-body-sized step (20,000 vertices in batches of 64) as a
// scheduled job, against the same loop run straight on the main thread. The goal is the job
// within twice the plain loop's memory-bandwidth time: the "Cold" runs start each pass with the
// buffers out of the caches (as after a frame's other work), the others with them warm.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/jobs/native_array.h"
#include "engine/jobs/parallel_for.h"
#include "engine/math/vector3.h"

namespace {

using namespace Engine;
using namespace Engine::Jobs;

constexpr int kVertices = 20'000;
constexpr int kBatch = 64;
constexpr float kStep = 0.02f;

// displaced = cache + velocity × dt, velocity damped: two buffers read, two written.
inline void Advance(const Vector3* cache, Vector3* velocities, Vector3* displaced, int i) {
    velocities[i] = velocities[i] * 0.98f;
    displaced[i] = cache[i] + velocities[i] * kStep;
}

struct AdvanceJob {
    NativeArray<Vector3> cache, velocities, displaced;
    void Execute(int i) { Advance(&cache[0], &velocities[0], &displaced[0], i); }
};

std::vector<Vector3> Start() {
    std::vector<Vector3> v;
    for (int i = 0; i < kVertices; ++i) v.emplace_back(i * 0.001f, 1.f, -i * 0.002f);
    return v;
}

// Pushes the buffers out of every cache level.
void Evict() {
    static std::vector<char> other(64 << 20);
    for (std::size_t i = 0; i < other.size(); i += 64) other[i] = static_cast<char>(other[i] + 1);
    benchmark::ClobberMemory();
}

template <bool Cold>
void BM_PlainLoop(benchmark::State& state) {
    auto cache = Start(), velocities = Start(), displaced = std::vector<Vector3>(kVertices);
    for (auto _ : state) {
        if (Cold) {
            state.PauseTiming();
            Evict();
            state.ResumeTiming();
        }
        for (int i = 0; i < kVertices; ++i) Advance(cache.data(), velocities.data(), displaced.data(), i);
        benchmark::DoNotOptimize(displaced.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainLoop<false>)->Name("BM_PlainLoop/Warm")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainLoop<true>)->Name("BM_PlainLoop/Cold")->Unit(benchmark::kMicrosecond);

template <bool Cold>
void BM_ParallelFor(benchmark::State& state) {
    NativeArray<Vector3> cache(Start(), Allocator::Persistent), velocities(Start(), Allocator::Persistent),
        displaced(kVertices, Allocator::Persistent);
    for (auto _ : state) {
        if (Cold) {
            state.PauseTiming();
            Evict();
            state.ResumeTiming();
        }
        Schedule(AdvanceJob{cache, velocities, displaced}, kVertices, kBatch).Complete();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ParallelFor<false>)->Name("BM_ParallelFor/Warm")->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ParallelFor<true>)->Name("BM_ParallelFor/Cold")->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
