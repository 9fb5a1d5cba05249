#pragma once
// The mediator between the screens that start and end painting on the pet and the pet view that
// paints. The paint-context and reset streams come with the pet view.
#include "engine/math/vector2.h"

namespace Game::Services::Paint {

class IPaintService {
  public:
    virtual ~IPaintService() = default;

    // Screen pixels; the pet view subtracts its x from and adds its y to every pointer position.
    virtual Engine::Vector2 BrushOffset() const = 0;
    virtual void SetBrushOffset(Engine::Vector2 brushOffset) = 0;
};

}  // namespace Game::Services::Paint
