#pragma once
// A player loop on a virtual clock for tests: frames advance only when the test steps them.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/clock.h"
#include "engine/player_loop.h"
#include "engine/wall_clock.h"

namespace Engine::Testing {

class VirtualLoop {
  public:
    static constexpr double kFrame = 1.0 / 60.0;

    VirtualLoop() : _clock(std::make_shared<VirtualClock>()), _loop(std::make_unique<PlayerLoop>(_clock)) {}
    ~VirtualLoop() {
        _loop.reset();
        WallClock::Reset();
    }

    PlayerLoop& Loop() { return *_loop; }
    VirtualClock& Clock() { return *_clock; }

    void RunFrame(double delta = kFrame) { _loop->Step(delta); }
    void RunFrames(int count, double delta = kFrame) {
        for (int i = 0; i < count; ++i) _loop->Step(delta);
    }
    // Frames until `seconds` of clock time have passed.
    void RunFor(double seconds, double delta = kFrame) {
        double end = _clock->Now() + seconds - 1e-9;
        while (_clock->Now() < end) _loop->Step(delta);
    }
    // Frames until the condition holds; throws when it does not within `maxFrames`.
    void RunUntil(const std::function<bool()>& condition, int maxFrames = 10'000, double delta = kFrame) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return;
            _loop->Step(delta);
        }
        if (!condition())
            throw std::runtime_error("RunUntil: condition not met in " + std::to_string(maxFrames) +
                                     " frames");
    }

  private:
    std::shared_ptr<VirtualClock> _clock;
    std::unique_ptr<PlayerLoop> _loop;
};

}  // namespace Engine::Testing
