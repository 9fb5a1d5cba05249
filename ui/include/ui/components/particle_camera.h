#pragma once
// The camera that renders a screen's particles into a texture of their own (the reward
// presentation's chest effects). It sits on the camera's object; ParticlesCameraInstaller
// publishes it in its scene's container.
#include "engine/objects/component.h"
#include "engine/objects/ref.h"
#include "engine/rendering/camera.h"

namespace UI::Components {

class ParticleCamera : public Engine::Behaviour {
  public:
    // Without a camera it takes the one on its own object.
    explicit ParticleCamera(Engine::Ref<Engine::Camera> particlesCamera = {})
        : _particlesCamera(std::move(particlesCamera)) {}

    Engine::Ref<Engine::Camera> Camera() const { return _particlesCamera; }

  protected:
    void Awake() override {
        if (!_particlesCamera.IsAssigned()) _particlesCamera = GetComponent<Engine::Camera>();
    }

  private:
    Engine::Ref<Engine::Camera> _particlesCamera;
};

}  // namespace UI::Components
