#pragma once
// The player loop: one main thread, frames of ordered phases. Systems (component updates, tick
// managers, the async scheduler) register per phase with an order; lower orders run first.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "async/player_loop_timing.h"
#include "engine/clock.h"

namespace Engine {

using LoopPhase = Async::PlayerLoopTiming;

// Where the built-in systems sit inside a phase.
namespace SystemOrder {
inline constexpr int Components = -200;
inline constexpr int Tickables = -100;
inline constexpr int Async = 0;
inline constexpr int DataBinders = 100;
inline constexpr int Destruction = 200;
}  // namespace SystemOrder

struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    double time = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    std::int64_t frameCount = 0;
    float timeScale = 1;
    int targetFrameRate = 60;
    bool inFixedTimeStep = false;
};

class PlayerLoop {
  public:
    using SystemId = std::uint64_t;

    // The new loop becomes the current one (what Time and the async layer read) until it is
    // destroyed. Pending async waits are abandoned when the loop goes.
    explicit PlayerLoop(std::shared_ptr<IClock> clock);
    ~PlayerLoop();
    PlayerLoop(const PlayerLoop&) = delete;
    PlayerLoop& operator=(const PlayerLoop&) = delete;

    static PlayerLoop* Current();

    SystemId AddSystem(LoopPhase phase, int order, std::function<void()> system);
    void RemoveSystem(SystemId id);

    // One frame with the delta read from the clock.
    void RunFrame();
    // Virtual clocks only: advances the clock by `seconds` and runs one frame.
    void Step(double seconds);
    // Real clocks: runs paced frames until `keepRunning` says stop or Quit is requested.
    void Run(const std::function<bool()>& keepRunning);

    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }

    TimeState& State() { return _time; }
    const TimeState& State() const { return _time; }
    const IClock& Clock() const { return *_clock; }
    double StartTime() const { return _startTime; }

  private:
    struct System {
        SystemId id;
        LoopPhase phase;
        int order;
        std::shared_ptr<std::function<void()>> fn;
    };
    class LoopTime;

    void RunPhase(LoopPhase phase);

    std::shared_ptr<IClock> _clock;
    std::unique_ptr<LoopTime> _loopTime;
    TimeState _time;
    std::vector<System> _systems;
    SystemId _nextId = 1;
    double _startTime = 0;
    double _lastFrameTime = 0;
    double _fixedAccumulator = 0;
    bool _started = false;
    bool _quitRequested = false;
    PlayerLoop* _previous = nullptr;
};

}  // namespace Engine
