#pragma once
#include <cstdint>

namespace Async {

// The phases of one frame of the player loop, in the order they run.
enum class PlayerLoopTiming : std::uint8_t {
    Input,        // input events, results posted from other threads
    FixedUpdate,  // runs once per physics step (zero or more times a frame)
    Update,
    LateUpdate,
    EndOfFrame,
};

inline constexpr int PlayerLoopTimingCount = 5;

// What the async layer reads of the loop's clock. Installed by the engine's player loop.
class ILoopTime {
  public:
    virtual ~ILoopTime() = default;
    virtual double Time() const = 0;          // scaled seconds since start
    virtual double UnscaledTime() const = 0;  // unscaled seconds since start
    virtual std::int64_t FrameCount() const = 0;
};

}  // namespace Async
