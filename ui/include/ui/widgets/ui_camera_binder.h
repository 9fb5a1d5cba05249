#pragma once
// Makes the canvas on its object draw through the user-interface camera bound by
// UICameraInstaller, at `planeDistance` in front of it. Needs a Canvas on its object.
#include "di/container.h"
#include "engine/objects/component.h"
#include "engine/objects/ref.h"
#include "engine/rendering/camera.h"

namespace UI::Widgets {

class UICameraBinder : public Engine::Cloneable<UICameraBinder> {
  public:
    explicit UICameraBinder(float planeDistance = 100) : _planeDistance(planeDistance) {}
    UICameraBinder(const UICameraBinder& other) : Cloneable(other), _planeDistance(other._planeDistance) {}

    // Takes the camera bound under "UICamera"; throws Di's resolution error when there is none.
    void Inject(Di::Container& container);

  protected:
    void Awake() override;

  private:
    float _planeDistance;
    Engine::Ref<Engine::Camera> _camera;
};

}  // namespace UI::Widgets
