#pragma once
// Keeps a screen-space UI rectangle over a world object as the main camera sees it: over the
// middle of the first mesh below `target` (so over a bubble that grows and moves within it), or
// over `target` itself while it holds none.
#include "engine/objects/component.h"
#include "engine/objects/ref.h"

namespace App {

class ScreenPointFollower final : public Engine::Behaviour {
  public:
    // Template field.
    Engine::Ref<Engine::Transform> target;

    // Puts the rectangle in place now (the pointer's show may read it within the frame).
    void Follow();

  protected:
    void LateUpdate() override { Follow(); }
};

}  // namespace App
