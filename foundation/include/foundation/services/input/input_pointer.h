#pragma once
#include "engine/math/vector3.h"

namespace Services::Input {

// One pointer sample: a finger (its id) or the mouse (-1), in screen pixels.
struct InputPointer {
    int Id = 0;
    Engine::Vector3 Position;
    Engine::Vector3 Delta;  // since the previous sample of the same pointer; zero on down and up
};

}  // namespace Services::Input
