#pragma once
// A spinner: turns its image about the image's own z axis at a constant speed, every frame for as
// long as it is enabled and active. Negative speeds turn clockwise as seen on screen.
#include "engine/objects/component.h"
#include "engine/objects/ref.h"
#include "engine/ui/image.h"

namespace UI::Components {

class SpinAnimationUI : public Engine::Behaviour {
  public:
    explicit SpinAnimationUI(Engine::Ref<Engine::UI::Image> spinnerImage, float speed = -360)
        : speed(speed), spinnerImage(std::move(spinnerImage)) {}

    // Degrees per second (scaled time).
    float speed;
    Engine::Ref<Engine::UI::Image> spinnerImage;

  protected:
    void Update() override;
};

}  // namespace UI::Components
