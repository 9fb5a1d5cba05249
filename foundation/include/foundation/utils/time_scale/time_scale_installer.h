#pragma once
// Gives a container its own TimeScaleManager, made when the container is composed, with the
// installer's initial scale. UpdateTimeScale sets the manager's own scale (for scene events).
#include <memory>

#include "di/installer.h"
#include "foundation/utils/time_scale/time_scale_manager.h"

namespace Utils::TimeScale {

class TimeScaleInstaller final : public Di::Installer {
  public:
    explicit TimeScaleInstaller(float initialTimeScale = 1) : _initialTimeScale(initialTimeScale) {}

    void InstallBindings(Di::Container& container) override;
    // Throws System::InvalidOperationException before InstallBindings or once the container is
    // gone.
    void UpdateTimeScale(float timeScale);

  private:
    float _initialTimeScale;
    std::weak_ptr<Di::Container> _container;
    std::shared_ptr<TimeScaleManager> _manager;
};

}  // namespace Utils::TimeScale
