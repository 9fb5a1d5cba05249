/*
 * Drives the engine frame by frame: reads the clock, updates the time values, then runs the
 * registered systems phase by phase. Systems sit in one list sorted by phase and order, and the
 * async scheduler is hooked in as a system in its phases. Loops nest through g_current: a new one
 * takes over the scheduler, and destroying it hands control back to the previous one.
 */
#include "engine/player_loop.h"

#include <algorithm>
#include <stdexcept>
#include <thread>

#include "async/main_thread.h"
#include "async/scheduler.h"
#include "async/unobserved.h"
#include "engine/log.h"

namespace Engine {

namespace {
PlayerLoop* g_current = nullptr;

// Physics steps per frame are bounded so that a long stall does not turn into a burst of steps.
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

class PlayerLoop::LoopTime final : public Async::ILoopTime {
  public:
    // Keeps a reference to the loop, so the scheduler reads current values; the scheduler must be
    // detached before the loop goes away.
    explicit LoopTime(const PlayerLoop& loop) : _loop(loop) {}
    double Time() const override { return _loop._time.time; }
    double UnscaledTime() const override { return _loop._time.unscaledTime; }
    std::int64_t FrameCount() const override { return _loop._time.frameCount; }

  private:
    const PlayerLoop& _loop;
};

PlayerLoop::PlayerLoop(std::shared_ptr<IClock> clock)
    : _clock(std::move(clock)), _loopTime(std::make_unique<LoopTime>(*this)) {
    if (!_clock) throw std::invalid_argument("PlayerLoop needs a clock");
    _startTime = _clock->Now();
    _lastFrameTime = _startTime;
    _previous = g_current;
    g_current = this;
    Async::MainThread::BindToCurrentThread();
    Async::Scheduler::Attach(_loopTime.get());
    Async::SetUnobservedExceptionHandler([](std::exception_ptr error) {
        Debug::LogError("Unobserved task exception: " + Debug::Describe(error));
    });
    for (int phase = 0; phase < Async::PlayerLoopTimingCount; ++phase) {
        auto timing = static_cast<LoopPhase>(phase);
        // The cast relies on the async timings having the same numbers as the LoopPhase values.
        AddSystem(timing, SystemOrder::Async, [timing] { Async::Scheduler::RunPhase(timing); });
    }
}

PlayerLoop::~PlayerLoop() {
    // Pending waits die with the loop (their coroutine frames are released, nothing resumes).
    Async::Scheduler::Detach();
    if (g_current == this) g_current = _previous;
    if (g_current) Async::Scheduler::Attach(g_current->_loopTime.get());
}

PlayerLoop* PlayerLoop::Current() {
    return g_current;
}

PlayerLoop::SystemId PlayerLoop::AddSystem(LoopPhase phase, int order, std::function<void()> system) {
    SystemId id = _nextId++;
    // The shared pointer keeps a function alive while it runs, even if it removes its own system,
    // and serves as its identity in RunPhase.
    System entry{id, phase, order, std::make_shared<std::function<void()>>(std::move(system))};
    // Stable: systems of one order run in the order they were added.
    auto at = std::upper_bound(_systems.begin(), _systems.end(), entry, [](const System& a, const System& b) {
        return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
    });
    _systems.insert(at, std::move(entry));
    return id;
}

void PlayerLoop::RemoveSystem(SystemId id) {
    std::erase_if(_systems, [id](const System& s) { return s.id == id; });
}

void PlayerLoop::RunPhase(LoopPhase phase) {
    // Snapshot: a system may add or remove systems while it runs.
    std::vector<std::shared_ptr<std::function<void()>>> due;
    for (const auto& s : _systems)
        if (s.phase == phase) due.push_back(s.fn);
    for (const auto& fn : due) {
        // A system removed by an earlier one in this pass is not run; one added during the pass
        // waits for the next run of its phase.
        bool stillThere =
            std::any_of(_systems.begin(), _systems.end(), [&](const System& s) { return s.fn == fn; });
        if (stillThere) (*fn)();
    }
}

void PlayerLoop::RunFrame() {
    double now = _clock->Now();
    // The first frame has a delta of 0, and so does a frame in which the clock went backwards.
    double unscaled = _started ? std::max(0.0, now - _lastFrameTime) : 0.0;
    _started = true;
    _lastFrameTime = now;

    // The cap applies before the time scale: a 2 s stall with a maximum of 0.1 and scale 0.5
    // advances game time by 0.05. The unscaled values keep the full 2 s.
    double scaled = std::min(unscaled, static_cast<double>(_time.maximumDeltaTime)) * _time.timeScale;
    _time.unscaledDeltaTime = static_cast<float>(unscaled);
    _time.deltaTime = static_cast<float>(scaled);
    _time.unscaledTime += unscaled;
    _time.time += scaled;
    ++_time.frameCount;

    Async::MainThread::Drain();
    RunPhase(LoopPhase::Input);

    _fixedAccumulator += scaled;
    int steps = 0;
    const float frameDelta = _time.deltaTime;
    // Leftover time carries over: a 0.05 s frame with 0.02 s steps runs two and keeps 0.01. The
    // small tolerance stops rounding from delaying a step that is just due.
    while (_time.fixedDeltaTime > 0 && _fixedAccumulator + 1e-9 >= _time.fixedDeltaTime) {
        _fixedAccumulator -= _time.fixedDeltaTime;
        if (++steps > kMaxFixedStepsPerFrame) {
            // When a ninth step is due, it is not run and the remaining backlog is discarded, so
            // simulated time falls behind game time.
            _fixedAccumulator = 0;
            break;
        }
        _time.fixedTime += _time.fixedDeltaTime;
        _time.inFixedTimeStep = true;
        // Systems in a fixed step see the fixed length as deltaTime; the frame's own value is
        // restored for Update.
        _time.deltaTime = _time.fixedDeltaTime;
        RunPhase(LoopPhase::FixedUpdate);
        _time.inFixedTimeStep = false;
        _time.deltaTime = frameDelta;
    }

    RunPhase(LoopPhase::Update);
    RunPhase(LoopPhase::LateUpdate);
    RunPhase(LoopPhase::EndOfFrame);
}

void PlayerLoop::Step(double seconds) {
    auto* virtualClock = dynamic_cast<VirtualClock*>(_clock.get());
    if (!virtualClock) throw std::logic_error("PlayerLoop::Step needs a virtual clock");
    virtualClock->Advance(seconds);
    RunFrame();
}

void PlayerLoop::Run(const std::function<bool()>& keepRunning) {
    // An empty predicate means running until quit is requested.
    while (!_quitRequested && (!keepRunning || keepRunning())) {
        double frameStart = _clock->Now();
        RunFrame();
        if (_clock->IsReal()) {
            int fps = _time.targetFrameRate > 0 ? _time.targetFrameRate : 60;
            // Counted from the frame's start, so work time is deducted: at 60 fps a 10 ms frame
            // sleeps about 6.7 ms.
            double wait = frameStart + 1.0 / fps - _clock->Now();
            if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        }
    }
}

}  // namespace Engine
