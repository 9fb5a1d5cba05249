#pragma once
// A scene installer placed beside the particle camera: binds that ParticleCamera as an instance
// in the scene's container, so the particle renderer made there receives it by injection.
#include "di/container.h"
#include "di/installer.h"
#include "engine/objects/component.h"
#include "engine/objects/ref.h"
#include "ui/components/particle_camera.h"

namespace UI::Components {

class ParticlesCameraInstaller : public Engine::Behaviour, public Di::Installer {
  public:
    explicit ParticlesCameraInstaller(Engine::Ref<ParticleCamera> particleCamera)
        : particleCamera(std::move(particleCamera)) {}

    // Throws Engine::MissingReferenceException when the camera is gone.
    void InstallBindings(Di::Container& container) override;

    Engine::Ref<ParticleCamera> particleCamera;
};

}  // namespace UI::Components
