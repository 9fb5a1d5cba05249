#pragma once
// Puts the camera on its object on top of whatever camera is the main camera: once a frame it
// joins the main camera's stack as an overlay, and renders as a base camera of its own while there
// is no main camera to join (one that renders into a texture, such as an off-screen preview, is
// never joined).
#include "engine/objects/component.h"
#include "engine/objects/ref.h"
#include "engine/rendering/camera.h"

namespace Cameras {

class StackCamera final : public Engine::Cloneable<StackCamera> {
  public:
    StackCamera() = default;
    // A main camera to start from, as if already joined.
    explicit StackCamera(Engine::Ref<Engine::Camera> mainCamera) : _mainCamera(std::move(mainCamera)) {}

    const Engine::Ref<Engine::Camera>& MainCamera() const noexcept { return _mainCamera; }
    const Engine::Ref<Engine::Camera>& ObjectCamera() const noexcept { return _camera; }

  protected:
    void Start() override;
    void Update() override;

  private:
    Engine::Ref<Engine::Camera> _camera;
    Engine::Ref<Engine::Camera> _mainCamera;
};

}  // namespace Cameras
