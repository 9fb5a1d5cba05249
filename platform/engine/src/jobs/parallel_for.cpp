#include "engine/jobs/parallel_for.h"

#include <tbb/task_arena.h>

#include <algorithm>
#include <deque>
#include <mutex>
#include <string>

#include "engine/exceptions.h"
#include "engine/log.h"
#include "job_state.h"

namespace Engine::Jobs {

namespace {

std::atomic<bool> singleThreaded{false};

// One arena for the process's life: entering TBB's implicit arena from the main thread for each
// job would set up and tear down its worker claim every time. Runners carry no data of their own:
// each takes the oldest waiting job under the lock, so the job reaches the worker by a hand-over
// ThreadSanitizer sees; any runner may serve any job. Never destroyed, since workers may still
// run while static objects go at exit.
struct Runners {
    tbb::task_arena arena;
    std::mutex mutex;
    std::deque<std::shared_ptr<Detail::JobBatches>> waiting;
};

Runners& Shared() {
    static Runners* const runners = new Runners;
    return *runners;
}

void RunWaitingJob() {
    auto& shared = Shared();
    std::shared_ptr<Detail::JobBatches> batches;
    {
        std::lock_guard lock(shared.mutex);
        if (shared.waiting.empty()) return;
        batches = std::move(shared.waiting.front());
        shared.waiting.pop_front();
    }
    batches->RunBatches();
}

}  // namespace

void SetSingleThreaded(bool value) {
    singleThreaded.store(value);
}
bool IsSingleThreaded() {
    return singleThreaded.load();
}

namespace Detail {

JobBatches::JobBatches(std::shared_ptr<void> job_, RunBatch run_, int length_, int batch_)
    : job(std::move(job_)),
      run(run_),
      length(length_),
      batch(batch_),
      batchCount(length_ == 0 ? 0 : (length_ - 1) / batch_ + 1) {}

void JobBatches::RunOne(int index) noexcept {
    if (stop.load(std::memory_order_relaxed)) return;
    const int begin = index * batch;
    const int end = std::min(length, begin + batch);
    try {
        run(job.get(), begin, end);
    } catch (...) {
        std::lock_guard lock(errorMutex);
        if (!error) error = std::current_exception();
        stop.store(true);
    }
}

void JobBatches::RunBatches() noexcept {
    (void)published.load(std::memory_order_acquire);
    int done = 0;
    for (int i = next.fetch_add(1, std::memory_order_relaxed); i < batchCount;
         i = next.fetch_add(1, std::memory_order_relaxed)) {
        RunOne(i);
        ++done;
    }
    if (done > 0) {
        finished.fetch_add(done, std::memory_order_acq_rel);
        finished.notify_all();
    }
}

void JobBatches::Finish() noexcept {
    RunBatches();
    for (int seen = finished.load(std::memory_order_acquire); seen < batchCount;
         seen = finished.load(std::memory_order_acquire))
        finished.wait(seen, std::memory_order_acquire);
}

JobState::~JobState() {
    if (batches->finished.load(std::memory_order_acquire) < batches->batchCount) {
        batches->stop.store(true);
        batches->Finish();
    }
    if (batches->error && !errorRead) Debug::LogException(batches->error);
}

JobHandle ScheduleBatches(std::shared_ptr<void> job, RunBatch run, int arrayLength, int innerloopBatchCount) {
    if (arrayLength < 0)
        throw System::ArgumentOutOfRangeException("Schedule: a negative array length (" +
                                                  std::to_string(arrayLength) + ")");
    if (innerloopBatchCount < 1)
        throw System::ArgumentOutOfRangeException("Schedule: a batch count below 1 (" +
                                                  std::to_string(innerloopBatchCount) + ")");
    auto batches = std::make_shared<JobBatches>(std::move(job), run, arrayLength, innerloopBatchCount);
    batches->published.store(1, std::memory_order_release);
    if (IsSingleThreaded()) {
        batches->RunBatches();
    } else {
        // Batches are handed out by the job's own counter: TBB only provides the threads.
        auto& shared = Shared();
        const int runners = std::min(batches->batchCount, shared.arena.max_concurrency());
        {
            std::lock_guard lock(shared.mutex);
            shared.waiting.insert(shared.waiting.end(), static_cast<std::size_t>(runners), batches);
        }
        for (int r = 0; r < runners; ++r) shared.arena.enqueue(RunWaitingJob);
    }
    return JobState::MakeHandle(std::make_shared<JobState>(std::move(batches)));
}

}  // namespace Detail

void JobHandle::Complete() const {
    if (!_state) return;
    auto& batches = *_state->batches;
    batches.Finish();
    std::exception_ptr error;
    {
        std::lock_guard lock(batches.errorMutex);
        error = batches.error;
    }
    if (error) {
        _state->errorRead = true;
        std::rethrow_exception(error);
    }
}

bool JobHandle::IsCompleted() const {
    return !_state ||
           _state->batches->finished.load(std::memory_order_acquire) >= _state->batches->batchCount;
}

}  // namespace Engine::Jobs
