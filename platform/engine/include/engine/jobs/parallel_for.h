#pragma once
// Parallel loops over N indices on the worker threads (oneTBB).
//
//     struct Scale {
//         Jobs::NativeArray<float> values;
//         float factor;
//         void Execute(int index) { values[index] *= factor; }
//     };
//     auto handle = Jobs::Schedule(Scale{values, 2}, values.Length(), 64);
//     …
//     handle.Complete();
//
// The job is copied once and Execute runs for every index, in batches of `innerloopBatchCount`
// consecutive indices, concurrently on several threads: Execute may write only what belongs to
// its index. The indices of one batch run in order on one thread.
//
// Single-threaded mode (for deterministic runs) executes every batch in index order inside
// Schedule, on the calling thread; an error still waits for Complete.
#include <concepts>
#include <memory>
#include <utility>

#include "engine/jobs/job_handle.h"

namespace Engine::Jobs {

template <class Job>
concept IJobParallelFor = std::copy_constructible<Job> && requires(Job& job, int index) {
    job.Execute(index);
};

namespace Detail {
using RunBatch = void (*)(void* job, int begin, int end);
JobHandle ScheduleBatches(std::shared_ptr<void> job, RunBatch run, int arrayLength, int innerloopBatchCount);
}  // namespace Detail

// Throws System::ArgumentOutOfRangeException for a negative length or a batch count below 1.
template <IJobParallelFor Job>
JobHandle Schedule(Job job, int arrayLength, int innerloopBatchCount) {
    auto owned = std::make_shared<Job>(std::move(job));
    return Detail::ScheduleBatches(
        owned,
        [](void* state, int begin, int end) {
            auto& self = *static_cast<Job*>(state);
            for (int i = begin; i < end; ++i) self.Execute(i);
        },
        arrayLength, innerloopBatchCount);
}

// Every index at once on the calling thread.
template <IJobParallelFor Job>
void Run(Job job, int arrayLength) {
    for (int i = 0; i < arrayLength; ++i) job.Execute(i);
}

// Process-wide switch.
void SetSingleThreaded(bool singleThreaded);
bool IsSingleThreaded();

// Single-threaded while it lives; the mode before comes back after.
class ScopedSingleThreaded {
  public:
    ScopedSingleThreaded() : _before(IsSingleThreaded()) { SetSingleThreaded(true); }
    ~ScopedSingleThreaded() { SetSingleThreaded(_before); }
    ScopedSingleThreaded(const ScopedSingleThreaded&) = delete;
    ScopedSingleThreaded& operator=(const ScopedSingleThreaded&) = delete;

  private:
    bool _before;
};

}  // namespace Engine::Jobs
