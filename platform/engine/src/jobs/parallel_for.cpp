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
}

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
        for (int i = 0; i < batchCount; ++i) RunOne(i);
        finished.store(batchCount, std::memory_order_release);
        return;
    }
    // Each runner takes the next batch until none is left: batches are handed out by our own
    // counter, so TBB only provides the threads.
    const int runners = std::min(batchCount, tbb::this_task_arena::max_concurrency());
    for (int r = 0; r < runners; ++r)
        group.run([this] {
            (void)published.load(std::memory_order_acquire);
            for (int i = next.fetch_add(1, std::memory_order_relaxed); i < batchCount;
                 i = next.fetch_add(1, std::memory_order_relaxed)) {
                RunOne(i);
                finished.fetch_add(1, std::memory_order_acq_rel);
            }
        });
}

void JobState::Wait() {
    if (waited) return;
    waited = true;
    if (started) group.wait();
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
