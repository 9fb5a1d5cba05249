#pragma once
// A component that can veto a raycast hit on the graphics at and below its object: canvas groups
// that do not block raycasts, masks whose rect does not contain the point.
#include "engine/math/vector2.h"

namespace Engine::UI {

class ICanvasRaycastFilter {
  public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 screenPoint) const = 0;
};

}  // namespace Engine::UI
