#include "ui/components/particles_camera_installer.h"

namespace UI::Components {

void ParticlesCameraInstaller::InstallBindings(Di::Container& container) {
    // Get() throws for a camera that is gone, rather than binding nothing.
    container.Bind<ParticleCamera>().FromInstance(Engine::StrongRef(particleCamera.Get()));
}

}  // namespace UI::Components
