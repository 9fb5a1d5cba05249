#pragma once
// The handle of a scheduled job. Copies share the job.
//
// Complete waits for the job on the calling thread (which helps to run it) and rethrows the first
// exception a batch threw; the batches not started after a failure are skipped. When the last
// handle of a job goes without Complete, the batches not yet started are cancelled and the call
// waits for those running, so no job outlives its owner; an error nobody read is logged then.
// Handles belong to the main thread.
#include <memory>

namespace Engine::Jobs {

namespace Detail {
struct JobState;
}

class JobHandle {
  public:
    // No job: complete.
    JobHandle() = default;

    void Complete() const;
    bool IsCompleted() const;

  private:
    friend struct Detail::JobState;
    explicit JobHandle(std::shared_ptr<Detail::JobState> state) : _state(std::move(state)) {}

    std::shared_ptr<Detail::JobState> _state;
};

}  // namespace Engine::Jobs
