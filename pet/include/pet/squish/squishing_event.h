#pragma once
#include "engine/math/vector3.h"

namespace Game::Squishing {

// One step in the life of a pinned vertex group.
struct SquishingEvent {
    int verticesGroupId = 0;
    // Mesh-local.
    Engine::Vector3 offset;
    // Change of `offset` since the group's previous event; zero when the group starts or ends.
    Engine::Vector3 offsetDelta;
};

}  // namespace Game::Squishing
