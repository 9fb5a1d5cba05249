#include "engine/jobs/parallel_for.h"

#include <tbb/task_arena.h>

#include <algorithm>
#include <string>

#include "engine/exceptions.h"
#include "engine/log.h"
#include "job_state.h"

namespace Engine::Jobs {

namespace {
std::atomic<bool> singleThreaded{false};

// One arena for the process's life: entering TBB's implicit arena from the main thread for each
// job would set up and tear down its worker claim every time.
tbb::task_arena& Arena() {
    static tbb::task_arena arena;
    return arena;
}
}  // namespace

void SetSingleThreaded(bool value) {
    singleThreaded.store(value);
}
bool IsSingleThreaded() {
    return singleThreaded.load();
}

namespace Detail {

JobState::JobState(std::shared_ptr<void> job_, RunBatch run_, int length_, int batch_)
    : job(std::move(job_)),
      run(run_),
      length(length_),
      batch(batch_),
      batchCount(length_ == 0 ? 0 : (length_ - 1) / batch_ + 1) {}

JobState::~JobState() {
    if (!waited) {
        stop.store(true);
        Wait();
    }
    if (error && !errorRead) Debug::LogException(error);
}

void JobState::RunOne(int index) noexcept {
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

void JobState::Start() {
    started = true;
    published.store(1, std::memory_order_release);
    if (IsSingleThreaded()) {
        RunBatches();
        return;
    }
    // Each runner takes the next batch until none is left: batches are handed out by our own
    // counter, so TBB only provides the threads, and the thread that completes the job takes
    // batches too instead of waiting for sleeping workers to wake.
    auto& arena = Arena();
    const int runners = std::min(batchCount, arena.max_concurrency());
    arena.execute([&] {
        for (int r = 0; r < runners; ++r) group.run([this] { RunBatches(); });
    });
}

void JobState::RunBatches() noexcept {
    (void)published.load(std::memory_order_acquire);
    int done = 0;
    for (int i = next.fetch_add(1, std::memory_order_relaxed); i < batchCount;
         i = next.fetch_add(1, std::memory_order_relaxed)) {
        RunOne(i);
        ++done;
    }
    if (done > 0) finished.fetch_add(done, std::memory_order_acq_rel);
}

void JobState::Wait() {
    if (waited) return;
    waited = true;
    if (started) {
        RunBatches();
        // Every batch is taken: runners that have not started yet are not needed.
        group.cancel();
        Arena().execute([this] { group.wait(); });
    }
    (void)finished.load(std::memory_order_acquire);
}

JobHandle ScheduleBatches(std::shared_ptr<void> job, RunBatch run, int arrayLength, int innerloopBatchCount) {
    if (arrayLength < 0)
        throw System::ArgumentOutOfRangeException("Schedule: a negative array length (" +
                                                  std::to_string(arrayLength) + ")");
    if (innerloopBatchCount < 1)
        throw System::ArgumentOutOfRangeException("Schedule: a batch count below 1 (" +
                                                  std::to_string(innerloopBatchCount) + ")");
    auto state = std::make_shared<JobState>(std::move(job), run, arrayLength, innerloopBatchCount);
    state->Start();
    return JobState::MakeHandle(std::move(state));
}

}  // namespace Detail

void JobHandle::Complete() const {
    if (!_state) return;
    _state->Wait();
    std::exception_ptr error;
    {
        std::lock_guard lock(_state->errorMutex);
        error = _state->error;
    }
    if (error) {
        _state->errorRead = true;
        std::rethrow_exception(error);
    }
}

bool JobHandle::IsCompleted() const {
    if (!_state || _state->waited) return true;
    return _state->finished.load(std::memory_order_acquire) >= _state->batchCount;
}

}  // namespace Engine::Jobs
