#pragma once
// Binds the camera that draws the user interface under the id "UICamera", for the canvases of
// the scene (UICameraBinder).
#include "di/container.h"
#include "di/installer.h"
#include "engine/objects/component.h"
#include "engine/objects/ref.h"
#include "engine/rendering/camera.h"

namespace UI::Widgets {

class UICameraInstaller : public Engine::Behaviour, public Di::Installer {
  public:
    static constexpr const char* CameraId = "UICamera";

    explicit UICameraInstaller(Engine::Ref<Engine::Camera> camera) : _camera(std::move(camera)) {}

    void InstallBindings(Di::Container& container) override;

  private:
    Engine::Ref<Engine::Camera> _camera;
};

}  // namespace UI::Widgets
