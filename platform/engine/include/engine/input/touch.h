#pragma once
// One finger on the screen as the input system reports it for the current frame.
#include <cstdint>

#include "engine/math/vector2.h"

namespace Engine::Input {

enum class TouchPhase : std::uint8_t {
    Began,       // the finger touched the screen this frame
    Moved,       // it moved since the previous frame
    Stationary,  // it is down and did not move
    Ended,       // it was lifted this frame (reported for that one frame)
    Canceled,    // the system stopped tracking it (reported for that one frame)
};

const char* ToString(TouchPhase phase);

struct Touch {
    int fingerId = 0;
    // Screen pixels, origin at the bottom-left corner, y up.
    Vector2 position;
    // Movement since the previous frame; zero in the frame it began.
    Vector2 deltaPosition;
    // Seconds since the previous report of this touch (0 in the frame it began).
    float deltaTime = 0;
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace Engine::Input
