#pragma once
// A player loop on a virtual clock for the async tests: binds the main thread, attaches itself,
// and runs the phases of a frame in order. Detaches (abandoning pending waits) when destroyed.
#include <cstdint>
#include <functional>

#include "async/main_thread.h"
#include "async/player_loop_timing.h"
#include "async/scheduler.h"

namespace Async::Testing {

class FakeLoop : public ILoopTime {
  public:
    FakeLoop() {
        MainThread::BindToCurrentThread();
        Scheduler::Attach(this);
    }
    ~FakeLoop() override {
        MainThread::Drain();
        Scheduler::Detach();
    }
    FakeLoop(const FakeLoop&) = delete;
    FakeLoop& operator=(const FakeLoop&) = delete;

    double Time() const override { return _time; }
    double UnscaledTime() const override { return _unscaledTime; }
    std::int64_t FrameCount() const override { return _frame; }

    // Called at the start of each phase, before the scheduler runs it.
    std::function<void(PlayerLoopTiming)> onPhase;

    // One frame: the clock advances, then input (with the posted work), the physics steps, update,
    // late update and end of frame.
    void Frame(double deltaTime = 1.0 / 60, double timeScale = 1.0, int physicsSteps = 1) {
        ++_frame;
        _unscaledTime += deltaTime;
        _time += deltaTime * timeScale;
        MainThread::Drain();
        Phase(PlayerLoopTiming::Input);
        for (int i = 0; i < physicsSteps; ++i) Phase(PlayerLoopTiming::FixedUpdate);
        Phase(PlayerLoopTiming::Update);
        Phase(PlayerLoopTiming::LateUpdate);
        Phase(PlayerLoopTiming::EndOfFrame);
    }
    void Frames(int count, double deltaTime = 1.0 / 60, double timeScale = 1.0) {
        for (int i = 0; i < count; ++i) Frame(deltaTime, timeScale);
    }

  private:
    void Phase(PlayerLoopTiming timing) {
        if (onPhase) onPhase(timing);
        Scheduler::RunPhase(timing);
    }

    double _time = 0;
    double _unscaledTime = 0;
    std::int64_t _frame = 0;
};

}  // namespace Async::Testing
