#pragma once
// What a scheduled job shares between its handles and the worker threads.
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>

#include "engine/jobs/job_handle.h"
#include "engine/jobs/parallel_for.h"

namespace Engine::Jobs::Detail {

// The batches and their outcome. Runners hold it too, so a late runner never meets freed memory.
struct JobBatches {
    JobBatches(std::shared_ptr<void> job, RunBatch run, int length, int batch);

    // Takes batches until none is left; the thread that completes the job calls it too, so the
    // work goes on without waiting for sleeping workers to wake.
    void RunBatches() noexcept;
    // Takes what is left, then waits for the batches running on other threads.
    void Finish() noexcept;

    std::shared_ptr<void> job;
    RunBatch run;
    int length;
    int batch;
    int batchCount;

    // Apart from each other: every batch touches them, from every thread. The release/acquire
    // pairs on `published` and `finished` order the caller's writes before the batches and the
    // batches' writes before Complete returns in a way ThreadSanitizer sees: the hand-over inside
    // the prebuilt TBB library is invisible to it.
    alignas(64) std::atomic<bool> stop{false};
    alignas(64) std::atomic<int> published{0};
    alignas(64) std::atomic<int> next{0};
    alignas(64) std::atomic<int> finished{0};
    std::mutex errorMutex;
    std::exception_ptr error;

  private:
    void RunOne(int index) noexcept;
};

// The handles' side: lives on the main thread.
struct JobState {
    explicit JobState(std::shared_ptr<JobBatches> batches_) : batches(std::move(batches_)) {}
    ~JobState();

    static JobHandle MakeHandle(std::shared_ptr<JobState> state) { return JobHandle(std::move(state)); }

    std::shared_ptr<JobBatches> batches;
    bool errorRead = false;
};

}  // namespace Engine::Jobs::Detail
