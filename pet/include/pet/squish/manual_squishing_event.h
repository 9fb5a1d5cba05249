#pragma once
#include "engine/math/vector2.h"

namespace Game::Squishing {

// A finger that started or ended squishing the body.
struct ManualSquishingEvent {
    int pointerId = 0;
    Engine::Vector2 screenPos;
    Engine::Vector2 delta;
    int verticesGroupId = 0;
};

}  // namespace Game::Squishing
