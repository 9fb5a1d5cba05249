// Speed of the parallel loop: one soft-body-sized step (20,000 vertices in batches of 64) as a
// scheduled job, against the same loop run straight on the main thread over plain arrays, which
// is bound by memory bandwidth. The goal is the job within twice the plain loop's time.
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

// displaced = cache + velocity × dt, velocity damped: three buffers read, two written.
inline void Advance(const Vector3* cache, Vector3* velocities, Vector3* displaced, int i) {
    velocities[i] = velocities[i] * 0.98f;
    displaced[i] = cache[i] + velocities[i] * kStep;
}

struct AdvanceJob {
    NativeArray<Vector3> cache, velocities, displaced;
    void Execute(int i) {
        Advance(cache.AsSpan().data(), velocities.AsSpan().data(), displaced.AsSpan().data(), i);
    }
};

// The same, reading the spans once per batch as a hand-tuned job would.
struct AdvanceSpansJob {
    Vector3* cache;
    Vector3* velocities;
    Vector3* displaced;
    void Execute(int i) { Advance(cache, velocities, displaced, i); }
};

std::vector<Vector3> Start() {
    std::vector<Vector3> v;
    for (int i = 0; i < kVertices; ++i) v.emplace_back(i * 0.001f, 1.f, -i * 0.002f);
    return v;
}

void BM_PlainLoop(benchmark::State& state) {
    auto cache = Start(), velocities = Start(), displaced = std::vector<Vector3>(kVertices);
    for (auto _ : state) {
        for (int i = 0; i < kVertices; ++i) Advance(cache.data(), velocities.data(), displaced.data(), i);
        benchmark::DoNotOptimize(displaced.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMicrosecond);

void BM_ParallelForNativeArrays(benchmark::State& state) {
    NativeArray<Vector3> cache(Start(), Allocator::Persistent), velocities(Start(), Allocator::Persistent),
        displaced(kVertices, Allocator::Persistent);
    for (auto _ : state) {
        Schedule(AdvanceJob{cache, velocities, displaced}, kVertices, kBatch).Complete();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ParallelForNativeArrays)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ParallelForSpans(benchmark::State& state) {
    NativeArray<Vector3> cache(Start(), Allocator::Persistent), velocities(Start(), Allocator::Persistent),
        displaced(kVertices, Allocator::Persistent);
    for (auto _ : state) {
        Schedule(
            AdvanceSpansJob{cache.AsSpan().data(), velocities.AsSpan().data(), displaced.AsSpan().data()},
            kVertices, kBatch)
            .Complete();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ParallelForSpans)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
