#pragma once
// What a scheduled job shares between its handles and the worker threads.
#include <tbb/task_group.h>

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>

#include "engine/jobs/job_handle.h"
#include "engine/jobs/parallel_for.h"

namespace Engine::Jobs::Detail {

struct JobState {
    JobState(std::shared_ptr<void> job, RunBatch run, int length, int batch);
    ~JobState();

    static JobHandle MakeHandle(std::shared_ptr<JobState> state) { return JobHandle(std::move(state)); }

    // Runs batch `index`, unless a failure or a cancel came first.
    void RunOne(int index) noexcept;
    void Start();
    // Takes batches until none is left.
    void RunBatches() noexcept;
    void Wait();

    std::shared_ptr<void> job;
    RunBatch run;
    int length;
    int batch;
    int batchCount;

    tbb::task_group group;
    bool started = false;
    bool waited = false;
    bool errorRead = false;
    // Apart from each other: every batch touches them, from every thread.
    alignas(64) std::atomic<bool> stop{false};
    // Release/acquire pairs that order the main thread's writes before the batches and the
    // batches' writes before Complete returns, in a way ThreadSanitizer sees: the hand-over
    // inside the prebuilt TBB library is invisible to it.
    alignas(64) std::atomic<int> published{0};
    alignas(64) std::atomic<int> next{0};
    alignas(64) std::atomic<int> finished{0};
    std::mutex errorMutex;
    std::exception_ptr error;
};

}  // namespace Engine::Jobs::Detail
